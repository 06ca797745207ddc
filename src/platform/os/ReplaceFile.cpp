/*
 * Carries out the replace-by-rename scheme on top of PosixFile: WriteDurably writes and fsyncs the
 * temporary file, ReplaceFileContents renames it over the target or deletes it on failure, and
 * SyncFolderOf fsyncs the containing folder last.
 */
#include "platform/os/ReplaceFile.h"

#include "platform/os/PosixFile.h"

#include <cerrno>
#include <cstdint>
#include <string>

namespace Platform::Os {

namespace {

int WriteAll(int descriptor, const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (done < size) {
        const int64_t count = PosixFile::Write(descriptor, bytes + done, size - done);
        // A write that reports 0 bytes would make this loop spin forever, so it becomes -EIO.
        if (count <= 0) {
            return count < 0 ? static_cast<int>(count) : -EIO;
        }
        done += static_cast<size_t>(count);
    }
    return 0;
}

int WriteDurably(const char* path, const void* data, size_t size, unsigned permissions)
{
    // kTruncate discards any content of a temporary file left by an earlier crash.
    const int descriptor = PosixFile::Open(
        path, PosixFile::kWrite | PosixFile::kCreate | PosixFile::kTruncate, permissions);
    if (descriptor < 0) {
        return descriptor;
    }
    int result = WriteAll(descriptor, data, size);
    if (result == 0) {
        result = PosixFile::Sync(descriptor);
    }
    const int closed = PosixFile::Close(descriptor);
    // The first error wins; a close error counts only when writing and syncing succeeded.
    return result != 0 ? result : closed;
}

void SyncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // "/a/b" gives "/a", "/b" gives "/" and "b" gives ".".
    const std::string folder
        = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const int descriptor = PosixFile::Open(folder.c_str(), PosixFile::kRead, 0);
    if (descriptor >= 0) {
        PosixFile::Sync(descriptor);
        PosixFile::Close(descriptor);
    }
}

} // namespace

int ReplaceFileContents(const char* path, const void* data, size_t size, unsigned permissions)
{
    if (path == nullptr || path[0] == 0 || (data == nullptr && size != 0)) {
        return -EINVAL;
    }
    const std::string temporary = std::string(path) + kReplacementSuffix;
    int result = WriteDurably(temporary.c_str(), data, size, permissions);
    if (result == 0) {
        result = PosixFile::Rename(temporary.c_str(), path);
    }
    if (result != 0) {
        // Removal also runs when the temporary was never created; its own error is ignored so that
        // the first failure is the one reported.
        PosixFile::Remove(temporary.c_str());
        return result;
    }
    SyncFolderOf(path);
    return 0;
}

} // namespace Platform::Os
