#pragma once
// Small services of the framework: the OS hook table, the application's
// standard directories and the memory log's labels.

#include "files/io/PathString.h"

namespace Qorv::Brisel {

enum OSHook : int {
    kOSHookApplicationDelegate = 0,
    kOSHookCount = 8,
};

// The hook table's entry; the table starts empty and nothing fills it here.
void* GetOSHook(OSHook hook);

// The bundle's resource directory, ending with '/'.
IO::Path::PathString8 GetAppBundledResourceDirectory();
// The application's documents directory, ending with '/'; empty when unknown.
IO::Path::PathString8 GetAppDataDirectory();

class MemoryLogger {
public:
    // Returns its argument; the memory log records nothing in this program.
    static const char* AddLabel(const char* label) { return label; }
};

} // namespace Qorv::Brisel
