/*
 * Implements a file stream over a host descriptor obtained through PosixFile. The path is kept as
 * UTF-8 in a fixed buffer. It is converted on the way in from 8-, 16- or 32-bit text and on the
 * way out back to any of them, and it can change only while the stream is closed. Open translates
 * the access and creation modes into host flags. Size and position come from seeks. Each failure
 * leaves its error in mnState, which is mutable so that const queries can record it too.
 */
#include "files/io/FileStream.h"

#include "core/stdc/StringConversion.h"
#include "core/stdc/StringFunctions.h"
#include "core/trace/TracePoint.h"
#include "platform/os/FileStatus.h"
#include "platform/os/PosixFile.h"

#include <cerrno>

namespace Qorv::IO {

using Platform::Os::PosixFile;

namespace {

constexpr unsigned kPermissions = 0666;
constexpr size_t kWholeText = ~size_t(0); // convert up to the NUL

// kOpenExisting and unknown values add no creation flag, so only an existing file opens.
unsigned CreationFlags(int creation)
{
    switch (creation) {
    case kCreateNew:
        return PosixFile::kCreate | PosixFile::kExclusive;
    case kCreateAlways:
        return PosixFile::kCreate | PosixFile::kTruncate;
    case kOpenAlways:
        return PosixFile::kCreate;
    case kTruncateExisting:
        return PosixFile::kTruncate;
    default:
        return 0;
    }
}

// Any access other than read-write or write, read included, opens for reading.
unsigned AccessFlags(int access)
{
    if (access == kAccessReadWrite) {
        return PosixFile::kRead | PosixFile::kWrite;
    }
    return access == kAccessWrite ? PosixFile::kWrite : PosixFile::kRead;
}

} // namespace

FileStream::FileStream(const char* path8)
{
    SetPath(path8);
}

FileStream::FileStream(const char16_t* path16)
{
    SetPath(path16);
}

FileStream::~FileStream()
{
    Close();
}

int FileStream::AddRef()
{
    return ++mnRefCount;
}

// The count starts at 0, so a stream given one AddRef is deleted by its first Release; higher
// counts are only decremented.
int FileStream::Release()
{
    if (mnRefCount < 2) {
        delete this;
        return 0;
    }
    return --mnRefCount;
}

template <typename Char> void FileStream::StorePath(const Char* path)
{
    // The path is not changed while the stream is open, so it keeps naming the file behind the
    // descriptor.
    if (path == nullptr || mnDescriptor >= 0) {
        return;
    }
    long length = 0;
    if constexpr (sizeof(Char) == 1) {
        length = static_cast<long>(StdC::Strlcpy(mPath8, path, sizeof(mPath8)));
    } else {
        length = StdC::Strlcpy(mPath8, path, sizeof(mPath8), kWholeText);
    }
    // Example: a 1024-byte path gives length 1024, which leaves no room for the terminator, so the
    // path is cleared. A failed conversion gives a negative length and clears it too.
    if (length < 0 || static_cast<size_t>(length) >= sizeof(mPath8)) {
        mPath8[0] = 0; // a cut path would name another file
    }
}

void FileStream::SetPath(const char* path8)
{
    StorePath(path8);
}

void FileStream::SetPath(const char16_t* path16)
{
    StorePath(path16);
}

void FileStream::SetPath(const char32_t* path32)
{
    StorePath(path32);
}

long FileStream::GetPath(char* path8, size_t capacity) const
{
    // A null buffer only measures.
    const auto length
        = static_cast<long>(StdC::Strlcpy(path8, mPath8, path8 != nullptr ? capacity : 0));
    // Example: capacity 4 and a stored path "ab" followed by a two-byte character. Byte 3 is a
    // continuation byte, so the walk stops at byte 2 and the result is "ab".
    if (path8 != nullptr && capacity != 0 && static_cast<size_t>(length) >= capacity) {
        // Cut at a whole character, as the other widths do.
        size_t end = capacity - 1;
        while (end > 0 && (static_cast<unsigned char>(mPath8[end]) & 0xC0) == 0x80) {
            --end;
        }
        path8[end] = 0;
    }
    return length;
}

long FileStream::GetPath(char16_t* path16, size_t capacity) const
{
    return StdC::Strlcpy(path16, mPath8, capacity, kWholeText);
}

long FileStream::GetPath(char32_t* path32, size_t capacity) const
{
    return StdC::Strlcpy(path32, mPath8, capacity, kWholeText);
}

bool FileStream::PathIsOpenable() const
{
    const size_t length = StdC::Strlen(mPath8);
    // Paths ending in '/' are refused without a host query. A path whose status cannot be read
    // stays openable so that creation modes can make it.
    if (length == 0 || mPath8[length - 1] == '/') {
        return false;
    }
    Platform::Os::FileStatus status;
    return Platform::Os::FileStatus::Query(mPath8, status) != 0
        || status.mType != Platform::Os::FileStatus::kTypeDirectory;
}

bool FileStream::Open(int access, int creation, int sharing, int usage)
{
    // An open stream keeps its modes; a second Open changes nothing.
    if (mnDescriptor >= 0) {
        return true;
    }
    if (access == kAccessNone || !PathIsOpenable()) {
        QORV_TRACE_ERROR("Files", "cannot open '%s': no access asked or not a file", mPath8);
        return false;
    }
    if (creation == kCreateDefault) {
        // Writers open or create the file; readers need it to exist.
        creation = (access & kAccessWrite) ? kOpenAlways : kOpenExisting;
    }
    const int result
        = PosixFile::Open(mPath8, AccessFlags(access) | CreationFlags(creation), kPermissions);
    if (result < 0) {
        mnState = -result;
        // A file that is not there is an answer to a reader, not a fault.
        if (result != -ENOENT || (access & kAccessWrite) != 0)
            QORV_TRACE_ERROR("Files", "cannot open %s (error %d)", mPath8, mnState);
        return false;
    }
    // Modes are stored only after the host has accepted the open.
    mnDescriptor = result;
    mnAccess = access;
    mnCreation = creation;
    mnShare = sharing;
    mnUsage = usage;
    mnState = kStateSuccess;
    return true;
}

bool FileStream::Close()
{
    if (mnDescriptor >= 0) {
        PosixFile::Close(mnDescriptor);
        mnDescriptor = -1;
    }
    // Modes and state are reset even when the stream was already closed.
    mnAccess = kAccessNone;
    mnCreation = 0;
    mnShare = 0;
    mnUsage = 0;
    mnState = kStateNotOpen;
    return true;
}

uint32_t FileStream::GetSize() const
{
    if (mnDescriptor < 0) {
        return kSizeTypeError;
    }
    // The size is the offset of the end. The current position is saved first and restored
    // afterwards so that measuring does not move the stream. A failure of this first seek is the
    // one reported.
    const int64_t position = PosixFile::Seek(mnDescriptor, 0, PosixFile::kSeekCurrent);
    const int64_t end = PosixFile::Seek(mnDescriptor, 0, PosixFile::kSeekEnd);
    const int64_t failure = position < 0 ? position : end;
    if (failure < 0) {
        mnState = static_cast<int>(-failure);
        QORV_TRACE_ERROR("Files", "cannot measure %s (error %d)", mPath8, mnState);
        return kSizeTypeError;
    }
    PosixFile::Seek(mnDescriptor, position, PosixFile::kSeekBegin);
    // A size that the 32-bit interface cannot express is reported as a failure.
    return end >= int64_t(kSizeTypeError) ? kSizeTypeError : static_cast<uint32_t>(end);
}

bool FileStream::SetSize(uint32_t size)
{
    if (mnDescriptor < 0) {
        return false;
    }
    const int result = PosixFile::Truncate(mnDescriptor, size);
    if (result < 0) {
        mnState = -result;
        QORV_TRACE_ERROR("Files", "cannot resize %s to %u (error %d)", mPath8, size, mnState);
        return false;
    }
    return true;
}

int32_t FileStream::GetPosition(PositionType type) const
{
    if (type == kPositionCurrent) {
        // An offset from the current position to itself is always 0.
        return 0;
    }
    const int64_t offset = PosixFile::Seek(mnDescriptor, 0, PosixFile::kSeekCurrent);
    if (offset < 0 || offset >= int64_t(kSizeTypeError)) {
        return static_cast<int32_t>(kSizeTypeError);
    }
    const auto position = static_cast<uint32_t>(offset);
    if (type != kPositionEnd) {
        return static_cast<int32_t>(position);
    }
    const uint32_t size = GetSize();
    // For kPositionEnd the result is zero or negative. Position 10 in a 30-byte file gives 10 -
    // 30, which wraps as unsigned and reads as -20 once cast. With the size unknown, the plain
    // position is returned.
    return static_cast<int32_t>(size == kSizeTypeError ? position : position - size);
}

bool FileStream::SetPosition(int32_t offset, PositionType type)
{
    if (mnDescriptor < 0) {
        return false;
    }
    const auto origin = type == kPositionCurrent ? PosixFile::kSeekCurrent
        : type == kPositionEnd                   ? PosixFile::kSeekEnd
                                                 : PosixFile::kSeekBegin;
    const int64_t result = PosixFile::Seek(mnDescriptor, offset, origin);
    if (result < 0) {
        mnState = static_cast<int>(-result);
        QORV_TRACE_ERROR("Files", "cannot seek in %s (error %d)", mPath8, mnState);
        return false;
    }
    return true;
}

uint32_t FileStream::GetAvailable() const
{
    // Position and size are taken apart: their difference can be -1, which
    // must not read as the failure value. Beyond the end nothing is available.
    const auto position = static_cast<uint32_t>(GetPosition(kPositionBegin));
    const uint32_t size = GetSize();
    if (position == kSizeTypeError || size == kSizeTypeError) {
        return kSizeTypeError;
    }
    // Example: position 40 in a 30-byte file gives 0, not a wrapped count.
    return position >= size ? 0 : size - position;
}

uint32_t FileStream::Read(void* buffer, uint32_t size)
{
    if (mnDescriptor < 0) {
        return kSizeTypeError;
    }
    // This is one host read, so fewer bytes than asked may come back.
    const int64_t count = PosixFile::Read(mnDescriptor, buffer, size);
    if (count < 0) {
        mnState = static_cast<int>(-count);
        QORV_TRACE_ERROR("Files", "cannot read %s (error %d)", mPath8, mnState);
        return kSizeTypeError;
    }
    return static_cast<uint32_t>(count);
}

bool FileStream::Flush()
{
    if (mnDescriptor >= 0) {
        // The sync's result is not checked; true is returned even when the stream is closed.
        PosixFile::Sync(mnDescriptor);
    }
    return true;
}

bool FileStream::Write(const void* data, uint32_t size)
{
    if (mnDescriptor < 0) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint32_t done = 0;
    // Each write starts from success, so an earlier failure does not stick.
    mnState = kStateSuccess;
    while (done < size) {
        const int64_t count = PosixFile::Write(mnDescriptor, bytes + done, size - done);
        // A write of zero bytes counts as failure, so the loop cannot spin without progress;
        // partial writes continue from where they stopped.
        if (count <= 0) {
            mnState = kStateError;
            QORV_TRACE_ERROR("Files", "cannot write %s (%u of %u bytes written, error %d)", mPath8,
                done, size, count < 0 ? static_cast<int>(-count) : 0);
            break;
        }
        done += static_cast<uint32_t>(count);
    }
    return mnState == kStateSuccess;
}

} // namespace Qorv::IO
