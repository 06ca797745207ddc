// Cancelling one request and killing the whole stream.
#include "files/filesys/Device.h"
#include "files/filesys/SharedStream.h"

namespace tq::core::filesys {

// Releases the ready chunks of request `requestId`: their bytes leave their
// channels, the request's count and the usage.
void SharedStream::releaseready(int requestId)
{
    RequestStruct* request = findrequest(requestId);
    for (ChunkRecord* chunk = m_pChunkHead; chunk != nullptr; chunk = chunk->m_pNext) {
        Stream::ChunkInfo& info = chunk->m_Info;
        if (info.m_RequestId != requestId || info.m_State != Stream::kChunkReady) {
            continue;
        }
        info.m_State = Stream::kChunkReleased;
        channel(info.m_nChannel)->m_nBytes -= info.m_Size;
        if (request != nullptr) {
            request->m_nGettable -= info.m_Size;
        }
        decbufferusage(info.m_Size);
    }
}

// Each channel whose next chunk is no longer ready moves on to its next
// ready chunk, or to the list's end when it holds no bytes.
void SharedStream::advancechannels()
{
    for (Stream* stream = m_pFirstChannel; stream != nullptr; stream = stream->m_pNextChannel) {
        ChunkRecord* next = stream->m_pNextChunk;
        if (stream->m_nBytes == 0) {
            stream->m_pNextChunk = nullptr;
        } else if (next != nullptr && next->m_Info.m_State != Stream::kChunkReady) {
            stream->m_pNextChunk = nextready(next, stream->m_nChannel);
        }
    }
}

void SharedStream::CancelRequest(int id)
{
    m_Lock.Lock();
    RequestStruct* request = findrequest(id);
    bool restart = false;
    if (request != nullptr) {
        profile(kProfilerStreamCall, 15, id);
    }
    if (request != nullptr && request->m_State == Stream::kRequestQueued) {
        unlinkrequest(request);
        freerequest(request);
    } else if (request != nullptr
        && (request->m_State == Stream::kRequestReading
            || request->m_State == Stream::kRequestDone)) {
        request->m_State = Stream::kRequestCancelled;
        profile(kProfilerStreamRequest, 10, id);
        releaseready(id);
        advancechannels();
        // A paused stream has no read in flight to notice the cancel.
        restart = request == m_pCurrent && m_State == Stream::kStatePaused;
        if (restart) {
            m_State = Stream::kStateStreaming;
        }
    }
    int priority = startpriority();
    m_Lock.Unlock();
    if (restart) {
        startnextrequest(priority);
    }
}

// Frees every request but the current one, which becomes cancelled (or is
// freed too while merely queued).
void SharedStream::killrequests()
{
    RequestStruct* current = m_pCurrent;
    while (m_pNewest != nullptr && m_pNewest != current) {
        RequestStruct* request = m_pNewest;
        unlinkrequest(request);
        freerequest(request);
    }
    while (m_pOldest != nullptr && m_pOldest != current) {
        RequestStruct* request = m_pOldest;
        unlinkrequest(request);
        freerequest(request);
    }
    if (current != nullptr && current->m_State == Stream::kRequestQueued) {
        unlinkrequest(current);
        freerequest(current);
    } else if (current != nullptr) {
        current->m_State = Stream::kRequestCancelled;
        current->m_nGettable = 0;
    }
}

void SharedStream::Kill()
{
    m_Lock.Lock();
    if (m_pNewest == nullptr) {
        m_Lock.Unlock();
        return;
    }
    profile(kProfilerStreamRequest, 3, 0);
    killrequests();
    for (Stream* stream = m_pFirstChannel; stream != nullptr; stream = stream->m_pNextChannel) {
        stream->m_nBytes = 0;
        stream->m_pNextChunk = nullptr;
    }
    m_Usage = 0;
    for (ChunkRecord* chunk = m_pChunkHead; chunk != nullptr; chunk = chunk->m_pNext) {
        chunk->m_Info.m_State = Stream::kChunkReleased;
    }
    if (m_State == Stream::kStatePaused) {
        m_State = Stream::kStateIdle;
    }
    m_Flags &= ~kFlagHalfFull;
    Device* device = m_bReadInFlight ? m_pOpDevice : nullptr;
    bool pending = device != nullptr && device->IsStarted() && !device->IsStopping()
        && m_Op.GetStatus() == AsyncOp::kPending;
    m_Lock.Unlock();
    if (pending) {
        device->RemoveOp(&m_Op);
    }
}

} // namespace tq::core::filesys
