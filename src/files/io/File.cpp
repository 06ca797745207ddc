/*
 * Checks and removes single files by UTF-8 path through host status and removal calls; null and
 * empty paths are refused before any host call.
 */
#include "files/io/File.h"

#include "platform/os/FileStatus.h"
#include "platform/os/PosixFile.h"

namespace Qorv::IO::File {

namespace {
constexpr uint32_t kTypeE000 = 0xE000;
}

bool Exists(const char* path)
{
    using Platform::Os::FileStatus;
    FileStatus status;
    if (path == nullptr || path[0] == 0 || FileStatus::Query(path, status) != 0) {
        return false;
    }
    return status.mType == FileStatus::kTypeRegular || status.mType == kTypeE000;
}

bool Remove(const char* path)
{
    return path != nullptr && path[0] != 0 && Platform::Os::PosixFile::Remove(path) == 0;
}

} // namespace Qorv::IO::File
