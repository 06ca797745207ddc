#pragma once
// The host's file system as the SDK uses it: whole files, folders and their
// removal. Paths are UTF-8. Failures answer false or nothing, with the
// negated error number where one is asked for. Thread-safe.

#include "sdk/foundation/Value.h"

#include <optional>
#include <string>
#include <vector>

namespace Korrin::Foundation {

class FileManager {
public:
    static constexpr size_t kLargestFile = 64 * 1024 * 1024;

    static bool fileExistsAtPath(const std::string& path);
    static bool directoryExistsAtPath(const std::string& path);
    // The whole file; nothing when it cannot be read or is larger than kLargestFile.
    static std::optional<Bytes> contentsAtPath(const std::string& path);
    // Replaces the file whole through a temporary file and a rename.
    static bool writeAtomically(const std::string& path, const Bytes& bytes);
    // Creates the folder (and with `intermediates` its missing parents); true
    // when it exists afterwards. `error` receives the negated error number.
    static bool createDirectory(const std::string& path, bool intermediates, int* error = nullptr);
    // Names in the folder ("." and ".." left out), in the host's order.
    static std::vector<std::string> contentsOfDirectory(const std::string& path);
    // Removes a file, or a folder with everything in it; true when nothing
    // is left at the path.
    static bool removeItem(const std::string& path);
};

} // namespace Korrin::Foundation
