/*
 * Maps file ids onto host file descriptors. Open resolves the path under the root, opens it
 * read-only and keeps the descriptor in the first free slot of a fixed table. The id it returns is
 * the slot index plus one, so 0 stays the failure value. Every later call looks the descriptor up
 * by id under the lock and works on it directly; the real driver and real id arguments go unused.
 * Close empties the slot before it closes the descriptor.
 */
#include "files/filesys/PosixDeviceDriver.h"

#include "core/stdc/Printf.h"
#include "core/stdc/StringFunctions.h"
#include "core/trace/TracePoint.h"
#include "files/filesys/PathRoot.h"
#include "platform/os/PosixFile.h"

namespace tq::core::filesys {

using Platform::Os::PosixFile;

PosixDeviceDriver::PosixDeviceDriver(const char* rootDirectory, uint32_t preferredReadSize)
    : m_PreferredReadSize(preferredReadSize)
{
    Qorv::StdC::Strlcpy(m_Root, rootDirectory ? rootDirectory : "", sizeof(m_Root));
    // -1 marks a free slot; Open and the destructor both rely on it.
    for (int& descriptor : m_Descriptors) {
        descriptor = -1;
    }
}

PosixDeviceDriver::~PosixDeviceDriver()
{
    for (int descriptor : m_Descriptors) {
        if (descriptor >= 0) {
            PosixFile::Close(descriptor);
        }
    }
}

// The host path of `path`: without a device prefix, below the root.
bool PosixDeviceDriver::HostPath(const char* path, char* out, size_t capacity) const
{
    const char* colon = Qorv::StdC::Strchr(path, ':');
    if (colon != nullptr) {
        bool isPrefix = true;
        // The prefix is dropped only when no separator comes before the colon: "disk:/x" becomes
        // "/x", but "a/b:c" is kept whole.
        for (const char* c = path; c < colon; ++c) {
            isPrefix = isPrefix && !IsDirectorySeparator(*c);
        }
        path = isPrefix ? colon + 1 : path;
    }
    // Root "/data" and path "x.bin" give "/data/x.bin"; no separator is added when the path begins
    // with one or the root is empty.
    const char* separator = IsDirectorySeparator(path[0]) || m_Root[0] == 0 ? "" : "/";
    int length = Qorv::StdC::Snprintf(out, capacity, "%s%s%s", m_Root, separator, path);
    // An empty or truncated result is refused.
    return length > 0 && size_t(length) < capacity;
}

uint32_t PosixDeviceDriver::Open(const char* path, unsigned, Handle**)
{
    char hostPath[2 * kRootCapacity];
    if (!HostPath(path, hostPath, sizeof(hostPath))) {
        return 0;
    }
    int descriptor = PosixFile::Open(hostPath, PosixFile::kRead, 0666);
    if (descriptor < 0) {
        // The negative return is negated so that the error code prints as a positive number.
        QORV_TRACE_ERROR("Files", "device cannot open %s (error %d)", hostPath, -descriptor);
        return 0;
    }
    m_Lock.Lock();
    for (int i = 0; i < kMaxOpenFiles; ++i) {
        if (m_Descriptors[i] < 0) {
            m_Descriptors[i] = descriptor;
            m_Lock.Unlock();
            // Slot 0 gives id 1.
            return uint32_t(i + 1);
        }
    }
    m_Lock.Unlock();
    // With all 64 slots taken, the new descriptor is closed again and the open fails.
    PosixFile::Close(descriptor);
    QORV_TRACE_ERROR("Files", "device cannot open %s: %d files open", hostPath, kMaxOpenFiles);
    return 0;
}

int PosixDeviceDriver::Descriptor(uint32_t fileId)
{
    // Ids outside 1..64 read as -1, the same as an empty slot.
    if (fileId == 0 || fileId > uint32_t(kMaxOpenFiles)) {
        return -1;
    }
    m_Lock.Lock();
    int descriptor = m_Descriptors[fileId - 1];
    m_Lock.Unlock();
    return descriptor;
}

void PosixDeviceDriver::Close(uint32_t fileId, DeviceDriver*, uint32_t)
{
    int descriptor = Descriptor(fileId);
    if (descriptor < 0) {
        return;
    }
    m_Lock.Lock();
    // The slot is emptied under the lock, and the descriptor is closed after the lock is released.
    m_Descriptors[fileId - 1] = -1;
    m_Lock.Unlock();
    PosixFile::Close(descriptor);
}

// A failed read ends the file early; the caller sees a short read.
int64_t PosixDeviceDriver::Read(
    uint32_t fileId, void* buffer, uint32_t count, DeviceDriver*, uint32_t)
{
    int descriptor = Descriptor(fileId);
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    // The loop keeps reading until count bytes arrive, end of file returns 0, or an error comes
    // back; the bytes read so far are returned.
    while (descriptor >= 0 && done < int64_t(count)) {
        int64_t result = PosixFile::Read(descriptor, bytes + done, size_t(count - done));
        if (result < 0)
            QORV_TRACE_ERROR("Files", "device read of file %u failed (error %d)", fileId,
                static_cast<int>(-result));
        if (result <= 0) {
            break;
        }
        done += result;
    }
    return done;
}

int64_t PosixDeviceDriver::Seek(uint32_t fileId, int64_t offset, int, DeviceDriver*, uint32_t)
{
    int descriptor = Descriptor(fileId);
    // The mode is ignored and every seek is from the beginning; a failure reports position 0.
    int64_t position
        = descriptor < 0 ? -1 : PosixFile::Seek(descriptor, offset, PosixFile::kSeekBegin);
    return position < 0 ? 0 : position;
}

int64_t PosixDeviceDriver::GetSize(uint32_t fileId, DeviceDriver*, uint32_t)
{
    int descriptor = Descriptor(fileId);
    // The size is the end offset found by seeking there, which also moves the descriptor's
    // position; an error gives 0.
    int64_t size = descriptor < 0 ? -1 : PosixFile::Seek(descriptor, 0, PosixFile::kSeekEnd);
    return size < 0 ? 0 : size;
}

uint32_t PosixDeviceDriver::GetPreferredReadSize()
{
    return m_PreferredReadSize ? m_PreferredReadSize : DeviceDriver::GetPreferredReadSize();
}

} // namespace tq::core::filesys
