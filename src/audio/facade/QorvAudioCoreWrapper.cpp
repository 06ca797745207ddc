/*
 * Wraps the audio engine in a static facade. Init creates a job scheduler and the engine system,
 * builds a master voice of a sub-mix feeding the DAC, registers plug-ins, formats and decoders,
 * and starts the DAC. CreateVoice builds a four-plug-in chain whose last plug-in feeds the master
 * sub-mix, and Play, IsPlaying, Stop and SetVolume reach plug-ins by index under the system lock.
 * Under kFacadeReleasesVoices each play records its voice in a growable array: Update releases
 * voices the engine has expelled, and Shutdown releases each recorded voice once. Shutdown then
 * tears down in reverse and clears the system pointer, so a later Init is not skipped.
 */
#include "audio/facade/QorvAudioCoreWrapper.h"

#include "audio/core/Dac.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/core/decoders/DecoderRegistry.h"
#include "audio/core/genericplayer/AiffFormat.h"
#include "audio/core/plugins/Gain.h"
#include "audio/core/plugins/Send.h"
#include "audio/core/plugins/ShapePlugIns.h"
#include "audio/core/sndplayer/SndPlayer1.h"
#include "core/jobs/JobScheduler.h"
#include "core/jobs/JobsAllocator.h"
#include "core/thread/ThreadTime.h"
#include "core/trace/TracePoint.h"

#include <cstring>
#include <new>

namespace Qorv::Audio {

using namespace Core;

Allocator::ICoreAllocator* QorvAudioCoreWrapper::mAllocator = nullptr;
int QorvAudioCoreWrapper::mVoiceManagementStrategy = 0;
QorvAudioCoreWrapper::VoiceArray* QorvAudioCoreWrapper::mActiveVoices = nullptr;
Jobs::JobScheduler* QorvAudioCoreWrapper::mJobScheduler = nullptr;
System* QorvAudioCoreWrapper::mQorvAudioCoreSystem = nullptr;
Voice* QorvAudioCoreWrapper::mMasterVoice = nullptr;
Dac* QorvAudioCoreWrapper::mDac = nullptr;
unsigned QorvAudioCoreWrapper::mStartTimeStamp = 0;
bool QorvAudioCoreWrapper::mInitialized = false;
bool QorvAudioCoreWrapper::mPaused = false;

namespace {

void SleepOneMillisecond()
{
    Thread::ThreadSleep({0, 1000000});
}

// Platform start-up, pause, resume and shut-down hooks: nothing to do on this host.
void PlatformHook() { }

} // namespace

// The job allocator is set only when none is set yet. The scheduler is built by placement new, so
// FreeParts must run its destructor before freeing it. If allocation fails, mJobScheduler stays
// null and Init carries on.
void QorvAudioCoreWrapper::SetupJobScheduler()
{
    if (!Jobs::GetAllocatorPtr()) {
        Jobs::SetAllocatorPtr(mAllocator);
    }
    void* memory = mAllocator->Alloc(
        sizeof(Jobs::JobScheduler), "Audio::QorvAudioCoreWrapper::mJobScheduler", 0, 8, 0);
    if (!memory) {
        return;
    }
    mJobScheduler = new (memory) Jobs::JobScheduler();
    Jobs::JobScheduler::Parameters parameters;
    parameters.SetCallingThreadMayRunJobsImmediate(true);
    mJobScheduler->Initialize(parameters);
    mJobScheduler->SetProfilingEnabled(false);
}

void QorvAudioCoreWrapper::Init(
    Allocator::ICoreAllocator* allocator, int strategy, void*, int mutexStrategy)
{
    // A second Init while a system exists does nothing, whatever allocator or strategy it passes.
    if (mQorvAudioCoreSystem) {
        return;
    }
    PlatformHook();
    mAllocator = allocator;
    mVoiceManagementStrategy = strategy;
    // If this allocation fails, mActiveVoices stays null: Append then fails, Update returns and no
    // voices are tracked.
    if (strategy == kFacadeReleasesVoices) {
        void* memory = allocator->Alloc(
            sizeof(VoiceArray), "Audio::QorvAudioCoreWrapper::mActiveVoices", 0, 8, 0);
        mActiveVoices
            = memory ? new (memory) VoiceArray {nullptr, nullptr, nullptr, allocator} : nullptr;
    }
    SetupJobScheduler();
    mQorvAudioCoreSystem = System::CreateInstance(mAllocator, 0x20000);
    System* system = mQorvAudioCoreSystem;
    if (!system) {
        QORV_TRACE_ERROR("Audio", "the audio engine could not be created");
        // Only the array and scheduler are freed. The system pointer stays null and mInitialized
        // stays false, so Init may be called again.
        FreeParts();
        return;
    }
    if (mutexStrategy == kGlobalLock) {
        system->VectorToGlobalLock();
    }
    {
        SystemLock lock(system);
        system->SetMixerSampleRate(22050.0f);
        system->mParameters.SetJobScheduler(4, mJobScheduler);
        system->RegisterStandardRunTime();
        PlugInRegistry* registry = system->GetPlugInRegistry();
        registry->RegisterPlugInRunTime(GainFader::GetPlugInDescRunTime(), nullptr);
        PlugInDescRunTime* subMix = registry->GetPlugInHandle(FourCc("Sub0"));
        PlugInDescRunTime* dac = registry->GetPlugInHandle(FourCc("Dac0"));
        registry->RegisterPlugInRunTime(Pause::GetPlugInDescRunTime(), nullptr);
        // The order fixes indices: plug-in 1 is the DAC, which the cast below relies on and which
        // StartDac and PauseSystem reach through mDac.
        PlugInConfig1 configs[2] = {{nullptr, subMix, 2}, {nullptr, dac, 0}};
        mMasterVoice = Voice::CreateInstance(system, 2, configs);
        if (mMasterVoice) {
            system->SetMasteringSubMix(mMasterVoice->GetPlugIn(0));
            mDac = static_cast<Dac*>(mMasterVoice->GetPlugIn(1));
        }
        if (GenericFormatRegistry* formats = GenericFormatRegistry::GetInstance(system)) {
            formats->RegisterFormat(&AiffFormat::sGenericFormatDesc);
        }
        if (DecoderRegistry* decoders = system->GetDecoderRegistry()) {
            decoders->RegisterAllDecoders();
        }
    }
    // Called after the scope above closes, because it takes the system lock itself.
    StartDac();
    mInitialized = true;
}

void QorvAudioCoreWrapper::StartDac()
{
    if (!mDac) {
        return;
    }
    SystemLock lock(mQorvAudioCoreSystem);
    Param params[1];
    InitEventParams(mQorvAudioCoreSystem, mDac->mpDesc, Dac::kEventStart, params);
    mDac->Event1(Dac::kEventStart, params);
    // PauseSystem waits for the command with this time stamp to complete before stopping the DAC.
    mStartTimeStamp = mQorvAudioCoreSystem->GetCommandTimeStamp();
}

Voice* QorvAudioCoreWrapper::CreateVoice()
{
    System* system = mQorvAudioCoreSystem;
    if (!system) {
        return nullptr;
    }
    SystemLock lock(system);
    PlugInRegistry* registry = system->GetPlugInRegistry();
    // Index 0 is the player that receives the Play, IsPlaying and Stop events; index 3 takes the
    // volume attribute and feeds the master sub-mix. Without a mastering sub-mix the voice is
    // returned unconnected.
    PlugInConfig1 configs[4] = {{nullptr, registry->GetPlugInHandle(FourCc("SnP1")), 2},
        {nullptr, registry->GetPlugInHandle(FourCc("Rch0")), 2},
        {nullptr, registry->GetPlugInHandle(FourCc("Pau0")), 2},
        {nullptr, registry->GetPlugInHandle(FourCc("Sen0")), 2}};
    Voice* voice = Voice::CreateInstance(system, 4, configs);
    if (voice && system->GetMasteringSubMix()) {
        voice->GetPlugIn(3)->GetSignal(0)->Connect(system->GetMasteringSubMix()->GetSignal(0));
    }
    return voice;
}

// Grows by doubling from 1 (1, 2, 4, 8, ...), copies, then frees the old block. If growth fails,
// the voice goes unrecorded and the array is unchanged.
bool QorvAudioCoreWrapper::Append(Voice* voice)
{
    VoiceArray* a = mActiveVoices;
    if (!a) {
        return false;
    }
    if (a->mpEnd == a->mpCapacity) {
        size_t count = size_t(a->mpEnd - a->mpBegin);
        size_t capacity = count ? count * 2 : 1;
        auto** grown = static_cast<Voice**>(a->mpAllocator->Alloc(
            capacity * sizeof(Voice*), "Audio::QorvAudioCoreWrapper::mActiveVoices", 0, 8, 0));
        if (!grown) {
            return false;
        }
        if (count) {
            std::memcpy(grown, a->mpBegin, count * sizeof(Voice*));
        }
        if (a->mpBegin) {
            a->mpAllocator->Free(a->mpBegin, 0);
        }
        a->mpBegin = grown;
        a->mpEnd = grown + count;
        a->mpCapacity = grown + capacity;
    }
    *a->mpEnd++ = voice;
    return true;
}

// Compacts in place, keeps order and drops every entry equal to voice; capacity stays. Passing
// nullptr clears the slots Update has emptied.
void QorvAudioCoreWrapper::RemoveAll(Voice* voice)
{
    VoiceArray* a = mActiveVoices;
    if (!a) {
        return;
    }
    Voice** out = a->mpBegin;
    for (Voice** v = a->mpBegin; v != a->mpEnd; ++v) {
        if (*v != voice) {
            *out++ = *v;
        }
    }
    a->mpEnd = out;
}

bool QorvAudioCoreWrapper::IsActiveVoice(const Voice* voice)
{
    if (!mActiveVoices) {
        return false;
    }
    for (Voice** v = mActiveVoices->mpBegin; v != mActiveVoices->mpEnd; ++v) {
        if (*v == voice) {
            return true;
        }
    }
    return false;
}

// Returns the request handle the player writes into its parameters, or 0.0f for a null voice or
// sound. A voice is appended on every play, so it can appear more than once.
float QorvAudioCoreWrapper::Play(Voice* voice, SoundData* sound)
{
    if (!voice || !sound) {
        return 0.0f;
    }
    System* system = mQorvAudioCoreSystem;
    SystemLock lock(system);
    PlugIn* player = voice->GetPlugIn(0);
    Param params[10];
    InitEventParams(system, player->mpDesc, SndPlayer1::kEventPlay, params);
    params[SndPlayer1::kPlayImage].SetPointer(sound->mpData);
    // The size bounds every read of the image, so a damaged file cannot be overrun.
    params[SndPlayer1::kPlayImageSize].SetUint(sound->mSize);
    params[SndPlayer1::kPlayEndVoice].SetInt(
        mVoiceManagementStrategy == kFacadeReleasesVoices ? 1 : 0);
    player->Event1(SndPlayer1::kEventPlay, params);
    float handle = params[SndPlayer1::kPlayHandle].GetFloat();
    if (mVoiceManagementStrategy == kFacadeReleasesVoices) {
        Append(voice);
    }
    return handle;
}

bool QorvAudioCoreWrapper::IsPlaying(Voice* voice, float handle)
{
    if (!voice) {
        return false;
    }
    System* system = mQorvAudioCoreSystem;
    SystemLock lock(system);
    PlugIn* player = voice->GetPlugIn(0);
    Param params[2];
    InitEventParams(system, player->mpDesc, SndPlayer1::kEventIsRequestDone, params);
    params[0].SetFloat(handle);
    player->Event1(SndPlayer1::kEventIsRequestDone, params);
    // The player reports whether the request is done, and IsPlaying is the negation.
    return !params[1].GetBool();
}

void QorvAudioCoreWrapper::Stop(Voice* voice)
{
    if (!voice) {
        return;
    }
    {
        SystemLock lock(mQorvAudioCoreSystem);
        voice->GetPlugIn(0)->Event1(SndPlayer1::kEventStop, nullptr);
    }
    // Runs outside the scope above because ReleaseVoice takes the lock itself.
    if (mVoiceManagementStrategy == kFacadeReleasesVoices) {
        ReleaseVoice(voice);
    }
}

void QorvAudioCoreWrapper::ReleaseVoice(Voice* voice)
{
    if (!voice) {
        return;
    }
    SystemLock lock(mQorvAudioCoreSystem);
    voice->Release();
    // After Release the pointer serves only as the key to remove; it is not dereferenced.
    if (mVoiceManagementStrategy == kFacadeReleasesVoices) {
        RemoveAll(voice);
    }
}

void QorvAudioCoreWrapper::SetVolume(Voice* voice, float volume)
{
    if (!voice) {
        return;
    }
    SystemLock lock(mQorvAudioCoreSystem);
    voice->GetPlugIn(3)->SetAttributeFloat(0, volume);
}

// Each expelled voice is released once. Every entry holding that pointer, from this one on, is set
// to null, so the *v check skips duplicates and none is released twice. The nulls are compacted
// away at the end, and the lock is taken per expelled voice.
void QorvAudioCoreWrapper::Update()
{
    if (mVoiceManagementStrategy != kFacadeReleasesVoices || !mActiveVoices) {
        return;
    }
    VoiceArray* a = mActiveVoices;
    for (Voice** v = a->mpBegin; v != a->mpEnd; ++v) {
        if (*v && (*v)->GetState() == Voice::kStateExpelled) {
            SystemLock lock(mQorvAudioCoreSystem);
            Voice* finished = *v;
            finished->Release();
            // Every entry of the released voice goes.
            for (Voice** w = v; w != a->mpEnd; ++w) {
                *w = *w == finished ? nullptr : *w;
            }
        }
    }
    RemoveAll(nullptr);
}

// Does nothing before Init, when already paused, or without a DAC.
void QorvAudioCoreWrapper::PauseSystem()
{
    if (!mInitialized || mPaused || !mDac) {
        return;
    }
    // Both waits are bounded: a stalled output must not hang the application.
    unsigned waited = 0;
    while (!mQorvAudioCoreSystem->IsCommandComplete(mStartTimeStamp)
        && waited < kPauseWaitMilliseconds) {
        SleepOneMillisecond();
        ++waited;
    }
    // The DAC stop gets whatever time the first wait left. Example: a 500 ms limit after 120 ms of
    // waiting leaves 380; after a full wait it gets 0 and the trace fires. The pause goes ahead
    // either way.
    if (!mDac->Stop(kPauseWaitMilliseconds
            - (waited < kPauseWaitMilliseconds ? waited : kPauseWaitMilliseconds))
        || waited >= kPauseWaitMilliseconds) {
        QORV_TRACE("Audio", 100, "the audio output did not stop within %u ms; pausing without it",
            kPauseWaitMilliseconds);
    }
    {
        SystemLock lock(mQorvAudioCoreSystem);
        Dac::SuspendSubmitThread();
    }
    mPaused = true;
    PlatformHook();
}

void QorvAudioCoreWrapper::ResumeSystem()
{
    if (!mInitialized || !mPaused) {
        return;
    }
    PlatformHook();
    {
        SystemLock lock(mQorvAudioCoreSystem);
        Dac::ResumeSubmitThread();
    }
    // Restarting the DAC also renews mStartTimeStamp for the next pause's wait.
    StartDac();
    mPaused = false;
}

void QorvAudioCoreWrapper::FreeVoiceArray()
{
    if (mActiveVoices) {
        if (mActiveVoices->mpBegin) {
            // The element block goes back to the array's own allocator and the array itself to
            // mAllocator; Init handed both the same allocator.
            mActiveVoices->mpAllocator->Free(mActiveVoices->mpBegin, 0);
        }
        mAllocator->Free(mActiveVoices, 0);
        mActiveVoices = nullptr;
    }
}

void QorvAudioCoreWrapper::FreeParts()
{
    FreeVoiceArray();
    if (mJobScheduler) {
        mJobScheduler->~JobScheduler();
        mAllocator->Free(mJobScheduler, 0);
        mJobScheduler = nullptr;
    }
    // The job allocator pointer is cleared even when it was set before Init.
    Jobs::SetAllocatorPtr(nullptr);
}

// An entry is released only when no earlier entry holds the same pointer, so a voice that was
// played several times is released once.
void QorvAudioCoreWrapper::ShutdownActiveVoices()
{
    VoiceArray* a = mActiveVoices;
    if (!a) {
        return;
    }
    {
        SystemLock lock(mQorvAudioCoreSystem);
        for (Voice** v = a->mpBegin; v != a->mpEnd; ++v) {
            bool seen = false;
            for (Voice** w = a->mpBegin; w != v; ++w) {
                seen = seen || *w == *v;
            }
            if (!seen) {
                (*v)->Release();
            }
        }
    }
    FreeVoiceArray();
}

// The submit thread is resumed whether or not the system was paused. The scheduler is freed only
// after the system that was given it is released.
void QorvAudioCoreWrapper::Shutdown()
{
    if (!mQorvAudioCoreSystem) {
        return;
    }
    if (mVoiceManagementStrategy == kFacadeReleasesVoices) {
        ShutdownActiveVoices();
    }
    {
        SystemLock lock(mQorvAudioCoreSystem);
        Dac::ResumeSubmitThread();
        if (mMasterVoice) {
            mMasterVoice->Release();
        }
    }
    mQorvAudioCoreSystem->Release();
    mQorvAudioCoreSystem = nullptr;
    FreeParts();
    mMasterVoice = nullptr;
    mDac = nullptr;
    PlatformHook();
    mInitialized = false;
    mPaused = false;
}

} // namespace Qorv::Audio
