/*
 * Implements the helpers the audio tests share: an allocator that counts live blocks and refuses
 * calls on a countdown or by name, descriptors for a sine source, a capturing effect, signal
 * sender and receiver kinds and an output kind, and an engine that owns one system and one mixer.
 * The engine constructor registers all five descriptors before it allocates its mixer, and the
 * destructor frees the mixer before it releases the system. Tests build voices from these
 * descriptors through MakeVoice, then mix one frame at a time with MixFrame, which runs queued
 * commands under the command lock before it mixes.
 */
#include "AudioTestSupport.h"

#include "audio/core/MixJobTree.h"

#include <cmath>
#include <cstring>

namespace AudioTest {

void* CountingAllocator::Alloc(
    size_t size, const char* name, unsigned, unsigned alignment, unsigned)
{
    // Every call is counted, refused ones included.
    mAllocCalls++;
    int after = mRefuseAfter.load();
    // A countdown of 0 refuses this call and every later one, because it is never decremented past
    // zero. A matching name refuses whatever the countdown says, and a null name never matches.
    if (after == 0 || (!mRefuseName.empty() && name && mRefuseName == name)) {
        return nullptr;
    }
    // A negative countdown means never refuse and stays unchanged; a countdown of 2 lets two calls
    // through and then rests at 0.
    if (after > 0) {
        mRefuseAfter = after - 1;
    }
    // Alignment is raised to at least 16 and the size is rounded up to a multiple of it, as
    // aligned_alloc requires; size 20 with alignment 4 asks for 32 bytes at alignment 16.
    size_t align = alignment < 16 ? 16 : alignment;
    void* block = std::aligned_alloc(align, (size + align - 1) / align * align);
    // Only blocks that were really allocated count as live, so a test can expect mLive to return
    // to 0.
    if (block) {
        mLive++;
    }
    return block;
}

void CountingAllocator::Free(void* block, size_t)
{
    // Null frees are ignored, which keeps the live count balanced.
    if (block) {
        mLive--;
        std::free(block);
    }
}

namespace {

// Constructs T in the memory the system hands over, ignores the parameters and never fails.
template <class T> bool CreatePlain(PlugIn* memory, const Param*)
{
    PlugIn::Construct<T>(memory);
    return true;
}

template <class T> unsigned SizeOf(const PlugInConfig1*)
{
    return sizeof(T);
}

// Fields not set here stay zero from the value initialisation.
PlugInDescRunTime MakeDesc(const char* name, uint32_t id, uint8_t stage,
    unsigned (*size)(const PlugInConfig1*), bool (*create)(PlugIn*, const Param*),
    PreProcessFunction pre, ProcessFunction process)
{
    PlugInDescRunTime d {};
    d.mpName = name;
    d.mpGetSize = size;
    d.mpCreateInstance = create;
    d.mModule = {nullptr, pre, process};
    d.mId = id;
    d.mStage = stage;
    return d;
}

// Process hook that touches nothing and reports success.
int PassThrough(PlugIn*, Mixer*, bool)
{
    return 1;
}

// Holds one signal, set up at construction from the descriptor's signal table; the sender and
// receiver kinds both use it.
class SignalPlugIn : public PlugIn {
public:
    explicit SignalPlugIn(const PlugInSetup& setup)
        : PlugIn(setup)
    {
        InitSignals(mSignals);
    }
    Signal mSignals[1];
};

// The sender and receiver tables have one entry each and differ only in the second field.
const SignalDesc kOutputSignal[] = {{0, 0}};
const SignalDesc kInputSignal[] = {{0, 1}};

} // namespace

PlugInDescRunTime* SineSource::Desc()
{
    // A function-local static is built on the first call, so every caller, the registry included,
    // gets the same pointer.
    static PlugInDescRunTime desc
        = MakeDesc("Sine", FourCc("TSn0"), kStageSource, &SizeOf<SineSource>,
            &CreatePlain<SineSource>, &SineSource::PreProcess, &SineSource::Process);
    return &desc;
}

unsigned SineSource::PreProcess(PlugIn* self, Mixer*, bool, unsigned frames)
{
    // Stores the request for Process, which runs after PreProcess.
    static_cast<SineSource*>(self)->mWanted = frames;
    return 0;
}

int SineSource::Process(PlugIn* self, Mixer* mixer, bool)
{
    auto* sine = static_cast<SineSource*>(self);
    sine->mCalls++;
    // Takes the smaller of the request and the pass limit, then caps it by what remains when that
    // is finite; wanted 300, limit 256 and remaining 100 give 100.
    unsigned frames = sine->mWanted < sine->mPassLimit ? sine->mWanted : sine->mPassLimit;
    if (sine->mRemaining >= 0 && long(frames) > sine->mRemaining) {
        frames = unsigned(sine->mRemaining);
    }
    // Phase step per sample; 441 Hz at the engine's 22050 Hz makes one cycle 50 samples.
    double step = 2.0 * M_PI * sine->mFrequency / mixer->mMixerSampleRate;
    for (unsigned i = 0; i < frames; ++i) {
        float value = float(std::sin(sine->mPhase + step * i) * sine->mAmplitude) + sine->mOffset;
        for (unsigned c = 0; c < self->mOutputChannels; ++c) {
            mixer->mCurrent.Channel(c)[i] = value;
        }
    }
    // The phase carries over between passes, so the wave stays continuous across frames.
    sine->mPhase += step * frames;
    if (sine->mRemaining >= 0) {
        sine->mRemaining -= long(frames);
    }
    mixer->mFrames = frames;
    mixer->mChannels = self->mOutputChannels;
    mixer->mSampleRate = mixer->mMixerSampleRate;
    // Returns 0 only when frames were wanted and none were produced, which happens once a finite
    // source runs out.
    return frames > 0 || sine->mWanted == 0 ? 1 : 0;
}

PlugInDescRunTime* CaptureEffect::Desc()
{
    static PlugInDescRunTime desc = MakeDesc("Capture", FourCc("TCp0"), kStageEffect,
        &SizeOf<CaptureEffect>, &CreatePlain<CaptureEffect>, nullptr, &CaptureEffect::Process);
    return &desc;
}

std::vector<const Voice*>* CaptureEffect::spOrderLog = nullptr;

// Always copies a full frame of channel 0, whatever mixer->mFrames holds, and records the first
// flag once per call.
int CaptureEffect::Process(PlugIn* self, Mixer* mixer, bool first)
{
    if (spOrderLog) {
        spOrderLog->push_back(self->mpVoice);
    }
    auto* capture = static_cast<CaptureEffect*>(self);
    const float* channel = mixer->mCurrent.Channel(0);
    capture->mCaptured.insert(capture->mCaptured.end(), channel, channel + kFrameSamples);
    capture->mFirstFlags.push_back(first);
    return 1;
}

PlugInDescRunTime* SenderDesc()
{
    // The lambda runs once and adds the signal table, which the shared builder has no parameter
    // for.
    static PlugInDescRunTime desc = [] {
        PlugInDescRunTime d = MakeDesc("Sender", FourCc("TOu0"), kStageEffect,
            &SizeOf<SignalPlugIn>, &CreatePlain<SignalPlugIn>, nullptr, &PassThrough);
        d.mpSignalDescs = kOutputSignal;
        d.mSignalCount = 1;
        return d;
    }();
    return &desc;
}

PlugInDescRunTime* ReceiverDesc()
{
    static PlugInDescRunTime desc = [] {
        PlugInDescRunTime d = MakeDesc("Receiver", FourCc("TIn0"), kStageSubMix,
            &SizeOf<SignalPlugIn>, &CreatePlain<SignalPlugIn>, nullptr, &PassThrough);
        d.mpSignalDescs = kInputSignal;
        d.mSignalCount = 1;
        return d;
    }();
    return &desc;
}

PlugInDescRunTime* FakeDacDesc()
{
    // The output kind takes the size of a bare PlugIn, and its create hook constructs nothing.
    static PlugInDescRunTime desc = MakeDesc(
        "FakeDac", FourCc("Dac0"), kStageOutput, &SizeOf<PlugIn>,
        [](PlugIn*, const Param*) { return true; }, nullptr, &PassThrough);
    return &desc;
}

TestEngine::TestEngine(Qorv::Allocator::ICoreAllocator* allocator, int commandBufferSize)
{
    // If creation fails, mpSystem stays null, no mixer is made and the destructor does nothing.
    mpSystem = System::CreateInstance(allocator, commandBufferSize);
    if (!mpSystem) {
        return;
    }
    mpSystem->SetMixerSampleRate(22050.0f); // the game's rate
    PlugInRegistry* registry = mpSystem->CreatePlugInRegistry();
    for (PlugInDescRunTime* desc :
        {SineSource::Desc(), CaptureEffect::Desc(), SenderDesc(), ReceiverDesc(), FakeDacDesc()}) {
        registry->RegisterPlugInRunTime(desc, nullptr);
    }
    // The registry is complete before the mixer is allocated.
    mpMixer = Mixer::AllocMixers(mpSystem, 1);
}

TestEngine::~TestEngine()
{
    if (!mpSystem) {
        return;
    }
    if (mpMixer) {
        // The mixer came from the system, so it is freed before the system is released.
        Mixer::FreeMixers(mpSystem, mpMixer);
    }
    mpSystem->Release();
}

void TestEngine::MixFrame()
{
    System* system = mpSystem;
    // Commands run first, so the stage ordering below sees the voice set they leave behind.
    system->ExecuteCommandsLock();
    system->ExecuteCommands();
    // Stages are recomputed only when the voice set has changed; clearing the flag lets the next
    // frame skip this step.
    if (system->mbVoiceSetChanged) {
        system->SetVoiceProcessingStages();
        system->mbVoiceSetChanged = false;
    }
    MixerExecuteParams params {};
    params.mSystemTime = system->mSystemTime;
    params.mpVoices = system->mpActiveVoices;
    params.mMixerSampleRate = system->GetMixerSampleRate();
    params.mVoiceCount = uint16_t(system->mActiveVoiceCount);
    mpMixer->Execute(&params);
    // Each mix moves the system time on by one frame duration, while the lock is still held.
    system->mSystemTime += system->mFrameDuration;
    system->ExecuteCommandsUnlock();
}

Voice* TestEngine::MakeVoice(std::initializer_list<PlugInDescRunTime*> kinds, uint8_t channels)
{
    std::vector<PlugInConfig1> configs;
    for (PlugInDescRunTime* kind : kinds) {
        // Every kind gets the same channel count and no extra config pointer.
        configs.push_back({nullptr, kind, channels});
    }
    // The system lock is held while the voice is created.
    SystemLock lock(mpSystem);
    return Voice::CreateInstance(mpSystem, unsigned(configs.size()), configs.data());
}

} // namespace AudioTest
