/*
 * Forwards each channel call to the SharedStream that owns the ring buffer. Chunk calls pass this
 * channel so the shared side can use its next-chunk pointer and byte count. Only Gettable()
 * without an id reads a field itself, and it takes the shared lock to do so.
 */
#include "files/filesys/Stream.h"

#include "files/filesys/SharedStream.h"

namespace tq::core::filesys {

Stream::Stream(SharedStream* shared, int channel)
    : m_pStream(shared)
    , m_nChannel(channel)
{
}

int Stream::QueueFile(const char* name, Handle* handle, long long offset, Parser parser,
    void* userData, unsigned flags)
{
    return m_pStream->QueueFile(name, handle, offset, parser, userData, flags);
}

int Stream::QueueFile(
    const char* name, long long offset, Parser parser, void* userData, unsigned flags)
{
    // Passes a null handle, so the file is opened by name.
    return m_pStream->QueueFile(name, nullptr, offset, parser, userData, flags);
}

void Stream::CancelRequest(int id)
{
    m_pStream->CancelRequest(id);
}

void Stream::Kill()
{
    m_pStream->Kill();
}

Stream::ChunkInfo* Stream::GetChunk()
{
    return m_pStream->GetChunk(this);
}

void Stream::ReleaseChunk(ChunkInfo* chunk)
{
    m_pStream->ReleaseChunk(chunk);
}

unsigned Stream::Gettable()
{
    // m_nBytes changes under this lock in GetChunk, appendchunk, releaseready and Kill.
    m_pStream->m_Lock.Lock();
    unsigned bytes = m_nBytes;
    m_pStream->m_Lock.Unlock();
    return bytes;
}

unsigned Stream::Gettable(int id)
{
    return m_pStream->Gettable(id);
}

int Stream::GetState()
{
    return m_pStream->GetState();
}

int Stream::GetRequestState(int id)
{
    return m_pStream->GetRequestState(id);
}

} // namespace tq::core::filesys
