#pragma once
// The source plug-in that plays ".snr" sound assets: a queue of play
// requests; a decoder for the request at the head; chunks fed from the
// asset's memory image (or a stream) by a mixer timer; loops, start delays,
// stops with a short declick, and status queries answered from published
// attributes.

#include "audio/core/PlugIn.h"
#include "audio/core/Timer.h"
#include "audio/core/sndplayer/SndPlayerFileFormat.h"

#include <cstdint>

namespace tq::core::filesys {
class Stream;
}

namespace Qorv::Audio::Core {

class Decoder;
struct StreamPoolEntry;

class SndPlayer1 : public PlugIn {
public:
    enum Event : unsigned {
        kEventStop = 0,
        kEventIsRequestDone = 1,
        kEventGetBufferLevel = 2,
        kEventModifyStartTime = 3,
        kEventPlay = 4,
    };
    // Indices into the event parameter blocks.
    enum PlayParam : unsigned {
        kPlayStartTime = 0,
        kPlayFileOffset = 1,
        kPlaySeekTime = 2,
        kPlayFileName = 3,
        kPlayImage = 4,
        kPlaySeekTable = 5,
        kPlayPoolId = 6,
        kPlayEndVoice = 7,
        kPlayHandle = 8,
        kPlayImageSize = 9, // bytes of the image; 0: unknown, its header is trusted
    };
    static constexpr float kMaxHandle = 4194304.0f;
    static constexpr unsigned kChunkSlots = 20;
    static constexpr unsigned kDeclickFrames = 16;
    static constexpr unsigned kFramesPerTick = 8192;

    struct FileInfo {
        uint8_t mChannels;
        uint32_t mSampleRate;
        uint32_t mSampleCount;
        uint32_t mCodecIndex;
    };

    // Status part of a request slot, inside the instance.
    struct RequestStatus {
        double mStartTime;
        Decoder* mpDecoder;
        float mHandle;
        float mSampleRate;
        uint32_t mSampleCount; // 0 marks a request to be dropped
        int32_t mLoopStart; // -1: no loop
        uint32_t mSeekSkip;
        uint32_t mSeekChunkStart;
        uint8_t mState; // 0 free, 1 queued, 2 decoding, 3 all handed over, 4 finished
        uint8_t mChannels;
    };

    // Working part of a request slot, in the client block.
    struct RequestWork {
        double mFileOffset;
        const uint8_t* mpImage;
        const uint8_t* mpImageEnd; // null: unknown
        const uint8_t* mpMemoryData;
        uint32_t mLoopOffset;
        uint32_t mPrefetchSamples;
        uint32_t mSubmitted; // the feeding cursor
        uint32_t mBytesBuffered;
        char* mpLoopFileName;
        StreamPoolEntry* mpPoolEntry;
        tq::core::filesys::Stream* mpStream;
        int32_t mStreamRequest;
        const uint8_t* mpMemoryCursor;
        const uint8_t* mpMemoryLoopCursor;
        const uint8_t* mpSeekData;
        uint32_t mSeekPreRoll;
        uint32_t mSeekStreamOffset;
        uint8_t mDecoderSeekParameter;
        uint8_t mCodecIndex;
        uint8_t mPlayType;
        uint8_t mVersion;
        uint8_t mChunkSlot;
        uint8_t mEndVoice;
        uint8_t mFreshStart;
        bool mbSeekPending; // the next chunk carries the seek values
    };

    struct ClientBlock {
        float mLastHandleIssued;
        int32_t mPendingPlays;
        RequestWork* mpWork;
    };

    struct ChunkSlot {
        void* mpStreamChunk; // null for memory chunks
        tq::core::filesys::Stream* mpStream;
        uint32_t mConsumed;
        uint32_t mBytes;
        uint8_t mQueueIndex;
        uint8_t mRequest;
        uint8_t mState; // 0 free, 1 handed to the decoder, 2 consumed
    };

    SndPlayer1(const PlugInSetup& setup, unsigned maxRequests);

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static unsigned GetSize(const PlugInConfig1* config);
    static bool CreateInstance(PlugIn* memory, const Param* params);
    static unsigned PreProcess(PlugIn* self, Mixer* mixer, bool first, unsigned frames);
    static int Process(PlugIn* self, Mixer* mixer, bool first);
    void EventEvent(unsigned event, Param* params) override;
    void ReleaseEvent() override;
    uint32_t GetSystemCpuTicksEvent() const override;

    // Reads an asset image's header; answers the bit position after the sample count (64).
    static int GetFileInfo(const void* data, FileInfo* info);

    static void TimerCallback(void* self, float frameSeconds);
    static void StreamLostCallback(void* self);
    static unsigned PlayHandler(struct Command* record);
    static unsigned StopHandler(struct Command* record);
    static unsigned ModifyStartTimeHandler(struct Command* record);

    // ---- state ----
    // 0 current request handle, 1 position and 2 length in seconds.
    Param mAttributes[3];
    unsigned mMaxRequests;
    ClientBlock* mpClient = nullptr;
    RequestStatus* mpStatus = nullptr; // mMaxRequests slots, after the fixed state
    float* mpLastValues = nullptr; // one per configured channel
    TimerHandle mTimer;
    uint8_t mWriteIndex = 0;
    uint8_t mReadIndex = 0;
    uint8_t mRemoveIndex = 0;
    ChunkSlot mChunks[kChunkSlots] = {};
    uint8_t mFillIndex = 0;
    uint8_t mConsumeIndex = 0;
    uint8_t mReleaseIndex = 0;
    float mNowHandle = 0.0f;
    float mNowRate = 0.0f;
    uint32_t mNowCount = 0;
    uint32_t mPosition = 0;
    bool mbHadOutput = false;
    bool mbStopping = false;
    uint32_t mDeclickCountdown = 0;
    float mDeclickStart[8] = {};
    // The format of the signal the player reports (the current request's).
    float mFormatRate;
    unsigned mFormatChannels;
    float mLastHandleSeen = 0.0f;
    float mLastHandleAccepted = 0.0f;
    unsigned mFramesWanted = 0;
    uint32_t mTickFrames = 0; // frames handed over in this timer tick

private:
    // Feeding (mixer thread, timer).
    void ReleaseConsumedChunks();
    void RemoveFinished();
    void PublishAttributes();
    void Feed();
    bool StartRequest(unsigned index);
    bool SubmitChunk(unsigned index, const uint8_t* chunk, uint32_t bytes, uint32_t frames,
        bool fresh, void* streamChunk);
    bool StreamNextChunk(unsigned index, bool fresh);
    bool HandleLoopStart(unsigned index);
    bool HandleSampleEnd(unsigned index);
    // The chunk at the memory cursor (moving past it), or null at the end.
    const uint8_t* NextMemoryChunk(unsigned index, uint32_t* bytes, uint32_t* frames);
    bool ChunkFits(const RequestWork& work, const uint8_t* chunk, uint32_t bytes) const;
    void RemoveRequest(unsigned index);
    void RemoveAll();
    void AdvanceHead();
    // Output (mixer thread, process).
    int Output(Mixer* mixer);
    void Declick(Mixer* mixer);
    void MarkConsumed();
    bool IsRequestDone(float handle) const;
};

} // namespace Qorv::Audio::Core
