// Reading into the ring buffer: reclaiming released space, wrapping, issuing
// one read of m_nMinRead bytes at a time and taking its result.
#include "files/filesys/Device.h"
#include "files/filesys/Handle.h"
#include "files/filesys/Manager.h"
#include "files/filesys/SharedStream.h"

#include <cstring>

namespace tq::core::filesys {

namespace {

constexpr int64_t kGap = 17; // kept free before the release position

uint8_t* AlignDown16(uint8_t* pointer)
{
    return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(pointer) & ~uintptr_t(15));
}

} // namespace

// Frees released chunks from the head of the list; the first chunk still in
// use marks the release position. With no chunk left only the unparsed bytes
// are in use: the release position is their start rounded down to 16 (the
// end of the last chunk when nothing follows it; a position kept from before
// a wrap would hold space that nothing uses and could stall the stream).
void SharedStream::freereleasedchunks()
{
    while (m_pChunkHead != nullptr && m_pChunkHead->m_Info.m_State == Stream::kChunkReleased) {
        ChunkRecord* chunk = m_pChunkHead;
        m_pChunkHead = chunk->m_pNext;
        (m_pChunkHead ? m_pChunkHead->m_pPrev : m_pChunkTail) = nullptr;
        Manager::Free(chunk);
    }
    m_pReleasePos = m_pChunkHead ? m_pChunkHead->m_Info.m_pData : AlignDown16(m_pParsePos);
}

bool SharedStream::inuse(const uint8_t* byte) const
{
    if (m_pReleasePos <= m_pWritePos) {
        return byte >= m_pReleasePos && byte < m_pWritePos;
    }
    return byte >= m_pReleasePos || byte < m_pWritePos;
}

// Old requests whose data no longer lies in the region in use go free.
void SharedStream::retirerequests()
{
    while (m_pOldest != nullptr && m_pOldest != m_pCurrent && m_pOldest->m_pNewer != nullptr) {
        RequestStruct* next = m_pOldest->m_pNewer;
        if (next->m_State == Stream::kRequestQueued || inuse(next->m_pDataStart - 1)) {
            return;
        }
        RequestStruct* oldest = m_pOldest;
        unlinkrequest(oldest);
        freerequest(oldest);
    }
}

// Free bytes after the write position; moves the unparsed bytes to the
// buffer's start when the end has too little room and they fit there.
int64_t SharedStream::freespace()
{
    if (m_pReleasePos > m_pWritePos) {
        return (m_pReleasePos - m_pWritePos) - kGap;
    }
    int64_t space = (m_pBufferEnd - m_pWritePos) - 16;
    if (space >= int64_t(m_nMinRead)) {
        return space;
    }
    int64_t length = m_pWritePos - m_pParsePos;
    int64_t padding = length % 16 ? 16 - length % 16 : 0;
    if (padding + length > (m_pReleasePos - m_pBufferStart) - kGap) {
        return space;
    }
    uint8_t* start = m_pBufferStart + padding;
    std::memmove(start, m_pParsePos, size_t(length));
    m_pBase = m_pParsePos = start;
    m_pWritePos = start + length;
    if (m_pChunkHead == nullptr) {
        // Nothing but the moved bytes is in use any more.
        m_pReleasePos = AlignDown16(m_pParsePos);
        return (m_pBufferEnd - m_pWritePos) - 16;
    }
    return (m_pReleasePos - m_pWritePos) - kGap;
}

void SharedStream::restartstream(int priority)
{
    m_Lock.Lock();
    RequestStruct* request = m_pCurrent;
    if (request == nullptr || request->m_State != Stream::kRequestReading) {
        int next = startpriority();
        m_Lock.Unlock();
        startnextrequest(next);
        return;
    }
    if (m_pHandle == nullptr) {
        m_Lock.Unlock();
        return;
    }
    freereleasedchunks();
    retirerequests();
    int64_t space = freespace();
    profile(kProfilerStreamSnapshot, 20, space);
    if ((m_bUsageLimitOn && m_Usage > m_UsageLimit) || space < int64_t(m_nMinRead)) {
        m_State = Stream::kStatePaused;
        m_Lock.Unlock();
        return;
    }
    m_State = Stream::kStateStreaming;
    Handle* handle = m_pHandle;
    uint8_t* destination = m_pWritePos;
    uint64_t offset = uint64_t(m_Position) & ~uint64_t(3);
    m_ReadSize = m_nMinRead;
    m_pOpDevice = handle->m_pDevice->GetServingDevice();
    m_bReadInFlight = true;
    profile(kProfilerStreamReadIssued, 0, int64_t(offset));
    m_Lock.Unlock();
    if (!m_Op.Read(handle, destination, offset, m_nMinRead, &filereadcallback, this, priority)) {
        m_Lock.Lock();
        m_pOpDevice = nullptr;
        m_bReadInFlight = false;
        request->m_bReadFailed = 1;
        m_State = Stream::kStatePaused;
        m_Lock.Unlock();
    }
}

void SharedStream::filereadcallback(AsyncOp* op)
{
    static_cast<SharedStream*>(op->m_pUserData)->readcallback(op);
}

void SharedStream::readcallback(AsyncOp* op)
{
    if (op->m_pDevice != nullptr && !op->m_pDevice->IsStopping()) {
        op->m_pDevice->Wait(op, Qorv::Thread::kTimeoutNone);
    }
    m_Lock.Lock();
    m_pOpDevice = nullptr;
    m_bReadInFlight = false;
    RequestStruct* request = m_pCurrent;
    int64_t bytes = op->m_BytesDone < 0 ? 0 : op->m_BytesDone;
    bytes = bytes > m_ReadSize ? m_ReadSize : bytes;
    int64_t skipped = m_Position & 3;
    skipped = skipped > bytes ? bytes : skipped;
    bool finished = bytes < m_ReadSize;
    bool cancelled = request == nullptr || request->m_State == Stream::kRequestCancelled;
    if (!cancelled) {
        request->m_bFileFinished = finished;
        request->m_bReadFailed = op->GetStatus() < 0 ? 1 : request->m_bReadFailed;
    }
    m_pParsePos += skipped;
    m_pWritePos += bytes;
    m_Position += bytes - skipped;
    profile(kProfilerStreamSnapshot, 18, bytes);
    int parsed = cancelled ? 0 : parsechunks();
    cancelled = cancelled || request->m_State == Stream::kRequestCancelled;
    bool ended = !cancelled && (parsed == 2 || finished);
    if (ended) {
        request->m_State = Stream::kRequestDone;
        profile(kProfilerStreamRequest, 11, request->m_Id);
    }
    int priority = startpriority();
    m_Lock.Unlock();
    if (cancelled || ended) {
        startnextrequest(priority);
    } else if (parsed == 1) {
        restartstream(m_UrgentPriority - 1);
    }
}

} // namespace tq::core::filesys
