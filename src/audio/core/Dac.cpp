// The output plug-in: descriptor, creation, events, per-frame processing and release.

#include "audio/core/Dac.h"

#include "audio/core/Mixer.h"
#include "audio/core/OutputCapabilities.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/core/kernels/FoldDownMapper.h"
#include "audio/core/kernels/Resampler.h"
#include "audio/core/plugins/ParamTable.h"
#include "core/stdc/TickSource.h"

#include <cmath>
#include <cstring>

namespace Qorv::Audio::Core {

// Display names indexed by modes 0 to 6, returned by the mode query.
const char* const Dac::sModeNames[7]
    = {"Mono", "Stereo", "Quad", "5.1", "7.1", "Dolby Pro Logic II", "HRTF"};
// Device channels per mode, in the same order: 5.1 (mode 3) gives 6, while both Pro Logic II and
// HRTF give 2.
const uint8_t Dac::sDacModeToChannelMap[7] = {1, 2, 4, 6, 8, 2, 2};

std::atomic<unsigned> Dac::sChannels {2};
std::atomic<bool> Dac::sDacActive {false};
std::atomic<int32_t> Dac::sProcessingMode {kProcessingStopped};
int32_t Dac::sPreviousProcessingMode = kProcessingStopped;
std::atomic<bool> Dac::sSubmitThread {true};
CpuLoadBalancer Dac::sLoadBalancer;

namespace {

// Rows are taken in order: 2 constructor parameters, then 5 attributes, then the events'
// parameters, for 13 rows in all.
ParamDesc sParams[] = {
    InParam(Param::kTypeEnum, 0.0, 0.0, 1.0), // ctor 0: 0 linear, 1 cubic
    InParam(Param::kTypeEnum, 0.0, 0.0, 1.0), // ctor 1: output filter
    OutParam(Param::kTypeEnum, 3.0, 0.0, 6.0), // attribute 0: mode
    OutParam(Param::kTypeFloat, 48000.0, 11025.0, 192000.0), // attribute 1: output rate
    OutParam(Param::kTypeFloat, 0.0, 0.0, 1.0), // attribute 2: buffered seconds
    InParam(Param::kTypeBool, 1.0), // attribute 3
    InParam(Param::kTypeEnum, 0.0, 0.0, 1.0), // attribute 4: output signal
    InParam(Param::kTypeInt, 0.0, 0.0, 6.0), // event 0: mode index
    OutParam(Param::kTypeBool, 0.0), // event 0: supported
    OutParam(Param::kTypePointer, 0.0), // event 0: mode name
    InParam(Param::kTypeInt, 0.0, 0.0, 6.0), // event 1: mode
    InParam(Param::kTypeInt, 0.0, 0.0, 1.0), // event 2: start mode
    InParam(Param::kTypeInt, 0.0, 0.0, 1.0), // event 5: output signal
};
// First value per event, in event order: 3 for the mode query (index, supported, name), 1 each for
// set mode and start, none for events 3 and 4, and 1 for set output. That makes 3+1+1+0+0+1 = 6,
// the event rows of sParams.
const EventDesc sEvents[] = {{3, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 0}, {1, 0}};

// 2 and 5 match the constructor and attribute rows of sParams, and 6 matches the number of sEvents
// entries.
PlugInDescRunTime sDesc = KindDesc("Dac", FourCc("Dac0"), kStageOutput, &FixedSize<Dac>,
    &Dac::CreateInstance, nullptr, &Dac::Process, sParams, 2, 5, sEvents, 6);

// Begins with the handler, as Command does, so each handler can reinterpret its record as a
// DacCommand.
struct DacCommand {
    CommandHandler mpHandler;
    Dac* mpDac;
    int32_t mValue;
};

void PostDacCommand(Dac* dac, CommandHandler handler, int32_t value)
{
    // When PostCommand yields no record, nothing is posted.
    if (auto* command = PostCommand<DacCommand>(dac->mpSystem)) {
        *command = {handler, dac, value};
    }
}

} // namespace

PlugInDescRunTime* Dac::GetPlugInDescRunTime()
{
    return &sDesc;
}

Dac::Dac(const PlugInSetup& setup, const Param* params)
    : PlugIn(setup)
{
    InitAttributes(mAttributes);
    // Without parameters, the resampler is linear and the output filter is off.
    mResampleQuality = params ? params[0].GetInt() : 0;
    mFilterOn = params ? params[1].GetInt() : 0;
    const System::CreateParameters& p = mpSystem->mParameters;
    mMixerSampleRate = p.mMixerSampleRate;
    // One frame's length in seconds: 256 samples at 48000 Hz give about 5.33 ms.
    mFrameDuration = float(kFrameSamples) / mMixerSampleRate;
}

bool Dac::CreateInstance(PlugIn* memory, const Param* params)
{
    Dac* dac = PlugIn::Construct<Dac>(memory, params);
    System* system = dac->mpSystem;
    // Creation resets processing to stopped and makes this instance the system's output.
    sProcessingMode = kProcessingStopped;
    sPreviousProcessingMode = kProcessingStopped;
    system->mpOutput = dac;
    system->mOutputState = 0;

    // One block holds, per channel, 8 floats of resampler history (8 * 4 bytes), followed by the
    // filter states of all channels.
    dac->mpResampleHistory = static_cast<float*>(system->Alloc(
        "Qorv::Audio::Core::Dac External Data Memory", kMaxChannels * (8 * 4 + sizeof(Iir2)), 16));
    if (!dac->mpResampleHistory) {
        return false;
    }
    std::memset(dac->mpResampleHistory, 0, kMaxChannels * (8 * 4 + sizeof(Iir2)));
    // mpResampleHistory is a float pointer, so adding kMaxChannels * 8 skips exactly the
    // kMaxChannels * 32 bytes of history.
    dac->mpFilters = reinterpret_cast<Iir2*>(dac->mpResampleHistory + kMaxChannels * 8);
    sLoadBalancer.Init(system);
    // Stored for Balance, which turns the budget percentage into ticks per frame.
    system->mCpuTicksPerSecond = StdC::GetTicksPerSecond();

    if (!dac->AllocMixerMemory(system)) {
        return false;
    }
    dac->mpHrtfEncoder = static_cast<HrtfEncoder*>(
        system->Alloc("Qorv::Audio::Core::HrtfEncoder Memory", sizeof(HrtfEncoder), 16));
    dac->mpHrtfFilters = static_cast<HrtfFilterCurrent*>(
        system->Alloc("Qorv::Audio::Core::HrtfFilterCurrent", sizeof(HrtfFilterCurrent), 16));
    if (!dac->mpHrtfEncoder || !dac->mpHrtfFilters) {
        return false;
    }
    std::memset(static_cast<void*>(dac->mpHrtfEncoder), 0, sizeof(HrtfEncoder));
    dac->mpHrtfFilters->Init();
    HrtfEncoder::CreateInstance(system, unsigned(dac->mMixerSampleRate), 2,
        reinterpret_cast<unsigned long>(dac->mpHrtfEncoder));
    dac->HrtfFilterSetup();

    OutputCapabilities::Get();
    // The output rate is chosen before the sizes below, which all read it from attribute 1.
    dac->SetOutputSampleRate(dac->mMixerSampleRate);
    float output = dac->mAttributes[1].GetFloat();
    dac->mLargestFrameOutput
        = unsigned(std::ceil(output / dac->mMixerSampleRate)) * kFrameSamples + 8;
    const System::CreateParameters& p = system->mParameters;
    // 1024 output samples are taken off each latency: a 0.05 s target at 48000 Hz leaves 0.05 -
    // 0.0213 = 0.0287 s. GetOutputBufferSize then clamps both values.
    dac->mTargetBuffering = p.mTargetOutputLatency - 1024.0f / output;
    dac->mMaxBuffering = p.mMaxOutputLatency - 1024.0f / output;
    dac->GetOutputBufferSize(system);

    // At least one mixer job is set up, matching the mixer count in AllocMixerMemory.
    if (!dac->mJobs.Init(system, dac->mpMixers, unsigned(p.mMixers > 0 ? p.mMixers : 1))) {
        return false;
    }
    if (!dac->PlatformAudioInit(system)) {
        return false;
    }
    // Each frame output buffer is sized for the largest frame and starts zeroed.
    for (int16_t*& buffer : dac->mpFrameOutput) {
        buffer = static_cast<int16_t*>(
            system->Alloc("Qorv::Audio::Core::Dac::mpDacProcessOutputBuffer",
                dac->mLargestFrameOutput * sizeof(int16_t), 16));
        if (!buffer) {
            return false;
        }
        std::memset(buffer, 0, dac->mLargestFrameOutput * sizeof(int16_t));
    }
    return true;
}

bool Dac::AllocMixerMemory(System* system)
{
    int mixers = system->mParameters.mMixers > 0 ? system->mParameters.mMixers : 1;
    mpMixers = Mixer::AllocMixers(system, unsigned(mixers));
    return mpMixers != nullptr;
}

void Dac::HrtfFilterSetup()
{
    HrtfFilterCurrent::HrirData* records[4];
    unsigned channels = mpHrtfEncoder->mInputChannels;
    unsigned count = mpHrtfFilters->GetHrirPointers(mMixerSampleRate, channels, records);
    for (unsigned r = 0; r < count; ++r) {
        for (const HrtfFilterCurrent::Response& slot : records[r]->mSlots) {
            int target = slot.mTargetChannel;
            if (target == HrtfFilterCurrent::kNoTarget) {
                continue;
            }
            // Slots without a target are skipped. With fewer than 5 input channels, targets above
            // 1 move down by one, so target 3 feeds channel 2.
            if (channels < 5 && target > 1) {
                target -= 1;
            }
            mpHrtfEncoder->SetResponse(unsigned(target), slot.mCoefficients, slot.mDelay);
        }
    }
}

void Dac::RefreshFilter(float mixerRate, float outputRate)
{
    // The filter runs at the higher of the two rates, with its cutoff at a third of the lower
    // rate. A mixer at 48000 with output at 96000 gives a 16000 Hz cutoff and omega = 2π · 16000 /
    // 96000 ≈ 1.047.
    float low = mixerRate < outputRate ? mixerRate : outputRate;
    float high = mixerRate < outputRate ? outputRate : mixerRate;
    float cutoff = low / 3.0f;
    cutoff = cutoff > 192000.0f ? 192000.0f : cutoff;
    float omega = 2.0f * 3.14159265f * cutoff / high;
    // An unchanged omega keeps the stored coefficients.
    if (omega == mFilterOmega) {
        return;
    }
    mFilterOmega = omega;
    double s = std::sin(omega), c = std::cos(omega);
    double alpha = s / 2.0; // Q = 1
    double a0 = 1.0 + alpha;
    // A biquad low-pass with Q = 1, each coefficient divided by a0, stored in the order a1, a2,
    // b0, b1, b2.
    mFilterCoefficients = {float(-2.0 * c / a0), float((1.0 - alpha) / a0),
        float((1.0 - c) / (2.0 * a0)), float((1.0 - c) / a0), float((1.0 - c) / (2.0 * a0))};
}

void Dac::SetOutputSampleRate(float rate)
{
    const OutputCapabilities& caps = OutputCapabilities::Get();
    // Order of choice: an exact match first. If the device resamples, next comes the first listed
    // rate that is a whole multiple of the requested rate (96000 for 48000), then the first listed
    // rate at or above it. Failing all of these, the last listed rate is used.
    float chosen = caps.mRates[caps.mRateCount - 1];
    bool found = false;
    for (int i = 0; i < caps.mRateCount && !found; ++i) {
        found = caps.mRates[i] == rate;
        chosen = found ? rate : chosen;
    }
    for (int i = 0; i < caps.mRateCount && !found && caps.mbResampling; ++i) {
        float ratio = caps.mRates[i] / rate;
        found = ratio == std::floor(ratio);
        chosen = found ? caps.mRates[i] : chosen;
    }
    for (int i = 0; i < caps.mRateCount && !found && caps.mbResampling; ++i) {
        found = caps.mRates[i] >= rate;
        chosen = found ? caps.mRates[i] : chosen;
    }
    mAttributes[1].SetFloat(chosen);
    mbResample = chosen != mMixerSampleRate;
    mRatio = mbResample ? mMixerSampleRate / chosen : 1.0f;
    // The step is the ratio in 16.16 fixed point, capped at 0x40000 (4.0). A mixer at 48000 over
    // output at 44100 gives 1.0884 · 65536 ≈ 71332.
    unsigned step = unsigned(std::lround(double(mRatio) * 65536.0));
    mStep = step > 0x40000 ? 0x40000 : step;
    mbLinear = mResampleQuality == 0;
    // Linear interpolation uses a stride of 6, a look-ahead of 2, offset 0 and no history count.
    // The cubic path uses 8, 4, 1 and 1.
    mHistStride = mbLinear ? 6 : 8;
    mLookAhead = mbLinear ? 2 : 4;
    mStartOffset = mbLinear ? 0 : 1;
    mHistoryCount = mbLinear ? 0 : 1;
    mFraction = 0;
    // A rate change restarts the resampler from zeroed history and a zero fraction.
    std::memset(mpResampleHistory, 0, kMaxChannels * 8 * sizeof(float));
    mbFilterBefore = mbFilterAfter = false;
    // The filter applies only when it is enabled and resampling happens. It runs before the
    // resampler when the output rate is lower, and after it when the output rate is higher.
    if (mFilterOn && mbResample) {
        RefreshFilter(mMixerSampleRate, chosen);
        mbFilterBefore = chosen < mMixerSampleRate;
        mbFilterAfter = !mbFilterBefore;
    }
}

void Dac::GetOutputBufferSize(System* system)
{
    float output = mAttributes[1].GetFloat();
    float minimum = 1024.0f / output;
    // Target buffering is kept at 1024 output samples or more (about 21.3 ms at 48000 Hz). Raising
    // it writes the matching latency back into the system's parameters, and the maximum is then
    // raised to at least the target.
    if (mTargetBuffering < minimum) {
        mTargetBuffering = minimum;
        system->mParameters.mTargetOutputLatency = minimum + 1024.0f / output;
    }
    if (mTargetBuffering > mMaxBuffering) {
        mMaxBuffering = mTargetBuffering;
        system->mParameters.mMaxOutputLatency = system->mParameters.mTargetOutputLatency;
    }
    mRingSize = kRingSize;
}

void Dac::EventEvent(unsigned event, Param* params)
{
    switch (event) {
    case kEventQueryMode: {
        // Without parameters, the mode is -1, which matches nothing, and no result is written. A
        // name is given only for modes 0 to 6.
        int mode = params ? params[0].GetInt() : -1;
        bool supported = false;
        const OutputCapabilities& caps = OutputCapabilities::Get();
        for (int i = 0; i < caps.mModeCount; ++i) {
            supported = supported || caps.mModes[i] == mode;
        }
        if (params) {
            params[1].SetBool(supported);
            params[2].SetPointer(mode >= 0 && mode < 7 ? sModeNames[mode] : nullptr);
        }
        break;
    }
    case kEventSetMode:
        // Mode, start, stop and output changes are queued as commands for the mixing side. The
        // offline frame is mixed directly within this call.
        PostDacCommand(this, &Dac::SetModeHandler, params ? params[0].GetInt() : 0);
        break;
    case kEventStart:
        PostDacCommand(this, &Dac::Start2Handler, params ? params[0].GetInt() : 0);
        break;
    case kEventStop:
        PostDacCommand(this, &Dac::StopHandler, 0);
        break;
    case kEventMixOfflineFrame:
        OfflineNonSysJobsModeMixFrame();
        break;
    case kEventSetOutput:
        PostDacCommand(this, &Dac::SetOutputHandler, params ? params[0].GetInt() : 0);
        break;
    default:
        break;
    }
}

unsigned Dac::SetModeHandler(Command* record)
{
    auto* command = reinterpret_cast<DacCommand*>(record);
    Dac* dac = command->mpDac;
    int mode = command->mValue;
    // Mode changes are ignored while processing runs. Every handler returns its record's size, so
    // the command walk can step to the next record in either case.
    if (sProcessingMode != kProcessingStopped) {
        return CommandSizeOf<DacCommand>();
    }
    // Only mono, stereo and HRTF change the mode. Any other value leaves the mode and channel
    // count unchanged, but the resampler is still reset below.
    if (mode == kModeMono || mode == kModeStereo) {
        dac->mAttributes[0].SetInt(mode);
        sChannels = sDacModeToChannelMap[mode];
    } else if (mode == kModeHrtf) {
        dac->mAttributes[0].SetInt(mode);
        sChannels = 2;
        // HRTF responses are reloaded whenever HRTF is selected.
        dac->HrtfFilterSetup();
    }
    dac->mHistoryCount = dac->mbLinear ? 0 : 1;
    dac->mFraction = 0;
    std::memset(dac->mpResampleHistory, 0, kMaxChannels * 8 * sizeof(float));
    return CommandSizeOf<DacCommand>();
}

unsigned Dac::Start2Handler(Command* record)
{
    auto* command = reinterpret_cast<DacCommand*>(record);
    if (sProcessingMode == kProcessingStopped) {
        command->mpDac->StartImmediate(command->mValue);
        // Resetting sets the balancer's last measurement to now, so the stopped interval is not
        // counted as overhead.
        sLoadBalancer.ResetOverhead();
    }
    return CommandSizeOf<DacCommand>();
}

unsigned Dac::StopHandler(Command* record)
{
    auto* command = reinterpret_cast<DacCommand*>(record);
    if (sProcessingMode != kProcessingStopped) {
        command->mpDac->StopImmediate();
        // One last Balance runs as processing stops.
        sLoadBalancer.Balance();
    }
    return CommandSizeOf<DacCommand>();
}

unsigned Dac::SetOutputHandler(Command* record)
{
    auto* command = reinterpret_cast<DacCommand*>(record);
    command->mpDac->mAttributes[4].SetInt(command->mValue);
    return CommandSizeOf<DacCommand>();
}

void Dac::ConvertTo16Bit(float** channels, unsigned count)
{
    unsigned deviceChannels = sChannels;
    // At most the first two device channels are converted.
    for (unsigned c = 0; c < deviceChannels && c < 2; ++c) {
        int16_t* out = mpFrameOutput[c];
        const float* in = channels[c];
        for (unsigned i = 0; i < count; ++i) {
            // Clipped to full scale: a wrapped sample would be a loud click.
            float v = in[i] * 32767.0f;
            // For example, 1.2 scales to 39320.4 and clips to 32767, while -0.5 gives -16383.5,
            // which the cast truncates to -16383.
            v = v > 32767.0f ? 32767.0f : v < -32768.0f ? -32768.0f : v;
            out[i] = int16_t(v);
        }
    }
    mFrameSamples = count;
    // The new frame is to be read from its start.
    mFrameReadOffset = 0;
}

int Dac::Process(PlugIn* self, Mixer* mixer, bool)
{
    auto* dac = static_cast<Dac*>(self);
    Voice* voice = self->mpVoice;
    unsigned deviceChannels = sChannels;
    if (!voice->mHasSignal) {
        // Without signal, the frame is silence at the output rate: 256 / 1.0884 ≈ 235 samples for
        // 48000 to 44100, capped at the largest frame.
        unsigned count = unsigned(float(kFrameSamples) / dac->mRatio);
        count = count > dac->mLargestFrameOutput ? dac->mLargestFrameOutput : count;
        for (unsigned c = 0; c < deviceChannels && c < 2; ++c) {
            std::memset(dac->mpFrameOutput[c], 0, count * sizeof(int16_t));
        }
        dac->mFrameSamples = count;
        dac->mFrameReadOffset = 0;
        return 1;
    }
    unsigned mixChannels = mixer->mChannels ? mixer->mChannels : 2;
    bool silenced = voice->mSilenced != 0;
    if (silenced || dac->mWasSilenced) {
        OutputSilencedState state
            = silenced ? (dac->mWasSilenced ? kOutputSilent : kOutputFadingOut) : kOutputFadingIn;
        OutputSilencedProcessing(mixChannels, state, mixer, nullptr);
    }
    dac->mWasSilenced = silenced;
    // HRTF mode encodes to the device channel count itself. Other modes re-channel only when the
    // mix width differs from the device's.
    if (dac->mAttributes[0].GetInt() == kModeHrtf) {
        dac->mpHrtfEncoder->Encode(mixer, deviceChannels);
    } else if (mixChannels != deviceChannels) {
        OutputReChannel(mixer, mixChannels, deviceChannels, nullptr);
    }
    if (dac->mbFilterBefore) {
        for (unsigned c = 0; c < deviceChannels; ++c) {
            float* samples = mixer->mCurrent.Channel(c);
            // Filters in place at the mixer rate, over the whole 256-sample frame.
            dac->mpFilters[c].Filter(samples, samples, &dac->mFilterCoefficients, kFrameSamples);
        }
    }
    float* outputs[kMaxChannels];
    void* scratchInfo[8] = {};
    // The scratch top is saved before resampling and restored after conversion, so scratch taken
    // during the frame is given back every frame.
    uint8_t* top = mixer->GetScratchTop();
    unsigned count = OutputResample(mixer, outputs, scratchInfo, &mixer->mCurrent, deviceChannels,
        dac->mbResample, dac->mLargestFrameOutput, dac->mHistoryCount, dac->mHistStride,
        dac->mLookAhead, dac->mStep, dac->mFraction, dac->mpResampleHistory, dac->mbLinear,
        dac->mStartOffset);
    if (dac->mbFilterAfter) {
        for (unsigned c = 0; c < deviceChannels; ++c) {
            dac->mpFilters[c].Filter(outputs[c], outputs[c], &dac->mFilterCoefficients, count);
        }
    }
    dac->ConvertTo16Bit(outputs, count);
    mixer->SetScratchTop(top);
    return 1;
}

void Dac::FreeMemory()
{
    System* system = mpSystem;
    // Jobs are released before the mixers they were set up with are freed.
    mJobs.Release();
    if (mpMixers) {
        Mixer::FreeMixers(system, mpMixers);
        mpMixers = nullptr;
    }
    system->Free(mpResampleHistory);
    mpResampleHistory = nullptr;
    // The filter states live inside the history block, so they are cleared here but not freed
    // separately.
    mpFilters = nullptr;
    system->Free(mpHrtfEncoder);
    mpHrtfEncoder = nullptr;
    system->Free(mpHrtfFilters);
    mpHrtfFilters = nullptr;
    system->Free(mpRings);
    mpRings = nullptr;
    for (int16_t*& buffer : mpFrameOutput) {
        system->Free(buffer);
        buffer = nullptr;
    }
}

} // namespace Qorv::Audio::Core
