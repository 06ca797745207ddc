#pragma once
// Level plug-ins: Gain multiplies the signal by its attribute and ramps
// changes over 64 samples; GainFader runs timed fades with three curves;
// Pause pauses and resumes its whole voice.

#include "audio/core/PlugIn.h"
#include "audio/core/Timer.h"

namespace Qorv::Audio::Core {

class Gain : public PlugIn {
public:
    Gain(const PlugInSetup& setup, const Param* params);
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static bool CreateInstance(PlugIn* memory, const Param* params);
    static int Process(PlugIn* self, Mixer* mixer, bool first);
    void AttributeCallback(int index, Param* slot);

    Param mAttributes[1];
    float mLargestMagnitude;
    float mPreviousGain;
};

class GainFader : public PlugIn {
public:
    enum Curve : int32_t { kLinear = 0, kLinearPower = 1, kSine = 2 };
    enum FadeState : int32_t { kIdle = 0, kWaiting = 1, kFading = 2 };

    GainFader(const PlugInSetup& setup, const Param* params);
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static bool CreateInstance(PlugIn* memory, const Param* params);
    static int Process(PlugIn* self, Mixer* mixer, bool first);
    // Event 0: a fade at an absolute mixer time; event 1: relative to now.
    void EventEvent(unsigned event, Param* params) override;
    static unsigned StartFadeHandler(struct Command* record);

    Param mAttributes[1];
    float mCurrentGain;
    // The fade as last requested.
    double mRequestStart = 0.0;
    float mRequestDuration = 0.0f;
    float mRequestTarget = 0.0f;
    int32_t mRequestCurve = 0;
    bool mbRequestRelative = false;
    bool mbNewRequest = false;
    // The fade in progress.
    float mStartGain = 1.0f;
    float mTargetGain = 1.0f;
    double mStartTime = 0.0;
    int32_t mDurationFrames = 1;
    int32_t mOffset = 0;
    int32_t mCurve = 0;
    bool mbRelative = false;
    float mLowerBound = 1.0f;
    float mUpperBound = 1.0f;
    int32_t mState = kIdle;
    float mMixerRate;

private:
    void Ramp(Mixer* mixer, float from, float to);
};

class Pause : public PlugIn {
public:
    explicit Pause(const PlugInSetup& setup);
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static bool CreateInstance(PlugIn* memory, const Param* params);
    static unsigned PreProcess(PlugIn* self, Mixer* mixer, bool first, unsigned frames);
    static int Process(PlugIn* self, Mixer* mixer, bool first);
    void AttributeCallback(int index, Param* slot);
    static void TimerCallback(void* self, float frameSeconds);
    void ReleaseEvent() override;
    uint32_t GetSystemCpuTicksEvent() const override { return mTimer.mCpuTicks; }

    Param mAttributes[1];
    TimerHandle mTimer;
    uint8_t mLastHandshake = 2;
};

} // namespace Qorv::Audio::Core
