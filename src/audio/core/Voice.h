#pragma once
// A voice: one chain of plug-in instances in one memory block (header,
// location records, then the instances, each on a 16-byte boundary),
// processed in chain order by the mixer.

#include "audio/core/PlugInDesc.h"

#include <atomic>
#include <cstdint>

namespace Qorv::Audio::Core {

class System;
class PlugIn;

struct PlugInLocationDesc {
    const PlugInModule* mpModule;
    uint16_t mInstanceSize;
};

class Voice {
public:
    enum State : uint8_t {
        kStateActive = 0,
        kStateEnding = 1,
        kStateExpelled = 2,
        kStatePausing = 3,
        kStatePaused = 4,
        kStateUnpausing = 5,
    };
    enum ExpelReason : int32_t {
        kExpelNone = 0,
        kExpelNoMemory = 1,
        kExpelLoadBalancer = 2,
        kExpelFinished = 3,
    };
    struct CreateParameters {
        const PlugInConfig1* mpConfigs;
        unsigned mCount;
    };

    static Voice* CreateInstance(System* system, unsigned count, const PlugInConfig1* configs);
    static Voice* CreateInstance(System* system, const CreateParameters* parameters);
    // Posts a deferred release: it runs after the frame's other commands.
    void Release();
    void SetPriority(float priority);

    // Mixing side.
    void ExpelImmediate(ExpelReason reason);
    void ReleaseImmediate(bool systemShutdown);
    void PauseActiveVoice();
    bool AddActiveVoice();
    // A source ended with the voice to end with it: enter the ending state.
    void StartEnding();

    PlugIn* GetPlugIn(unsigned index) const
    {
        return index < mPlugInCount ? mppPlugIns[index] : nullptr;
    }
    // The state as a client reads it.
    State GetState() const;
    bool IsMixed() const
    {
        return mState == kStateActive || mState == kStateEnding || mState == kStatePausing;
    }

    static unsigned CreateInstanceHandler(struct Command* record);
    static unsigned ReleaseHandler(struct Command* record);
    static unsigned SetPriorityHandler(struct Command* record);

    // CPU cost: mean of the ticks of the last three frames.
    float mCpuCost;
    float mCpuPrevious[2];
    int32_t mCpuOlder;
    System* mpSystem;
    const char* mpName;
    PlugInLocationDesc* mpLocations;
    Voice* mpListNext;
    Voice* mpListPrev;
    Voice* mpOrderNext;
    Voice* mpOrderPrev;
    Voice* mpRootNext;
    int16_t mGeneration;
    float mScale;
    float mRequiredTail;
    float mSilentSamples;
    float mEndingTail;
    uint32_t mCreationTimeStamp;
    float mPriority;
    uint32_t mCpuTicks;
    uint32_t mBlockSize;
    uint32_t mProcessingStage;
    uint8_t mPlugInCount;
    uint8_t mCompletedCount;
    uint8_t mLastInputIndex; // 255 when the voice has no input section
    // Written by the mixer under the system lock, read by clients without it.
    std::atomic<uint8_t> mState;
    volatile uint8_t mPauseSubState;
    uint8_t mMute;
    uint8_t mSolo;
    uint8_t mSoloExempt;
    uint8_t mSilenced;
    uint8_t mOutputKind; // 1 holds the output plug-in ('Dac0'), 2 'HDa0'
    uint8_t mHasSignal;
    ExpelReason mExpelReason;
    PlugIn** mppPlugIns;

private:
    void LeaveStateList();
    void RemoveFromActiveArray();
    static void DestroyPartial(Voice* voice, unsigned created);
};

} // namespace Qorv::Audio::Core
