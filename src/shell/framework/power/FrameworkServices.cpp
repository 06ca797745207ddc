/*
 * Answers lookups in a fixed table of OS hook pointers and returns the application's standard
 * directories as path strings filled in by the storage layer.
 */
#include "shell/framework/power/FrameworkServices.h"

#include "files/io/StorageDirectory.h"

namespace Qorv::Brisel {

namespace {

void* gOSHooks[kOSHookCount] = {};

} // namespace

void* GetOSHook(OSHook hook)
{
    // Hooks outside 0 to kOSHookCount - 1, including negative ones, give null instead of reading
    // past the table.
    return hook >= 0 && hook < kOSHookCount ? gOSHooks[hook] : nullptr;
}

IO::Path::PathString8 GetAppBundledResourceDirectory()
{
    IO::Path::PathString8 path;
    IO::StorageDirectory::GetAppBundledResourceDirectory(path);
    return path;
}

IO::Path::PathString8 GetAppDataDirectory()
{
    IO::Path::PathString8 path;
    // The application's data directory is the documents directory.
    IO::StorageDirectory::GetDocumentsDirectory(path);
    return path;
}

} // namespace Qorv::Brisel
