/*
 * Implements five plug-in kinds that reshape a voice's signal, each registered through a
 * file-scope descriptor pointing at its static entry points. Each Process reads the frame in
 * mixer->mCurrent, writes its result to mixer->mSpare and calls SwapBuffers, then updates the
 * mixer's channel count, frame count or sample rate for the next stage. Resample's PreProcess does
 * real work: it reports the input frames needed and records the output frames asked for, which its
 * Process honours. The two filters share FilterPass and differ only in which end of the range
 * bypasses them.
 */
#include "audio/core/plugins/ShapePlugIns.h"

#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/core/kernels/FoldDownMapper.h"
#include "audio/core/kernels/Resampler.h"
#include "audio/core/plugins/ParamTable.h"

#include <cmath>
#include <cstring>

namespace Qorv::Audio::Core {

float Pan2D1::sDefaultConstructorFrontAngle = 30.0f;
float Pan2D1::sDefaultConstructorRearAngle = 110.0f;
int Pan2D1::sDefaultConstructorNormMode = 2;
float Pan2D1::sDefaultConstructorFarRearAngle = 150.0f;

namespace {

PlugInDescRunTime sRechannelDesc = [] {
    PlugInDescRunTime d
        = KindDesc("Rechannel", FourCc("Rch0"), kStageChannel, &FixedSize<Rechannel>,
            &Rechannel::CreateInstance, &Rechannel::PreProcess, &Rechannel::Process, nullptr, 0, 0);
    d.mKindFlag0 = 1;
    d.mKindFlags = 1;
    return d;
}();

ParamDesc sResampleParams[] = {InParam(Param::kTypeFloat, 1.0, 0.0, 32.0)};
PlugInDescRunTime sResampleDesc = [] {
    PlugInDescRunTime d = KindDesc("Resample", FourCc("Rsp0"), kStageRate, &FixedSize<Resample>,
        &Resample::CreateInstance, &Resample::PreProcess, &Resample::Process, sResampleParams, 0,
        1);
    d.mKindFlags = 1;
    return d;
}();

// Filled from the class constants by the engine's start-up.
ParamDesc sPanParams[] = {
    InParam(Param::kTypeFloat, 30.0, 1.0, 90.0), // front angle
    InParam(Param::kTypeFloat, 110.0, 90.0, 180.0), // rear angle
    InParam(Param::kTypeInt, 2.0, 0.0, 2.0), // normalisation mode
    InParam(Param::kTypeFloat, 150.0, 90.0, 180.0), // far-rear angle
    InParam(Param::kTypeFloat, 0.0), // azimuth
    InParam(Param::kTypeFloat, 1.0), // distance
    InParam(Param::kTypeFloat, 1.0, 0.0), // spread
    InParam(Param::kTypeFloat, 0.0), // rotation
    InParam(Param::kTypeFloat, 1.0, 0.0, 1.0), // centre amount
    InParam(Param::kTypeFloat, 1.0, 0.0, 1.0), // gain
    InParam(Param::kTypeFloat, 0.0, 0.0, 1.0), // LFE send
    InParam(Param::kTypeFloat, 30.0, 1.0, 90.0), // emitter front angle
    InParam(Param::kTypeFloat, 110.0, 90.0, 180.0), // emitter rear angle
    InParam(Param::kTypeFloat, 150.0, 90.0, 180.0), // emitter far-rear angle
    InParam(Param::kTypeFloat, 1.0, 0.0, 1.0), // LFE input level
};
// Runs during this file's static initialisation, copying the four constructor defaults into rows
// 0-3 so the table shows the values a constructor called without params uses; the 11 rows after
// them are the attributes.
const bool sPanDefaultsFilled = [] {
    sPanParams[0].mDefault = Pan2D1::sDefaultConstructorFrontAngle;
    sPanParams[1].mDefault = Pan2D1::sDefaultConstructorRearAngle;
    sPanParams[2].mDefault = Pan2D1::sDefaultConstructorNormMode;
    sPanParams[3].mDefault = Pan2D1::sDefaultConstructorFarRearAngle;
    return true;
}();
PlugInDescRunTime sPanDesc = KindDesc("Pan2D1", FourCc("Pn21"), kStageEffect, &FixedSize<Pan2D1>,
    &Pan2D1::CreateInstance, nullptr, &Pan2D1::Process, sPanParams, 4, 11);

ParamDesc sLowPassParams[] = {InParam(Param::kTypeFloat, 96000.0, 0.0, 96000.0)};
PlugInDescRunTime sLowPassDesc
    = KindDesc("LowPassIir2", FourCc("LI20"), kStageEffect, &FixedSize<LowPassIir2>,
        &LowPassIir2::CreateInstance, nullptr, &LowPassIir2::Process, sLowPassParams, 0, 1);
ParamDesc sHighPassParams[] = {InParam(Param::kTypeFloat, 0.0, 0.0, 96000.0)};
PlugInDescRunTime sHighPassDesc
    = KindDesc("HighPassIir2", FourCc("HI20"), kStageEffect, &FixedSize<HighPassIir2>,
        &HighPassIir2::CreateInstance, nullptr, &HighPassIir2::Process, sHighPassParams, 0, 1);

constexpr float kTwoPiFloat = 6.2831855f;
constexpr float kLowestOmega = 0.0031415929f;
constexpr float kHighestOmega = 3.138451f;

// Every term is divided by a0 = 1 + alpha, with alpha = sin(omega) / 2, and the last feed-forward
// term equals the first. Example, low-pass at omega = pi/2: sin 1, cos 0, alpha 0.5, a0 1.5 give
// 0, 1/3, 1/3, 2/3, 1/3, a gain at zero frequency of (4/3)/(4/3) = 1.
Iir2::FilterCoefficients Coefficients(float omega, bool lowPass)
{
    double s = std::sin(omega), c = std::cos(omega);
    double alpha = s / 2.0;
    double a0 = 1.0 + alpha;
    double b0 = lowPass ? (1.0 - c) / (2.0 * a0) : (1.0 + c) / (2.0 * a0);
    double b1 = lowPass ? (1.0 - c) / a0 : -(1.0 + c) / a0;
    return {float(-2.0 * c / a0), float((1.0 - alpha) / a0), float(b0), float(b1), float(b0)};
}

} // namespace

// ---- Rechannel ----

PlugInDescRunTime* Rechannel::GetPlugInDescRunTime()
{
    return &sRechannelDesc;
}

bool Rechannel::CreateInstance(PlugIn* memory, const Param*)
{
    PlugIn::Construct<Rechannel>(memory);
    return true;
}

// Changing channels leaves the rate alone, so the frames asked for pass up unchanged.
unsigned Rechannel::PreProcess(PlugIn*, Mixer*, bool, unsigned frames)
{
    return frames;
}

// A frame with no samples records the incoming count in mInputChannels and only relabels the
// mixer's channel count; with samples, up to 8 incoming channels are remapped at unit gain into
// the spare buffer, and equal counts pass through untouched.
int Rechannel::Process(PlugIn* self, Mixer* mixer, bool)
{
    unsigned incoming = mixer->mChannels;
    if (mixer->mFrames == 0) {
        self->mInputChannels = uint8_t(incoming);
    }
    unsigned own = self->mOutputChannels;
    if (incoming == own) {
        return 1;
    }
    if (mixer->mFrames > 0) {
        unsigned in = incoming > 8 ? 8 : incoming;
        float* inputs[8];
        float* outputs[8];
        for (unsigned c = 0; c < 8; ++c) {
            inputs[c] = mixer->mCurrent.Channel(c);
            outputs[c] = mixer->mSpare.Channel(c);
        }
        ReChannelGainWrite(outputs, inputs, 1.0f, own, in, mixer->mFrames);
        mixer->SwapBuffers();
    }
    mixer->mChannels = own;
    return 1;
}

// ---- Resample ----

PlugInDescRunTime* Resample::GetPlugInDescRunTime()
{
    return &sResampleDesc;
}

// Input rate starts equal to output, so until Process sees another mixer rate the ratio is the
// pitch attribute alone.
Resample::Resample(const PlugInSetup& setup)
    : PlugIn(setup)
{
    InitAttributes(mAttributes);
    mOutputRate = mpSystem->GetMixerSampleRate();
    mInputRate = mOutputRate;
}

bool Resample::CreateInstance(PlugIn* memory, const Param*)
{
    Resample* resample = PlugIn::Construct<Resample>(memory);
    resample->mpVoice->mRequiredTail += 6.0f;
    return true;
}

// The ratio is turned into a rounded 16.16 fixed-point step held at most at 4.0 (0x40000); mRatio
// starting at -1 forces this on the first call. Example: pitch 1, 48000 in, 44100 out gives
// 1.08844 and step 71331.
unsigned Resample::PreProcess(PlugIn* self, Mixer* mixer, bool, unsigned frames)
{
    auto* r = static_cast<Resample*>(self);
    float ratio = r->mAttributes[0].GetFloat() * r->mInputRate / r->mOutputRate;
    if (ratio != r->mRatio) {
        r->mRatio = ratio;
        double scaled = double(ratio) * 65536.0;
        unsigned step = unsigned(scaled >= 0.0 ? std::floor(scaled + 0.5) : 0.0);
        if (step > 0x40000) {
            r->mStep = 0x40000;
            r->mFloatStep = 4.0f;
        } else {
            r->mStep = step;
            r->mFloatStep = ratio;
        }
    }
    r->mFramesAsked = frames;
    mixer->mRateScale *= r->mFloatStep;
    // Input needed is the whole input positions spanned by frames steps from the current fraction,
    // plus 2, minus samples already held: fraction 0, step 65536, 100 frames and 2 held give 100.
    long need
        = long((uint64_t(r->mFraction) + uint64_t(frames) * r->mStep) >> 16) + 2 - long(r->mHeld);
    return unsigned(need > 0 ? need : 0);
}

int Resample::Process(PlugIn* self, Mixer* mixer, bool)
{
    auto* r = static_cast<Resample*>(self);
    // A new input rate is only recorded here, and PreProcess folds it into the ratio on its next
    // call.
    if (mixer->mSampleRate != r->mInputRate) {
        r->mInputRate = mixer->mSampleRate;
        mixer->mSampleRate = r->mOutputRate;
        return 1;
    }
    unsigned available = mixer->mFrames + r->mHeld;
    unsigned canMake = 0;
    // Interpolation needs two input points, so outputs are counted over available - 2, rounded up
    // past the fraction: 102 available, fraction 0, step 65536 give 100. A zero step yields 8192,
    // and mFramesAsked caps either result.
    if (available >= 2) {
        canMake = r->mStep == 0
            ? 8192
            : unsigned(((uint64_t(available - 2) << 16) - r->mFraction + 0xFFFF) / r->mStep);
    }
    unsigned make = r->mFramesAsked < canMake ? r->mFramesAsked : canMake;
    float scratch[Resample::kMaxHeld + 2 * kFrameSamples + 8];
    unsigned channels = mixer->mChannels > 8 ? 8 : mixer->mChannels;
    unsigned position = 0, fraction = 0;
    for (unsigned c = 0; c < channels; ++c) {
        std::memcpy(scratch, r->mHistory[c], r->mHeld * sizeof(float));
        unsigned incoming = mixer->mFrames < 2 * kFrameSamples ? mixer->mFrames : 2 * kFrameSamples;
        std::memcpy(scratch + r->mHeld, mixer->mCurrent.Channel(c), incoming * sizeof(float));
        position = 0;
        fraction = r->mFraction << 16;
        LinearInterpolate(make, scratch, mixer->mSpare.Channel(c), &position, &fraction, r->mStep);
        unsigned total = r->mHeld + incoming;
        // Input from where the interpolation stopped onward is carried to the next call, at most
        // kMaxHeld samples.
        unsigned keep = position < total ? total - position : 0;
        keep = keep > kMaxHeld ? kMaxHeld : keep;
        std::memcpy(r->mHistory[c], scratch + total - keep, keep * sizeof(float));
        // mHeld and mFraction change only after the last channel, because every channel's pass
        // must start from the same old history length and fraction.
        if (c + 1 == channels) {
            r->mHeld = keep;
            r->mFraction = fraction >> 16;
        }
    }
    mixer->SwapBuffers();
    mixer->mFrames = make;
    mixer->mSampleRate = r->mOutputRate;
    return 1;
}

// ---- Pan2D1 ----

PlugInDescRunTime* Pan2D1::GetPlugInDescRunTime()
{
    return &sPanDesc;
}

Pan2D1::Pan2D1(const PlugInSetup& setup, const Param* params)
    : PlugIn(setup)
{
    InitAttributes(mAttributes);
    mInputs = setup.mInputChannels ? setup.mInputChannels : setup.mOutputChannels;
    mOutputs = setup.mOutputChannels;
    float front = params ? params[0].GetFloat() : sDefaultConstructorFrontAngle;
    float rear = params ? params[1].GetFloat() : sDefaultConstructorRearAngle;
    int mode = params ? params[2].GetInt() : sDefaultConstructorNormMode;
    float farRear = params ? params[3].GetFloat() : sDefaultConstructorFarRearAngle;
    // n is the input count, less one above 5: six inputs give n = 5, so mode 1 scales by 0.2, mode
    // 2 by about 0.447 and mode 0 by 1.
    float n = float(mInputs > 5 ? mInputs - 1 : mInputs);
    mNorm = mode == 0 ? 1.0f : mode == 1 ? 1.0f / n : 1.0f / std::sqrt(n);
    mKernel.SpeakerConfig(int(mOutputs), front, rear, farRear);
    // mSeen starts at the current attributes, so the first Process sees no change and Recompute
    // runs from its first-frame branch.
    for (int i = 0; i < kAttributes; ++i) {
        mSeen[i] = mAttributes[i].GetFloat();
    }
}

bool Pan2D1::CreateInstance(PlugIn* memory, const Param* params)
{
    PlugIn::Construct<Pan2D1>(memory, params);
    return true;
}

void Pan2D1::Recompute()
{
    const Param* a = mAttributes;
    Pan2DKernel::EmitterConfig(mEmitters, int(mInputs), a[0].GetFloat(), a[1].GetFloat(),
        a[2].GetFloat(), a[3].GetFloat(), a[7].GetFloat(), a[8].GetFloat(), a[9].GetFloat());
    mKernel.ComputeLevels(mEmitters, int(mInputs), a[5].GetFloat(), a[4].GetFloat(),
        a[6].GetFloat(), a[10].GetFloat(), mNorm, &mLevels);
}

void Pan2D1::PanOutput(Mixer* mixer)
{
    for (unsigned o = 0; o < mOutputs; ++o) {
        float* out = mixer->mSpare.Channel(o);
        std::memset(out, 0, kFrameSamples * sizeof(float));
        for (unsigned i = 0; i < mInputs; ++i) {
            float level = mLevels[i][o];
            const float* in = mixer->mCurrent.Channel(i);
            for (unsigned k = 0; k < kFrameSamples; ++k) {
                out[k] += level * in[k];
            }
        }
    }
    mixer->SwapBuffers();
}

void Pan2D1::RampPanOutput(Mixer* mixer)
{
    for (unsigned o = 0; o < mOutputs; ++o) {
        float* out = mixer->mSpare.Channel(o);
        std::memset(out, 0, kFrameSamples * sizeof(float));
        for (unsigned i = 0; i < mInputs; ++i) {
            MixWithGainRamp(out, mixer->mCurrent.Channel(i), mOldLevels[i][o],
                (mLevels[i][o] - mOldLevels[i][o]) / float(kRampSamples), kFrameSamples);
        }
    }
    mixer->SwapBuffers();
}

int Pan2D1::Process(PlugIn* self, Mixer* mixer, bool first)
{
    auto* pan = static_cast<Pan2D1*>(self);
    bool changed = false;
    for (int i = 0; i < kAttributes; ++i) {
        changed = changed || pan->mAttributes[i].GetFloat() != pan->mSeen[i];
    }
    if (changed) {
        // Old levels are saved first to be the ramp's start; on the first frame there is no
        // earlier output, so the new levels apply at once.
        std::memcpy(pan->mOldLevels, pan->mLevels, sizeof(pan->mLevels));
        pan->Recompute();
        if (first) {
            pan->PanOutput(mixer);
        } else {
            pan->RampPanOutput(mixer);
        }
        for (int i = 0; i < kAttributes; ++i) {
            pan->mSeen[i] = pan->mAttributes[i].GetFloat();
        }
    } else {
        // Without a change, levels are computed only on the first frame and reused afterwards.
        if (first) {
            pan->Recompute();
        }
        pan->PanOutput(mixer);
    }
    mixer->mChannels = pan->mOutputs;
    return 1;
}

// ---- the filters ----

Iir2FilterPlugIn::Iir2FilterPlugIn(const PlugInSetup& setup)
    : PlugIn(setup)
{
    InitAttributes(mAttributes);
    mMixerRate = mpSystem->GetMixerSampleRate();
    mOmega = mAttributes[0].GetFloat();
}

int Iir2FilterPlugIn::FilterPass(Mixer* mixer, bool lowPass)
{
    // Cutoff in Hz becomes radians per sample. A high-pass at its default 0 Hz is always bypassed,
    // and a low-pass at 96000 Hz is bypassed at 48000 Hz, where omega is about 12.6.
    float omega = mAttributes[0].GetFloat() * kTwoPiFloat / mMixerRate;
    bool bypass = lowPass ? omega >= kHighestOmega : omega <= kLowestOmega;
    if (bypass) {
        // Leaving the filter clears each channel's history once, so re-activation starts from zero
        // state.
        if (mbActive) {
            for (Iir2& h : mHistory) {
                h.Clear();
            }
            mbActive = false;
        }
        return 1;
    }
    // Only the non-bypassing end needs clamping, and coefficients are rebuilt only when the
    // clamped omega changes.
    omega = lowPass ? (omega < kLowestOmega ? kLowestOmega : omega)
                    : (omega > kHighestOmega ? kHighestOmega : omega);
    if (omega != mOmega) {
        mOmega = omega;
        mCoefficients = Coefficients(omega, lowPass);
    }
    mbActive = true;
    for (unsigned c = 0; c < mixer->mChannels && c < 8; ++c) {
        mHistory[c].Filter(
            mixer->mSpare.Channel(c), mixer->mCurrent.Channel(c), &mCoefficients, kFrameSamples);
    }
    mixer->SwapBuffers();
    return 1;
}

PlugInDescRunTime* LowPassIir2::GetPlugInDescRunTime()
{
    return &sLowPassDesc;
}

bool LowPassIir2::CreateInstance(PlugIn* memory, const Param*)
{
    LowPassIir2* filter = PlugIn::Construct<LowPassIir2>(memory);
    filter->mpVoice->mRequiredTail += 450.0f;
    return true;
}

int LowPassIir2::Process(PlugIn* self, Mixer* mixer, bool)
{
    return static_cast<LowPassIir2*>(self)->FilterPass(mixer, true);
}

PlugInDescRunTime* HighPassIir2::GetPlugInDescRunTime()
{
    return &sHighPassDesc;
}

bool HighPassIir2::CreateInstance(PlugIn* memory, const Param*)
{
    HighPassIir2* filter = PlugIn::Construct<HighPassIir2>(memory);
    filter->mpVoice->mRequiredTail += 450.0f;
    return true;
}

int HighPassIir2::Process(PlugIn* self, Mixer* mixer, bool)
{
    return static_cast<HighPassIir2*>(self)->FilterPass(mixer, false);
}

} // namespace Qorv::Audio::Core
