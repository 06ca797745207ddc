/*
 * Answers two questions about a UTF-8 path through host queries: whether it names a directory, and
 * how many bytes are free on its volume.
 */
#include "files/io/Directory.h"

#include "core/stdc/StringFunctions.h"
#include "platform/os/FileStatus.h"
#include "platform/os/VolumeSpace.h"

namespace Qorv::IO {

bool Directory::Exists(const char* path)
{
    using Platform::Os::FileStatus;
    FileStatus status;
    return path != nullptr && FileStatus::Query(path, status) == 0
        && status.mType == FileStatus::kTypeDirectory;
}

uint64_t GetDriveFreeSpace(const char* path)
{
    constexpr size_t kMaxPath = 1024;
    // Paths of 1024 bytes or more fail before any host query is made.
    if (path == nullptr || StdC::Strlen(path) >= kMaxPath) {
        return ~uint64_t(0); // a cut path would ask about another place
    }
    return Platform::Os::VolumeFreeBytes(path);
}

} // namespace Qorv::IO
