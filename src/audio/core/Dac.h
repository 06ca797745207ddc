#pragma once
// The output plug-in, last of the master voice. Each frame its Process turns
// the master mix into 16-bit samples at the output rate. Its thread,
// "QorvAudioCore Dac", drives the engine: it waits for the platform sink's
// render callback, executes the queued commands, starts the next frame's mix
// jobs and copies each finished frame into per-channel rings that the
// callback drains.

#include "audio/core/CpuCounters.h"
#include "audio/core/MixJobTree.h"
#include "audio/core/PlugIn.h"
#include "audio/core/kernels/Hrtf.h"
#include "audio/core/kernels/Iir2.h"
#include "core/thread/Futex.h"

#include <atomic>
#include <cstdint>

namespace Platform::Audio {
class AudioSink;
struct RenderBuffer;
} // namespace Platform::Audio

namespace Qorv::Audio::Core {

class Dac : public PlugIn {
public:
    enum Mode : int32_t {
        kModeMono = 0,
        kModeStereo = 1,
        kModeQuad = 2,
        kMode51 = 3,
        kMode71 = 4,
        kModeProLogic = 5,
        kModeHrtf = 6,
    };
    enum ProcessingMode : int32_t {
        kProcessingStopped = 0,
        kProcessingRealTime = 1,
        kProcessingOffline = 2,
    };
    enum Event : unsigned {
        kEventQueryMode = 0,
        kEventSetMode = 1,
        kEventStart = 2,
        kEventStop = 3,
        kEventMixOfflineFrame = 4,
        kEventSetOutput = 5,
    };
    static constexpr unsigned kMaxChannels = 8;
    static constexpr unsigned kRingSize = 2048;
    static const char* const sModeNames[7];
    static const uint8_t sDacModeToChannelMap[7];

    Dac(const PlugInSetup& setup, const Param* params);

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static bool CreateInstance(PlugIn* memory, const Param* params);
    static int Process(PlugIn* self, Mixer* mixer, bool first);
    void EventEvent(unsigned event, Param* params) override;
    void ReleaseEvent() override;

    // Client side: stops the output and waits until it has stopped, at most
    // `maxWaitMilliseconds` (the default waits as long as it takes). False
    // when the wait ran out.
    bool Stop(unsigned maxWaitMilliseconds = ~0u);
    static void SuspendSubmitThread();
    static void ResumeSubmitThread();
    // From System::Release: waits for the output thread to end and frees the
    // output's static memory.
    static void WaitForDacReleaseCompleted(System* system);

    bool PlatformAudioInit(System* system);
    void StartImmediate(int startMode);
    void StopImmediate();
    void SetOutputSampleRate(float rate);
    void GetOutputBufferSize(System* system);
    bool AllocMixerMemory(System* system);
    void HrtfFilterSetup();
    void CopySamplesToOutputBuf(unsigned count);
    unsigned SubmitSamplesVirtualMode();
    bool WaitForHardwareSignal();
    void OfflineNonSysJobsModeMixFrame();

    static int SubmitSamplesCallback(
        void* refCon, uint32_t frames, Platform::Audio::RenderBuffer* buffers, uint32_t channels);
    static long QorvAudioCoreThreadFunc(void* dac);
    void QorvAudioCoreThread();

    static unsigned SetModeHandler(struct Command* record);
    static unsigned Start2Handler(struct Command* record);
    static unsigned StopHandler(struct Command* record);
    static unsigned SetOutputHandler(struct Command* record);

    // ---- static output state (one output per process) ----
    static std::atomic<unsigned> sChannels;
    static std::atomic<bool> sDacActive;
    static std::atomic<int32_t> sProcessingMode;
    static int32_t sPreviousProcessingMode;
    static std::atomic<bool> sSubmitThread;
    static CpuLoadBalancer sLoadBalancer;

    // ---- instance ----
    Param mAttributes[5];
    int32_t mResampleQuality; // 0 linear, 1 cubic
    int32_t mFilterOn;
    float mMixerSampleRate;
    float mFrameDuration;
    Thread::Futex mRingLock {256};

    // Output rate conversion.
    float mRatio = 1.0f;
    bool mbResample = false;
    unsigned mStep = 65536;
    unsigned mFraction = 0;
    unsigned char mHistoryCount = 0;
    unsigned char mHistStride = 6;
    unsigned char mLookAhead = 2;
    unsigned char mStartOffset = 0;
    bool mbLinear = true;
    bool mbFilterBefore = false;
    bool mbFilterAfter = false;
    Iir2::FilterCoefficients mFilterCoefficients {};
    float mFilterOmega = -1.0f;
    float* mpResampleHistory = nullptr; // kMaxChannels x 8 floats
    Iir2* mpFilters = nullptr; // one per channel

    HrtfEncoder* mpHrtfEncoder = nullptr;
    HrtfFilterCurrent* mpHrtfFilters = nullptr;

    // Latency.
    float mTargetBuffering = 0.0f;
    float mMaxBuffering = 0.0f;
    unsigned mLargestFrameOutput = 0;

    // The frame output: one 16-bit buffer per channel.
    int16_t* mpFrameOutput[2] = {};
    unsigned mFrameSamples = 0; // samples of the last frame not yet copied
    unsigned mFrameReadOffset = 0;

    // The rings.
    int16_t* mpRings = nullptr;
    unsigned mRingSize = kRingSize;
    unsigned mRingStride = 0; // samples from one channel's ring to the next
    unsigned mWritePosition = 0;
    unsigned mReadPosition = 0;
    std::atomic<unsigned> mQueued {0};

    Mixer* mpMixers = nullptr;
    MixJobTree mJobs;
    uint8_t mWasSilenced = 0;
    Platform::Audio::AudioSink* mpSink = nullptr;

private:
    void FreeMemory();
    void RefreshFilter(float mixerRate, float outputRate);
    bool MixOneFrame();
    // Mixes and copies frames until the rings are full or the mode changes.
    void FillRings();
    void CollectOutstanding();
    void ConvertTo16Bit(float** channels, unsigned count);
};

} // namespace Qorv::Audio::Core
