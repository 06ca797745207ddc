#pragma once
// A channel of a chunked streaming reader. Files queued on any channel are
// read through one shared ring buffer (SharedStream) and cut into chunks by
// a parser; each chunk goes to one channel, whose consumer takes it with
// GetChunk and gives it back with ReleaseChunk. All operations may be called
// from any thread; completions run on a device reader thread.

#include <cstdint>

namespace tq::core::filesys {

class Handle;
class SharedStream;
struct ChunkRecord;

class Stream {
public:
    enum ParseReturnValue { kParseNone = 0, kParseChunk = 1, kParseLast = 2 };
    enum State { kStateIdle = 0, kStateStreaming = 1, kStatePaused = 2 };
    enum RequestState {
        kRequestFree = 0,
        kRequestQueued = 1,
        kRequestReading = 2,
        kRequestDone = 3,
        kRequestCancelled = 4,
    };
    enum ChunkState { kChunkReady = 0, kChunkTaken = 1, kChunkReleased = 2 };
    // Request flag: bytes no parser claims at the end of the file are dropped.
    static constexpr unsigned kFlagDropUnclaimed = 2;

    struct ChunkInfo {
        int32_t m_RequestId;
        uint32_t m_Size;
        uint8_t* m_pData;
        int32_t m_State;
        int32_t m_nChannel;
    };

    using Predicate = bool (*)(void* bytes, void* predicateData);
    // Looks at `available` unparsed bytes at `data`: kParseNone when they hold
    // no chunk for `predicate` yet, else sets `chunkSize` (1 to `available`)
    // and answers kParseChunk, or kParseLast for the request's last chunk.
    using Parser = ParseReturnValue (*)(void* data, unsigned available, int requestId,
        void* userData, Predicate predicate, void* predicateData, unsigned* chunkSize);
    using DrainedCallback = void (*)(Stream* firstChannel, void* data);

    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Queues a file from `offset`, read through `handle` when given (the
    // stream never closes it); returns the request id, 0 when no slot is
    // free. Null parser or user data and zero flags take the defaults.
    int QueueFile(const char* name, Handle* handle, long long offset, Parser parser, void* userData,
        unsigned flags);
    int QueueFile(
        const char* name, long long offset, Parser parser, void* userData, unsigned flags);
    // Drops a queued request, or cancels a reading or done one: its ready
    // chunks are released; taken chunks stay valid until released.
    void CancelRequest(int id);
    // Cancels everything; every chunk counts as released, taken ones too: a
    // consumer must neither use nor release chunks taken before the kill.
    void Kill();

    // The channel's next ready chunk, now taken; null when there is none.
    ChunkInfo* GetChunk();
    // Gives a taken chunk back; anything else is ignored.
    void ReleaseChunk(ChunkInfo* chunk);

    // Bytes in this channel's chunks not yet taken.
    unsigned Gettable();
    // Bytes of request `id` cut and not yet taken; 0 for a stale id.
    unsigned Gettable(int id);
    int GetState();
    // The request's state, 0 for a stale id.
    int GetRequestState(int id);

    int GetChannelNumber() const { return m_nChannel; }

private:
    friend class SharedStream;

    Stream(SharedStream* shared, int channel);
    ~Stream() = default;

    Stream* m_pNextChannel = nullptr;
    SharedStream* m_pStream = nullptr;
    int32_t m_nChannel = 0; // 1-based
    uint32_t m_nBytes = 0;
    ChunkRecord* m_pNextChunk = nullptr; // null: the chunk list's end
};

} // namespace tq::core::filesys
