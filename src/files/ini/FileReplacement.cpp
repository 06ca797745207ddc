#include "files/ini/FileReplacement.h"

#include "core/trace/TracePoint.h"
#include "files/io/FileStream.h"
#include "platform/os/PosixFile.h"

#include <cerrno>
#include <cstring>

namespace Qorv::IO {

namespace {

using Platform::Os::PosixFile;

constexpr char kTemporarySuffix[] = ".tmp";
constexpr unsigned kPermissions = 0666;

bool WriteAll(int descriptor, const void* data, uint32_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint32_t done = 0;
    while (done < size) {
        const int64_t count = PosixFile::Write(descriptor, bytes + done, size - done);
        if (count <= 0) {
            return false;
        }
        done += static_cast<uint32_t>(count);
    }
    return true;
}

bool WriteDurably(const char* path, const void* data, uint32_t size)
{
    const int descriptor = PosixFile::Open(
        path, PosixFile::kWrite | PosixFile::kCreate | PosixFile::kTruncate, kPermissions);
    if (descriptor < 0) {
        return false;
    }
    const bool written = WriteAll(descriptor, data, size) && PosixFile::Sync(descriptor) == 0;
    const bool closed = PosixFile::Close(descriptor) == 0;
    return written && closed;
}

void SyncFolderOf(const char* path)
{
    char folder[FileStream::kMaxPathLength];
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        std::strcpy(folder, ".");
    } else {
        const size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
        std::memcpy(folder, path, length);
        folder[length] = 0;
    }
    const int descriptor = PosixFile::Open(folder, PosixFile::kRead, 0);
    if (descriptor >= 0) {
        PosixFile::Sync(descriptor);
        PosixFile::Close(descriptor);
    }
}

// "<path>.tmp" into `out`; false when the path is empty or too long.
bool TemporaryPathOf(const char* path, char (&out)[FileStream::kMaxPathLength])
{
    const size_t length = path == nullptr ? 0 : std::strlen(path);
    if (length == 0 || length + sizeof(kTemporarySuffix) > FileStream::kMaxPathLength) {
        return false;
    }
    std::memcpy(out, path, length);
    std::memcpy(out + length, kTemporarySuffix, sizeof(kTemporarySuffix));
    return true;
}

} // namespace

bool ReplaceFileContents(const char* path, const void* data, uint32_t size)
{
    char temporary[FileStream::kMaxPathLength];
    if (!TemporaryPathOf(path, temporary) || (data == nullptr && size != 0)) {
        QORV_TRACE_ERROR("Files", "file replacement refused: bad path or data");
        return false;
    }
    if (!WriteDurably(temporary, data, size)) {
        QORV_TRACE_ERROR("Files", "cannot write %s in full", temporary);
        PosixFile::Remove(temporary);
        return false;
    }
    const int renamed = PosixFile::Rename(temporary, path);
    if (renamed != 0) {
        QORV_TRACE_ERROR("Files", "cannot put %s in place of %s (error %d)", temporary, path,
            renamed < 0 ? -renamed : renamed);
        PosixFile::Remove(temporary);
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool RemoveLeftoverReplacement(const char* path)
{
    char temporary[FileStream::kMaxPathLength];
    if (!TemporaryPathOf(path, temporary)) {
        return false;
    }
    const int removed = PosixFile::Remove(temporary);
    if (removed == 0) {
        QORV_TRACE("Files", ::Qorv::Trace::kLevelInfo,
            "removed %s left by an interrupted replacement", temporary);
    }
    return removed == 0 || removed == -ENOENT;
}

} // namespace Qorv::IO
