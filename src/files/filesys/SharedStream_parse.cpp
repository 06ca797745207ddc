// Cutting buffered bytes into chunks with the current request's parser.
#include "files/filesys/Manager.h"
#include "files/filesys/SharedStream.h"

#include <new>

namespace tq::core::filesys {

// Answers 1 when more data is needed, 2 at the request's end and 0 when the
// request was cancelled. Once the file is finished every unparsed byte is
// parsed, whatever the start and stop thresholds say.
int SharedStream::parsechunks()
{
    m_Lock.Lock();
    RequestStruct* request = m_pCurrent;
    int result = 1;
    if (request != nullptr && uint32_t(m_pWritePos - m_pParsePos) >= m_ParseStartBytes) {
        m_Flags |= kFlagParsing;
    }
    for (;;) {
        if (request == nullptr || request->m_State == Stream::kRequestCancelled) {
            result = 0;
            break;
        }
        result = cutone(request);
        if (result != 0) {
            break;
        }
    }
    profile(kProfilerStreamSnapshot, 19, result);
    m_Lock.Unlock();
    return result;
}

// Cuts one chunk: 0 when one was cut and the loop goes on, else the answer
// of parsechunks.
int SharedStream::cutone(RequestStruct* request)
{
    uint32_t unparsed = uint32_t(m_pWritePos - m_pParsePos);
    bool finished = request->m_bFileFinished;
    if (!finished && (unparsed == 0 || !(m_Flags & kFlagParsing))) {
        return 1;
    }
    if (finished && unparsed == 0) {
        return 2;
    }
    int channelNumber = 1;
    unsigned size = 0;
    int answer = askparser(request, unparsed, &size, &channelNumber);
    if (answer == Stream::kParseNone) {
        if (!finished) {
            return 1;
        }
        if (request->m_Flags & Stream::kFlagDropUnclaimed) {
            return 2;
        }
        answer = Stream::kParseLast;
        size = unparsed;
        channelNumber = 1;
    }
    if (!appendchunk(request, size, channelNumber)) {
        return 1;
    }
    if (answer == Stream::kParseLast) {
        return 2;
    }
    if (!finished && uint32_t(m_pWritePos - m_pParsePos) < m_ParseStopBytes) {
        m_Flags &= ~kFlagParsing;
        return 1;
    }
    return 0;
}

// Calls the request's parser once per predicate until one claims a chunk of
// 1 to `unparsed` bytes; kParseNone when none does.
int SharedStream::askparser(
    RequestStruct* request, uint32_t unparsed, unsigned* size, int* channelNumber)
{
    for (size_t i = 0; i < m_Predicates.size() && request->m_Parser; ++i) {
        const StreamChannelPredicate& predicate = m_Predicates[i];
        *size = 0;
        int answer = request->m_Parser(m_pParsePos, unparsed, request->m_Id, request->m_pUserData,
            predicate.m_Predicate, predicate.m_pData, size);
        if (answer != Stream::kParseNone && *size >= 1 && *size <= unparsed) {
            *channelNumber = predicate.m_nChannel;
            return answer;
        }
    }
    return Stream::kParseNone;
}

bool SharedStream::appendchunk(RequestStruct* request, uint32_t size, int channelNumber)
{
    void* memory = Manager::Allocate(sizeof(ChunkRecord));
    if (memory == nullptr) {
        return false;
    }
    ChunkRecord* chunk = new (memory) ChunkRecord {m_pChunkTail, nullptr,
        {request->m_Id, size, m_pParsePos, Stream::kChunkReady, channelNumber}};
    (m_pChunkTail ? m_pChunkTail->m_pNext : m_pChunkHead) = chunk;
    m_pChunkTail = chunk;
    Stream* stream = channel(channelNumber);
    if (stream->m_nBytes == 0) {
        stream->m_pNextChunk = chunk;
    }
    stream->m_nBytes += size;
    request->m_nGettable += size;
    m_pParsePos += size;
    uint32_t before = m_Usage;
    m_Usage += size;
    if (before < m_LowWaterBytes && m_Usage >= m_LowWaterBytes) {
        m_bLow = false;
        profile(kProfilerStreamLowWater, 0, m_Usage);
    }
    if (m_Usage >= m_BufferSize / 2) {
        m_Flags |= kFlagHalfFull;
    }
    profile(kProfilerStreamUsage, 0, m_Usage);
    profile(kProfilerStreamChunk, channelNumber, size);
    return true;
}

} // namespace tq::core::filesys
