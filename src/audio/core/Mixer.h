#pragma once
// Processes the voices of one mix job in 256-sample frames. Each mixer owns
// three pools of 64 channel buffers (the current frame, the spare frame that
// kernels write before swapping, and the gathering buffer of input
// sections) and a frame scratch area.

#include "audio/core/AudioTypes.h"
#include "audio/core/SampleBuffer.h"

#include <cstdint>

namespace Qorv::Audio::Core {

class System;
class Voice;
struct VoiceListNode;
struct PlugInLocationDesc;

struct MixerExecuteParams {
    double mSystemTime;
    VoiceListNode* mpVoices;
    uint64_t* mpCpuTicks;
    class Mixer* mpMixer;
    void* mpSampleArea;
    uint32_t mPoolSize; // 65536
    uint32_t mSixteen;
    float mMixerSampleRate;
    uint32_t mBufferCount; // 64
    uint16_t mVoiceCount;
    uint16_t mFirstVoice;
    uint16_t mFirstStage;
    uint16_t mJobIndex;
    uint8_t mProcessingFlag;
    uint8_t mSoloActive;
};

class Mixer {
public:
    static constexpr uint32_t kPoolBytes = kMixerBufferCount * kFrameSamples * 4;
    static constexpr uint32_t kScratchBytes = 0x10000;
    static constexpr uint32_t kSampleAreaBytes = 3 * kPoolBytes + kScratchBytes;

    // `count` mixers and their sample areas in one block; null without memory.
    static Mixer* AllocMixers(System* system, unsigned count);
    static void FreeMixers(System* system, Mixer* mixers);

    // Points the pools at the sample area.
    void Attach(System* system, void* sampleArea);
    int Execute(MixerExecuteParams* params);
    int ProcessInputPlugIns(PlugInLocationDesc* locations, VoiceListNode* node, Voice* voice);

    void SwapBuffers();
    // Zeroes `channels` channels of the current buffer.
    void ClearCurrent(unsigned channels);
    // Frame scratch: sizes rounded up to 128 bytes; null when exhausted.
    void* TakeScratch(uint32_t bytes);
    uint8_t* GetScratchTop() const { return mpScratchTop; }
    void SetScratchTop(uint8_t* top) { mpScratchTop = top; }

    System* mpSystem = nullptr;
    SampleBuffer mCurrent;
    SampleBuffer mSpare;
    SampleBuffer mGather;
    uint8_t* mpScratchBase = nullptr;
    uint8_t* mpScratchTop = nullptr;
    uint8_t* mpScratchEnd = nullptr;

    // What the last plug-in reported for the current buffer.
    unsigned mFrames = 0;
    unsigned mChannels = 0;
    float mSampleRate = 0.0f;
    // Frames the mixer asks of a plug-in in this pass.
    unsigned mFramesWanted = 0;
    // Product of the resampling ratios of the voice so far.
    float mRateScale = 1.0f;
    float mMixerSampleRate = 0.0f;
    // The mixer clock in seconds.
    double mTime = 0.0;
    uint8_t mSoloActive = 0;

private:
    int ProcessLaterPlugIns(Voice* voice, unsigned firstIndex);
    bool ApplyTail(Voice* voice, unsigned frames, unsigned channels);
    void GatherPass(unsigned gathered, unsigned produced);
};

// Entry of a mix job: runs Execute for one record.
void QorvAudioCoreMixJob(unsigned long mixer, unsigned long params, unsigned long, unsigned long);

} // namespace Qorv::Audio::Core
