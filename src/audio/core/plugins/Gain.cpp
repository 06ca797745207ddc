/*
 * Defines three voice plug-ins that work on the mixer's current frame. Gain multiplies every
 * channel by one attribute, ramps over the first samples whenever the value changed since the last
 * frame, and clamps requests beyond a set magnitude. GainFader takes fade events and posts them as
 * commands whose handler stores a request; its Process turns the request into a gain curve for
 * each sample across frames and publishes the current gain. Pause leaves the audio as it is and
 * runs a timer whose callback moves the voice between the system's pausing, paused and unpausing
 * lists, using the voice's pause sub-state as a handshake.
 */
#include "audio/core/plugins/Gain.h"

#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/core/kernels/FoldDownMapper.h"
#include "audio/core/plugins/ParamTable.h"

#include <cstring>

namespace Qorv::Audio::Core {

namespace {

ParamDesc sGainParams[] = {
    InParam(Param::kTypeFloat, 2.0, 0.0, 100000.0), // largest magnitude
    InParam(Param::kTypeFloat, 1.0, -100000.0, 100000.0), // gain
};
PlugInDescRunTime sGainDesc = KindDesc("Gain", FourCc("Gai0"), kStageEffect, &FixedSize<Gain>,
    &Gain::CreateInstance, nullptr, &Gain::Process, sGainParams, 1, 1);

ParamDesc sFaderParams[] = {
    InParam(Param::kTypeFloat, 1.0, 0.0, 100000.0), // initial gain
    OutParam(Param::kTypeFloat, 1.0, 0.0, 100000.0), // current gain
    InParam(Param::kTypeDouble, 0.0, 0.0), // event 0: start time
    InParam(Param::kTypeFloat, 1.0, 0.0, 100.0), // duration
    InParam(Param::kTypeFloat, 0.0, 0.0, 100000.0), // target
    InParam(Param::kTypeInt, 0.0, 0.0, 2.0), // curve
    InParam(Param::kTypeDouble, 0.0, 0.0), // event 1: start time, relative
    InParam(Param::kTypeFloat, 1.0, 0.0, 100.0),
    InParam(Param::kTypeFloat, 0.0, 0.0, 100000.0),
    InParam(Param::kTypeInt, 0.0, 0.0, 2.0),
};
const EventDesc sFaderEvents[] = {{4, 0}, {4, 0}};
PlugInDescRunTime sFaderDesc = KindDesc("GainFader", FourCc("GaF0"), kStageEffect,
    &FixedSize<GainFader>, &GainFader::CreateInstance, nullptr, &GainFader::Process, sFaderParams,
    1, 1, sFaderEvents, 2);

ParamDesc sPauseParams[] = {
    InParam(Param::kTypeInt, 0.0, 0.0, 1.0), // paused
};
PlugInDescRunTime sPauseDesc = KindDesc("Pause", FourCc("Pau0"), kStagePause, &FixedSize<Pause>,
    &Pause::CreateInstance, &Pause::PreProcess, &Pause::Process, sPauseParams, 0, 1);

// StartFadeHandler casts the queued command record back to this type; mRelative marks event 1,
// whose start has already been made absolute.
struct FadeCommand {
    CommandHandler mpHandler;
    GainFader* mpFader;
    double mStart;
    float mDuration;
    float mTarget;
    int32_t mCurve;
    int32_t mRelative;
};

// Every channel of the voice's signal multiplied by a gain that ramps from
// `from` to `to` over 64 samples and then holds, written to the spare buffer.
void RampChannels(Mixer* mixer, float from, float to)
{
    // With the 64-sample ramp from 1 to 0, delta is -1/64 and sample 32 gets 0.5; the target holds
    // only from sample 64 on.
    float delta = (to - from) / float(kRampSamples);
    for (unsigned c = 0; c < mixer->mChannels; ++c) {
        const float* in = mixer->mCurrent.Channel(c);
        float* out = mixer->mSpare.Channel(c);
        for (unsigned k = 0; k < kFrameSamples; ++k) {
            out[k] = in[k] * (k < kRampSamples ? from + float(k) * delta : to);
        }
    }
    // The ramped samples are written to the spare buffer, and the swap makes them the mixer's
    // current frame.
    mixer->SwapBuffers();
}

} // namespace

// ---- Gain ----

PlugInDescRunTime* Gain::GetPlugInDescRunTime()
{
    return &sGainDesc;
}

Gain::Gain(const PlugInSetup& setup, const Param* params)
    : PlugIn(setup)
{
    InitAttributes(mAttributes);
    mLargestMagnitude = params ? params[0].GetFloat() : 2.0f;
    mPreviousGain = mAttributes[0].GetFloat();
    mpAttributeChanged = static_cast<AttributeChangedHandler>(&Gain::AttributeCallback);
}

bool Gain::CreateInstance(PlugIn* memory, const Param* params)
{
    PlugIn::Construct<Gain>(memory, params);
    return true;
}

void Gain::AttributeCallback(int index, Param* slot)
{
    float gain = slot->GetFloat();
    float magnitude = gain < 0.0f ? -gain : gain;
    // Only attribute 0 is limited, the same amount either side of zero: with a largest magnitude
    // of 2, a request of -3 gives a warning and is stored as -2.
    if (index == 0 && magnitude > mLargestMagnitude) {
        mpSystem->PrintWarning(
            "[Qorv::Audio::Core::Gain] Warning - As currently configured, the supported gain "
            "range is [%0.6f, %0.6f], but a gain with magnitude %0.6f was requested. The value "
            "will be clipped to the supported range.",
            double(-mLargestMagnitude), double(mLargestMagnitude), double(magnitude));
        slot->SetFloat(gain < 0.0f ? -mLargestMagnitude : mLargestMagnitude);
    }
}

int Gain::Process(PlugIn* self, Mixer* mixer, bool first)
{
    auto* gain = static_cast<Gain*>(self);
    float g1 = gain->mAttributes[0].GetFloat();
    // On the first frame there is nothing to ramp from, so the current value is used as both ends.
    float g0 = first ? g1 : gain->mPreviousGain;
    gain->mPreviousGain = g1;
    if (g0 != g1) {
        RampChannels(mixer, g0, g1);
    } else if (g1 != 1.0f) {
        for (unsigned c = 0; c < mixer->mChannels; ++c) {
            ScaleSamples(mixer->mCurrent.Channel(c), g1, int(kFrameSamples));
        }
    }
    return 1;
}

// ---- GainFader ----

PlugInDescRunTime* GainFader::GetPlugInDescRunTime()
{
    return &sFaderDesc;
}

GainFader::GainFader(const PlugInSetup& setup, const Param* params)
    : PlugIn(setup)
{
    InitAttributes(mAttributes);
    mCurrentGain = params ? params[0].GetFloat() : 1.0f;
    mAttributes[0].SetFloat(mCurrentGain);
    // Start, target and both publishing bounds all begin at the initial gain, so the first value
    // published is that gain.
    mStartGain = mTargetGain = mLowerBound = mUpperBound = mCurrentGain;
    mMixerRate = mpSystem->GetMixerSampleRate();
}

bool GainFader::CreateInstance(PlugIn* memory, const Param* params)
{
    PlugIn::Construct<GainFader>(memory, params);
    return true;
}

void GainFader::EventEvent(unsigned event, Param* params)
{
    // Event numbers above 1 and missing parameters are ignored, and the request is dropped when no
    // command record can be posted.
    if (event > 1 || !params) {
        return;
    }
    auto* command = PostCommand<FadeCommand>(mpSystem);
    if (!command) {
        return;
    }
    double start = params[0].GetDouble();
    if (event == 1) {
        // Event 1 gives its start as an offset from the system time.
        start += mpSystem->mSystemTime;
    }
    *command = {&GainFader::StartFadeHandler, this, start, params[1].GetFloat(),
        params[2].GetFloat(), params[3].GetInt(), int32_t(event == 1)};
}

unsigned GainFader::StartFadeHandler(Command* record)
{
    auto* c = reinterpret_cast<FadeCommand*>(record);
    GainFader* fader = c->mpFader;
    // A zero duration applies the target at once, drops any request Process has not yet taken, and
    // leaves the fader idle.
    if (c->mDuration == 0.0f) {
        fader->mCurrentGain = c->mTarget;
        fader->mAttributes[0].SetFloat(c->mTarget);
        fader->mLowerBound = fader->mUpperBound = c->mTarget;
        fader->mState = kIdle;
        fader->mbNewRequest = false;
    } else {
        fader->mRequestStart = c->mStart;
        fader->mRequestDuration = c->mDuration;
        fader->mRequestTarget = c->mTarget;
        fader->mRequestCurve = c->mCurve;
        fader->mbRequestRelative = c->mRelative != 0;
        fader->mbNewRequest = true;
    }
    return CommandSizeOf<FadeCommand>();
}

void GainFader::Ramp(Mixer* mixer, float from, float to)
{
    RampChannels(mixer, from, to);
}

int GainFader::Process(PlugIn* self, Mixer* mixer, bool)
{
    auto* f = static_cast<GainFader*>(self);
    if (f->mbNewRequest) {
        f->mbNewRequest = false;
        // A new fade starts from whatever gain is current, so a fade interrupted part-way carries
        // on from its last value.
        f->mStartGain = f->mCurrentGain;
        f->mStartTime = f->mRequestStart;
        f->mTargetGain = f->mRequestTarget;
        f->mCurve = f->mRequestCurve;
        f->mbRelative = f->mbRequestRelative;
        // The duration in samples is at least 1. For example, 0.5 s at 48000 Hz is 24000 samples,
        // and a duration too short to reach one sample becomes 1, which also keeps the division
        // below from being by zero.
        int32_t frames = int32_t(f->mRequestDuration * f->mMixerRate);
        f->mDurationFrames = frames < 1 ? 1 : frames;
        f->mLowerBound = f->mStartGain < f->mTargetGain ? f->mStartGain : f->mTargetGain;
        f->mUpperBound = f->mStartGain < f->mTargetGain ? f->mTargetGain : f->mStartGain;
        f->mOffset = 0;
        f->mState = kWaiting;
    }
    bool jump = false;
    float jumpFrom = 0.0f;
    if (f->mState == kWaiting) {
        double toStart
            = f->mStartTime == 0.0 && !f->mbRelative ? 0.0 : f->mStartTime - mixer->mTime;
        int32_t framesToStart = int32_t(toStart * double(f->mMixerRate));
        // The fade begins within this frame or has already begun. A start 100 samples into the
        // frame gives an offset of -100, so samples 0 to 99 keep the start gain.
        if (framesToStart < int32_t(kFrameSamples)) {
            f->mOffset = -framesToStart;
            if (f->mbRelative) {
                if (f->mOffset < f->mDurationFrames) {
                    f->mState = kFading;
                } else {
                    // A relative fade whose whole length has already passed jumps to the target
                    // through the short ramp.
                    jump = true;
                    jumpFrom = f->mStartGain;
                    f->mCurrentGain = f->mTargetGain;
                    f->mState = kIdle;
                }
            } else if (f->mOffset >= f->mDurationFrames) {
                f->mState = kIdle;
            } else {
                f->mState = kFading;
                // An absolute fade that began in the past is not entered part-way; its offset is
                // clamped to 0 and it runs its full length from this frame.
                f->mOffset = f->mOffset < 0 ? f->mOffset : 0;
            }
        }
    }
    if (jump) {
        f->Ramp(mixer, jumpFrom, f->mTargetGain);
    } else if (f->mState == kFading) {
        float gains[kFrameSamples];
        int length = f->mDurationFrames;
        if (f->mCurve == kLinear) {
            for (int k = 0; k < int(kFrameSamples); ++k) {
                int n = f->mOffset + k;
                // Sample n of the fade gets start + (target - start) x (n + 1) / length, so the
                // last sample reaches the target: a fade from 1 to 0 over 4 samples gives 0.75,
                // 0.5, 0.25, 0.
                gains[k] = n < 0  ? f->mStartGain
                    : n >= length ? f->mTargetGain
                                  : f->mStartGain
                        + (f->mTargetGain - f->mStartGain) * float(n + 1) / float(length);
            }
        } else if (f->mCurve == kLinearPower) {
            GainVectorLinearPower(
                gains, int(kFrameSamples), f->mStartGain, f->mTargetGain, f->mOffset, length);
        } else {
            GainVectorSine(
                gains, int(kFrameSamples), f->mStartGain, f->mTargetGain, f->mOffset, length);
        }
        f->mOffset += int32_t(kFrameSamples);
        // Once the offset passes the length the fade ends, and later frames go through the steady
        // branch with the frame's last gain.
        if (f->mOffset >= length) {
            f->mState = kIdle;
        }
        for (unsigned c = 0; c < mixer->mChannels; ++c) {
            float* samples = mixer->mCurrent.Channel(c);
            for (unsigned k = 0; k < kFrameSamples; ++k) {
                samples[k] *= gains[k];
            }
        }
        f->mCurrentGain = gains[kFrameSamples - 1];
    } else if (f->mCurrentGain != 1.0f) {
        for (unsigned c = 0; c < mixer->mChannels; ++c) {
            ScaleSamples(mixer->mCurrent.Channel(c), f->mCurrentGain, int(kFrameSamples));
        }
    }
    float published = f->mCurrentGain;
    published = published < f->mLowerBound ? f->mLowerBound
        : published > f->mUpperBound       ? f->mUpperBound
                                           : published;
    f->mAttributes[0].SetFloat(published);
    return 1;
}

// ---- Pause ----

PlugInDescRunTime* Pause::GetPlugInDescRunTime()
{
    return &sPauseDesc;
}

Pause::Pause(const PlugInSetup& setup)
    : PlugIn(setup)
{
    InitAttributes(mAttributes);
    mpAttributeChanged = static_cast<AttributeChangedHandler>(&Pause::AttributeCallback);
    mTimer.mpCallback = &Pause::TimerCallback;
    mTimer.mpUserData = this;
    mTimer.mpName = "Pause";
}

bool Pause::CreateInstance(PlugIn* memory, const Param*)
{
    Pause* pause = PlugIn::Construct<Pause>(memory);
    // The timer runs before commands and is required; if it cannot be added, creation fails.
    if (!pause->mpSystem->mTimerManager.AddTimer(&pause->mTimer, kTimerStageBeforeCommands, true)) {
        return false;
    }
    // Set only after the timer is added, so ReleaseEvent removes a timer only if one was added.
    pause->mpTimer = &pause->mTimer;
    return true;
}

void Pause::ReleaseEvent()
{
    if (mpTimer) {
        mpSystem->mTimerManager.RemoveTimer(&mTimer);
        mpTimer = nullptr;
    }
}

unsigned Pause::PreProcess(PlugIn*, Mixer*, bool, unsigned frames)
{
    // Pausing never changes the audio, so the frame count passes through unchanged and Process
    // leaves the samples as they are.
    return frames;
}

int Pause::Process(PlugIn*, Mixer*, bool)
{
    return 1;
}

void Pause::AttributeCallback(int, Param* slot)
{
    Voice* voice = mpVoice;
    // A pause request on an active voice sets the handshake to 1. Any change wakes the timer,
    // which does the list moves.
    if (slot->GetInt() == 1) {
        voice->mPauseSubState = voice->mState == Voice::kStateActive ? 1 : 0;
    }
    mpSystem->mTimerManager.SetTimerActive(&mTimer, true);
}

void Pause::TimerCallback(void* self, float)
{
    auto* pause = static_cast<Pause*>(self);
    Voice* voice = pause->mpVoice;
    System* system = pause->mpSystem;
    // An expelled voice is left alone, and the last handshake is not updated.
    if (voice->mState == Voice::kStateExpelled) {
        return;
    }
    uint8_t handshake = voice->mPauseSubState;
    if (pause->mAttributes[0].GetInt() == 1) {
        // A last handshake of 0 means the previous tick finished the pause, so the timer stops.
        // Otherwise a handshake of 1 on an active voice puts it on the pausing list and sets 0, so
        // the next tick stops the timer.
        if (pause->mLastHandshake == 0) {
            system->mTimerManager.SetTimerActive(&pause->mTimer, false);
        } else {
            bool active = voice->mState == Voice::kStateActive;
            if (handshake == 1 && active) {
                system->mPausingVoices.PushBack(voice);
                voice->mState = Voice::kStatePausing;
                voice->mPauseSubState = 0;
            } else {
                // Otherwise an active voice gets 1 for the next tick, and an inactive one gets 0,
                // which stops the timer on the tick after.
                voice->mPauseSubState = (handshake != 1 && active) ? 1 : 0;
            }
        }
    } else {
        if (pause->mLastHandshake == 2) {
            system->mTimerManager.SetTimerActive(&pause->mTimer, false);
        } else if (handshake == 3) {
            // With handshake 3, a voice whose state is kStatePausing or above goes onto the
            // unpausing list, taken first from the paused or pausing list and never added twice.
            // The handshake stays 3 and the step repeats each tick until the state falls below
            // kStatePausing, which sets 2.
            if (voice->mState >= Voice::kStatePausing) {
                if (voice->mState == Voice::kStatePaused) {
                    system->mPausedVoices.Remove(voice);
                } else if (voice->mState == Voice::kStatePausing) {
                    system->mPausingVoices.Remove(voice);
                }
                if (voice->mState != Voice::kStateUnpausing) {
                    system->mUnpausingVoices.PushBack(voice);
                }
                voice->mState = Voice::kStateUnpausing;
            } else {
                voice->mPauseSubState = 2;
            }
        } else if (voice->mState == Voice::kStatePaused || voice->mState == Voice::kStatePausing) {
            (voice->mState == Voice::kStatePaused ? system->mPausedVoices : system->mPausingVoices)
                .Remove(voice);
            // A paused or pausing voice without handshake 3 goes straight onto the unpausing list.
            // In either case 3 is set, so the next tick takes the branch above.
            system->mUnpausingVoices.PushBack(voice);
            voice->mState = Voice::kStateUnpausing;
            voice->mPauseSubState = 3;
        } else {
            voice->mPauseSubState = 3;
        }
    }
    // Recorded so the next tick can tell whether this one reached an end value: 0 when pausing, 2
    // when unpausing.
    pause->mLastHandshake = voice->mPauseSubState;
}

} // namespace Qorv::Audio::Core
