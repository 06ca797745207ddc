#pragma once
// A general source plug-in that plays a queue of requests whose coded data
// comes from readers made by a client-supplied factory, and silent delay
// requests. The players of a system are serviced by one shared mixer timer.

#include "audio/core/PlugIn.h"
#include "audio/core/Timer.h"

#include <cstdint>

namespace Qorv::Audio::Core {

class Decoder;
class SamplePlayer;

struct SampleAssetInfo {
    const char* mpName;
    uint32_t mDecoderId;
    float mSampleRate;
    int32_t mSampleCount;
    int32_t mFileSize; // 0 when unknown
    uint32_t mChannels;
};

struct EncodedChunkInfo {
    const uint8_t* mpData;
    int32_t mFrames;
    int32_t mBytes;
    uint8_t mContinue;
    void* mpHandle; // the reader's own
};

struct SampleSectionInfo {
    const uint8_t* mpSeekData;
    int32_t mSkip;
    uint8_t mSeekParameter;
};

// Made by a factory into a request's 256-byte slot; used in this order.
class ISampleReader {
public:
    virtual ~ISampleReader() = default;
    virtual void Reserved() { }
    virtual void Start(SamplePlayer* player, float priority, float seekTime) = 0;
    // 0 ready, 1 not yet, other values failed.
    virtual int GetAssetInfo(SampleAssetInfo* info) = 0;
    // 0 a new section follows, 1 not yet, other values end of data.
    virtual int NextSection(SampleSectionInfo* section) = 0;
    // 0 a chunk, 1 not yet, 2 end of section.
    virtual int NextChunk(EncodedChunkInfo* chunk) = 0;
    virtual void ReleaseChunk(EncodedChunkInfo* chunk) = 0;
    virtual void SetPriority(float priority) = 0;
    virtual int BufferLevel(bool* fullyBuffered) = 0;
    virtual void QueueGoesOn() = 0;
    virtual void Release() = 0;
};

class ISampleReaderFactory {
public:
    virtual ~ISampleReaderFactory() = default;
    virtual void Reserved() { }
    // Null when no reader can be made.
    virtual ISampleReader* CreateReader(class System* system, SamplePlayer* player, void* memory,
        unsigned size, float handle, bool forceLoop)
        = 0;
};

class SamplePlayer : public PlugIn {
public:
    static constexpr unsigned MAX_PLAYREQUESTS = 255;
    static constexpr float MIXERTIME_MAX32 = 4194304.0f;
    static constexpr float REQUESTSTARTTIME_IMMEDIATE = 0.0f;
    static constexpr float REQUESTSTARTTIME_NEVER = 4194304.0f;
    static constexpr unsigned kReaderBytes = 256;
    static constexpr unsigned kChunkSlots = 20;
    static const char* const spNameUnknown;
    static const char* const spNameEmpty;

    enum Event : unsigned {
        kEventPlay = 0,
        kEventDelay = 1,
        kEventExpel = 2,
        kEventStop = 3,
        kEventIsRequestDone = 4,
        kEventGetIdleDetails = 5,
        kEventGetBufferLevel = 6,
        kEventGetRequestQueueDetails = 7,
        kEventModifyStartTime = 8,
    };

    struct RequestInternal {
        double mStartTime;
        float mHandle;
        const char* mpName;
        Decoder* mpDecoder;
        uint8_t mDecoderStatus; // 255 none
        float mSampleRate;
        int32_t mSampleCount;
        float mEstimatedLength;
        uint32_t mChannels;
        int32_t mSkip;
        int32_t mPlayed;
        uint32_t mDecoderId;
        uint8_t mState; // 0 free, 1 queued, 2 started, 3 fully fed, 4 finished
        bool mbDelay;
    };
    struct RequestExternal {
        ISampleReader* mpReader;
        int32_t mDecoderBytes;
        int32_t mBytesHanded;
        int32_t mFramesHanded;
        int32_t mFileSize;
        bool mbToldGoesOn;
        alignas(16) uint8_t mReaderMemory[kReaderBytes];
    };
    struct Chunk {
        EncodedChunkInfo mInfo;
        uint8_t mQueueIndex;
        uint8_t mRequest;
        uint8_t mState; // 0 free, 1 handed over, 2 decoding, 3 consumed
    };

    SamplePlayer(const PlugInSetup& setup, unsigned slots);
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static unsigned GetSize(const PlugInConfig1* config);
    static bool CreateInstance(PlugIn* memory, const Param* params);
    static unsigned PreProcess(PlugIn* self, Mixer* mixer, bool first, unsigned frames);
    static int Process(PlugIn* self, Mixer* mixer, bool first);
    void EventEvent(unsigned event, Param* params) override;
    void ReleaseEvent() override;

    static unsigned PlayHandler(struct Command* record);
    static unsigned DelayHandler(struct Command* record);
    static unsigned ExpelHandler(struct Command* record);
    static unsigned StopHandler(struct Command* record);
    static unsigned FailedRequestHandler(struct Command* record);
    static unsigned ModifyStartTimeHandler(struct Command* record);
    static void TimerCallback(void* shared, float frameSeconds);
    static void SharedDataReleaseFn(System* system, void* shared, uint32_t id);

    void Service();
    void FeedDecoders();
    void SubmitChunk(unsigned request, const EncodedChunkInfo& chunk);
    int ProduceSamples(Mixer* mixer);
    void FreeRequest(unsigned index);
    void RemoveAllRequests();

    Param mAttributes[9];
    unsigned mSlots;
    RequestInternal* mpRequests; // after the fixed state
    RequestExternal* mpExternal = nullptr; // the shared block
    Chunk mChunks[kChunkSlots] = {};
    uint8_t mFill = 0, mConsume = 0, mRelease = 0;
    unsigned mFreeChunks = kChunkSlots;
    uint8_t mWrite = 0, mFeed = 0, mPlay = 0, mRemove = 0;
    // Client-side counters.
    float mLastHandle = 0.0f;
    int32_t mPendingPlays = 0;
    int32_t mFreeSlots;
    int32_t mHighWater = 0;
    float mLastFreed = 0.0f;
    float mPublished = -1.0f;
    unsigned mFramesWanted = 0;
    unsigned mOutputChannels;
    float mOutputRate;
    bool mbExpelWhenIdle = false;
    bool mbListed = false;
    SamplePlayer* mpNextListed = nullptr;
    double mLastOutputTime = 0.0;
    unsigned mLastOutputFrames = 0;
    float mLastValues[8] = {};
    unsigned mDeclick = 0;
    bool mbHadOutput = false;
    float mLastPriority = -1.0f;

private:
    // Takes the slot at the write index for a new request in state 1.
    RequestInternal& QueueRequest(float handle, unsigned* index);
    void Join();
    void Leave();
    void Publish(const RequestInternal* request);
    bool Idle() const;
};

} // namespace Qorv::Audio::Core
