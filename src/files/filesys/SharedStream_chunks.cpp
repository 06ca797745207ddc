// Handing chunks to consumers and taking them back.
#include "files/filesys/Device.h"
#include "files/filesys/SharedStream.h"

namespace tq::core::filesys {

// The first ready chunk of `channelNumber` after `after`, or null.
ChunkRecord* SharedStream::nextready(ChunkRecord* after, int channelNumber) const
{
    // Starts at after->m_pNext, so `after` must not be null and is never returned itself; chunks
    // of all channels share one list, so the scan steps over other channels' chunks.
    for (ChunkRecord* chunk = after->m_pNext; chunk != nullptr; chunk = chunk->m_pNext) {
        if (chunk->m_Info.m_nChannel == channelNumber
            && chunk->m_Info.m_State == Stream::kChunkReady) {
            return chunk;
        }
    }
    return nullptr;
}

// Marks the chunk taken and moves the channel on, but leaves m_Usage alone: the bytes stay counted
// as buffer in use until ReleaseChunk lowers it.
Stream::ChunkInfo* SharedStream::GetChunk(Stream* stream)
{
    m_Lock.Lock();
    ChunkRecord* chunk = stream->m_pNextChunk;
    if (chunk == nullptr) {
        m_Lock.Unlock();
        return nullptr;
    }
    Stream::ChunkInfo& info = chunk->m_Info;
    info.m_State = Stream::kChunkTaken;
    stream->m_nBytes -= info.m_Size;
    RequestStruct* request = findrequest(info.m_RequestId);
    // The guard keeps the unsigned count from wrapping when it is already smaller, as after
    // killrequests sets it to 0.
    if (request != nullptr && request->m_nGettable >= info.m_Size) {
        request->m_nGettable -= info.m_Size;
    }
    stream->m_pNextChunk = nextready(chunk, stream->m_nChannel);
    // With the channel empty, clearing kFlagHalfFull stops decbufferusage from firing the drained
    // callback until appendchunk sets the flag again.
    if (stream->m_nBytes == 0) {
        stream->m_pNextChunk = nullptr;
        m_Flags &= ~kFlagHalfFull;
    }
    profile(kProfilerStreamCall, 16, info.m_Size);
    m_Lock.Unlock();
    return &info;
}

void SharedStream::ReleaseChunk(Stream::ChunkInfo* info)
{
    if (info == nullptr) {
        return;
    }
    m_Lock.Lock();
    // Only taken chunks go on, so releasing a chunk twice or releasing a ready one never lowers
    // the usage a second time.
    if (info->m_State != Stream::kChunkTaken) {
        m_Lock.Unlock();
        return;
    }
    info->m_State = Stream::kChunkReleased; // freed in list order by restartstream
    profile(kProfilerStreamCall, 17, info->m_Size);
    decbufferusage(info->m_Size);
    // restartstream pauses the stream when it finds too little space; freed space lets it read
    // again. The state is switched under the lock, so of several concurrent releasers only the
    // first restarts.
    bool restart = m_State == Stream::kStatePaused;
    if (restart) {
        m_State = Stream::kStateStreaming;
    }
    // restartstream takes m_Lock itself, so it is called after the unlock with a priority read
    // while the lock was held.
    int priority = startpriority();
    m_Lock.Unlock();
    if (restart) {
        restartstream(priority);
    }
}

// Lowers the usage; may call the drained callback and raise the read in
// flight to the urgent priority.
void SharedStream::decbufferusage(uint32_t bytes)
{
    uint32_t before = m_Usage;
    m_Usage = bytes > m_Usage ? 0 : m_Usage - bytes;
    profile(kProfilerStreamUsage, 0, m_Usage);
    bool streaming = m_State == Stream::kStateStreaming;
    bool reading = m_pCurrent != nullptr && m_pCurrent->m_State == Stream::kRequestReading;
    // Uses the usage before the decrement, widened to 64 bits so before * 100 cannot overflow;
    // e.g. buffer 1000, m_DrainedPercent 50, before 400 gives 40 < 50 and fires once, since the
    // flag is cleared.
    if (streaming && reading && (m_Flags & kFlagHalfFull)
        && uint64_t(before) * 100 / m_BufferSize < m_DrainedPercent) {
        m_Flags &= ~kFlagHalfFull;
        profile(kProfilerStreamDrained, 0, before);
        if (m_DrainedCallback != nullptr) {
            m_DrainedCallback(m_pFirstChannel, m_pDrainedData);
        }
    }
    // Fires only on the downward crossing: low water 256, before 300, bytes 100 gives 200, so the
    // in-flight read is requeued at the urgent priority.
    if (before >= m_LowWaterBytes && m_Usage < m_LowWaterBytes) {
        m_bLow = true;
        profile(kProfilerStreamLowWater, 1, m_Usage);
        Device* device = m_bReadInFlight ? m_pOpDevice : nullptr;
        if (streaming && device != nullptr && !device->IsStopping()) {
            device->Requeue(&m_Op, m_UrgentPriority);
        }
    }
}

} // namespace tq::core::filesys
