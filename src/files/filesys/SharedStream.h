#pragma once
// The shared state behind a set of channel streams: the ring buffer, the
// request slots and queue, the chunk list and the file being read. Fields
// below m_Lock change only under it; file operations are issued after it is
// released. Destroying the stream kills it, waits for its operation in
// flight and closes its own file.

#include "core/thread/Futex.h"
#include "files/filesys/AsyncOp.h"
#include "files/filesys/Profiler.h"
#include "files/filesys/Stream.h"
#include "files/filesys/StreamSettings.h"

#include <cstdint>
#include <vector>

namespace tq::core::filesys {

class Device;

class SharedStream {
public:
    static constexpr uint32_t kMaxRequests = 256;
    // m_Flags bits.
    static constexpr uint32_t kFlagGivenHandle = 1;
    static constexpr uint32_t kFlagParsing = 2;
    static constexpr uint32_t kFlagHalfFull = 4;

    explicit SharedStream(const StreamSettings& settings);
    ~SharedStream();
    SharedStream(const SharedStream&) = delete;
    SharedStream& operator=(const SharedStream&) = delete;

    // False when the settings were unusable or memory ran out.
    bool IsValid() const { return m_bValid; }
    // Channel `channel` (1-based), or null.
    Stream* GetChannel(int channel) const;

private:
    friend class Stream;

    // Stream operations (see Stream).
    int QueueFile(const char* name, Handle* handle, long long offset, Stream::Parser parser,
        void* userData, unsigned flags);
    void CancelRequest(int id);
    void Kill();
    Stream::ChunkInfo* GetChunk(Stream* channel);
    void ReleaseChunk(Stream::ChunkInfo* chunk);
    unsigned Gettable(int id);
    int GetState();
    int GetRequestState(int id);

    // Requests (SharedStream_requests.cpp).
    RequestStruct* getfreerequest();
    void queuerequest(RequestStruct* request);
    void freerequest(RequestStruct* request);
    void unlinkrequest(RequestStruct* request);
    RequestStruct* findrequest(int id) const;
    void startnextrequest(int priority);
    void choosefile(RequestStruct* request, int priority);
    void openfile(int priority);
    void closeownfile(int priority);
    void openfailed();
    static void opencallback(AsyncOp* op);
    static void closecallback(AsyncOp* op);
    void killrequests();
    void releaseready(int requestId);
    void advancechannels();

    // Reading (SharedStream_read.cpp).
    void restartstream(int priority);
    void freereleasedchunks();
    void retirerequests();
    bool inuse(const uint8_t* byte) const;
    int64_t freespace();
    void readcallback(AsyncOp* op);
    static void filereadcallback(AsyncOp* op);
    bool issue(bool queued, Device* device);
    void waitforop();

    // Chunks (SharedStream_parse.cpp, SharedStream_chunks.cpp).
    int parsechunks();
    int cutone(RequestStruct* request);
    int askparser(RequestStruct* request, uint32_t unparsed, unsigned* size, int* channelNumber);
    bool appendchunk(RequestStruct* request, uint32_t size, int channel);
    void decbufferusage(uint32_t bytes);
    Stream* channel(int number) const;
    ChunkRecord* nextready(ChunkRecord* after, int channel) const;
    int startpriority() const;
    void profile(int event, int subKind, int64_t value);

    uint32_t m_Flags = 0;
    Qorv::Thread::Futex m_Lock;
    RequestStruct* m_pRequests = nullptr;
    uint32_t m_nRequests = 0;
    std::vector<StreamChannelPredicate> m_Predicates;
    Stream* m_pFirstChannel = nullptr;
    ChunkRecord* m_pChunkHead = nullptr;
    ChunkRecord* m_pChunkTail = nullptr;
    uint8_t* m_pBufferStart = nullptr;
    uint8_t* m_pBase = nullptr;
    uint8_t* m_pBufferEnd = nullptr;
    int32_t m_State = Stream::kStateIdle;
    int32_t m_NormalPriority = 0;
    int32_t m_UrgentPriority = 0;
    uint32_t m_LowWaterBytes = 0;
    bool m_bLow = false;
    bool m_bUsageLimitOn = false;
    uint32_t m_UsageLimit = 0;
    uint32_t m_Usage = 0;
    uint8_t* m_pReleasePos = nullptr;
    uint8_t* m_pParsePos = nullptr;
    uint8_t* m_pWritePos = nullptr;
    RequestStruct* m_pOldest = nullptr;
    RequestStruct* m_pCurrent = nullptr;
    RequestStruct* m_pNewest = nullptr;
    RequestStruct* m_pFreeList = nullptr;
    Stream::Parser m_DefaultParser = nullptr;
    void* m_pDefaultUserData = nullptr;
    char m_CurrentName[RequestStruct::kNameCapacity] {};
    Handle* m_pHandle = nullptr;
    int64_t m_Position = 0;
    AsyncOp m_Op;
    int64_t m_ReadSize = 0;
    uint32_t m_nMinRead = 0;
    int64_t m_FileSize = 0;
    uint32_t m_DefaultFlags = 0;
    uint32_t m_ParseStartBytes = 0;
    uint32_t m_ParseStopBytes = 0;
    Stream::DrainedCallback m_DrainedCallback = nullptr;
    void* m_pDrainedData = nullptr;
    uint32_t m_DrainedPercent = 0;

    // Bookkeeping of m_Op: the device that completes it while one is in
    // flight (null otherwise), and whether that one is a read.
    Device* m_pOpDevice = nullptr;
    bool m_bReadInFlight = false;
    uint32_t m_BufferSize = 0;
    bool m_bValid = false;
};

} // namespace tq::core::filesys
