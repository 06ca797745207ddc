/*
 * Implements the stub driver and recorder declared in the header. Files live in memory by name;
 * each successful Open appends a record holding the file index and a read position, and returns
 * its 1-based place as the file id. Read, Seek, GetSize and Close look that record up under one
 * mutex. A gated Read signals the test through one semaphore and then blocks on another before
 * copying. Recorder::Callback appends the op's tag and status.
 */
#include "FileSysTestSupport.h"

#include <cstring>

namespace FileSysTest {

using tq::core::filesys::AsyncOp;
using tq::core::filesys::DeviceDriver;

StubDriver::StubDriver(const char* name, uint32_t preferredReadSize)
    : m_Preferred(preferredReadSize)
{
    AddName(name);
}

void StubDriver::AddFile(const std::string& name, const std::string& bytes, uint64_t base)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Files.push_back({name, bytes, base});
}

std::vector<uint64_t> StubDriver::ReadOffsets()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ReadOffsets;
}

int StubDriver::OpenCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    int count = 0;
    for (const OpenFile& file : m_Open) {
        count += file.mOpen ? 1 : 0;
    }
    return count;
}

uint32_t StubDriver::Open(const char* path, unsigned, tq::core::filesys::Handle**)
{
    const char* colon = std::strchr(path, ':');
    // Only the text after the first colon names the file, so "stub:/data/g" looks up "/data/g" and
    // a path without a colon is used whole.
    std::string name = colon ? colon + 1 : path;
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (size_t i = 0; i < m_Files.size(); ++i) {
        if (m_Files[i].mName == name) {
            m_Open.push_back({int(i), 0, true});
            // Returning the size rather than the index keeps 0 free to mean not found; records are
            // never removed, so ids are not reused.
            return uint32_t(m_Open.size());
        }
    }
    return 0;
}

void StubDriver::Close(uint32_t fileId, DeviceDriver*, uint32_t)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Open.at(fileId - 1).mOpen = false;
}

int64_t StubDriver::Read(uint32_t fileId, void* buffer, uint32_t count, DeviceDriver*, uint32_t)
{
    // The gate comes before the mutex, so while a read is held the test can still call
    // ReadOffsets, OpenCount or AddFile.
    if (m_bGated) {
        m_Entered.Post();
        m_Release.Wait();
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    OpenFile& open = m_Open.at(fileId - 1);
    const std::string& bytes = m_Files[size_t(open.mFile)].mBytes;
    m_ReadOffsets.push_back(uint64_t(open.mPosition));
    int64_t available = int64_t(bytes.size()) - open.mPosition;
    // Clamped to what is left: at position 4090 of a 4096-byte file a 64-byte read returns 6, and
    // past the end it returns 0.
    int64_t n = available < int64_t(count) ? (available < 0 ? 0 : available) : int64_t(count);
    std::memcpy(buffer, bytes.data() + open.mPosition, size_t(n));
    open.mPosition += n;
    return n;
}

int64_t StubDriver::Seek(uint32_t fileId, int64_t offset, int, DeviceDriver*, uint32_t)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The mode is ignored; the offset is always taken from the file's start.
    m_Open.at(fileId - 1).mPosition = offset;
    return offset;
}

int64_t StubDriver::GetSize(uint32_t fileId, DeviceDriver*, uint32_t)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return int64_t(m_Files[size_t(m_Open.at(fileId - 1).mFile)].mBytes.size());
}

uint64_t StubDriver::GetBasePosition(uint32_t fileId)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Files[size_t(m_Open.at(fileId - 1).mFile)].mBase;
}

void Recorder::Callback(AsyncOp* op)
{
    // m_pUserData must point at a std::pair<Recorder*, int>; the lock is needed because callbacks
    // come both from the device thread and from the caller's thread.
    auto* tag = static_cast<std::pair<Recorder*, int>*>(op->m_pUserData);
    std::lock_guard<std::mutex> lock(tag->first->mMutex);
    tag->first->mOrder.push_back(tag->second);
    tag->first->mStatuses.push_back(op->GetStatus());
}

std::vector<int> Recorder::Order()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mOrder;
}

std::string Pattern(size_t n, unsigned seed)
{
    std::string bytes(n, '\0');
    // The seed only sets the starting state; each multiply-and-add step then yields one byte from
    // the state's top eight bits.
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

} // namespace FileSysTest
