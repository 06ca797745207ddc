/*
 * Runs stat or lstat and copies the type bits, size, change time and modification time into a
 * FileStatus. Both entry points share Fill, which turns a failed call into the negated errno and
 * leaves the status untouched in that case.
 */
#include "platform/os/FileStatus.h"

#include <cerrno>
#include <sys/stat.h>

namespace Platform::Os {

// The header's constants must equal the host's mode bits, so the raw mode can be masked without
// translation.
static_assert(S_IFDIR == FileStatus::kTypeDirectory && S_IFREG == FileStatus::kTypeRegular);

namespace {

int Fill(int result, const struct stat& info, FileStatus& status)
{
    if (result != 0) {
        return -errno;
    }
    status.mType = static_cast<uint32_t>(info.st_mode) & FileStatus::kTypeMask;
    status.mSize = static_cast<uint64_t>(info.st_size);
    status.mChangeTime = static_cast<int64_t>(info.st_ctime);
    status.mModificationTime = static_cast<int64_t>(info.st_mtime);
    return 0;
}

} // namespace

int FileStatus::Query(const char* path, FileStatus& status)
{
    struct stat info { };
    const int result = ::stat(path, &info);
    return Fill(result, info, status);
}

int FileStatus::QueryLink(const char* path, FileStatus& status)
{
    struct stat info { };
    const int result = ::lstat(path, &info);
    return Fill(result, info, status);
}

} // namespace Platform::Os
