// Registries of the system and its release.

#include "audio/core/CpuCounters.h"
#include "audio/core/Dac.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/core/decoders/DecoderRegistry.h"
#include "audio/lock/GlobalLock.h"
#include "core/thread/ThreadTime.h"

#include <new>

namespace Qorv::Audio::Core {

namespace {

void SleepOneMillisecond()
{
    Thread::ThreadSleep({0, 1000000});
}

void GlobalLockShim()
{
    GlobalLock::Lock();
}

void GlobalUnlockShim()
{
    GlobalLock::Unlock();
}

int GlobalTryLockShim()
{
    return 0;
}

} // namespace

void System::VectorToGlobalLock()
{
    // All three hooks are switched together, so Lock and Unlock both go to the process-wide lock.
    mpLockHook = &GlobalLockShim;
    mpUnlockHook = &GlobalUnlockShim;
    mpTryLockHook = &GlobalTryLockShim;
}

// Creates the registry lazily under the client lock. On allocation failure it returns null, and
// the next call tries again.
PlugInRegistry* System::CreatePlugInRegistry()
{
    SystemLock lock(this);
    if (!mpPlugInRegistry) {
        void* memory = Alloc("Qorv::Audio::Core::PlugInRegistry", sizeof(PlugInRegistry), 16);
        mpPlugInRegistry = memory ? new (memory) PlugInRegistry() : nullptr;
    }
    return mpPlugInRegistry;
}

DecoderRegistry* System::GetDecoderRegistry()
{
    SystemLock lock(this);
    if (!mpDecoderRegistry) {
        void* memory = Alloc("Qorv::Audio::Core::DecoderRegistry", sizeof(DecoderRegistry), 16);
        // Unlike the plug-in registry, the decoder registry is constructed with a pointer to this
        // system.
        mpDecoderRegistry = memory ? new (memory) DecoderRegistry(this) : nullptr;
    }
    return mpDecoderRegistry;
}

void System::RegisterStandardRunTime()
{
    // The client lock is recursive, so the nested SystemLock inside each getter does not deadlock.
    SystemLock lock(this);
    if (PlugInRegistry* registry = CreatePlugInRegistry()) {
        registry->RegisterStandardRunTimePlugIns();
    }
    if (DecoderRegistry* decoders = GetDecoderRegistry()) {
        decoders->RegisterDecoder(DecoderRegistry::GetXas1Desc());
    }
}

// Runs as a deferred command on the mixing side. Index 0 and each list head are read afresh on
// every pass, so the loops rely on ReleaseImmediate removing the voice from the array or list it
// is in.
unsigned System::ReleaseHandler(Command* record)
{
    System* system = reinterpret_cast<DeferredCommand*>(record)->mpSystem;
    while (system->mActiveVoiceCount > 0) {
        system->mpActiveVoices[0].mpVoice->ReleaseImmediate(true);
    }
    for (VoiceList* list : {&system->mEndingVoices, &system->mExpelledVoices,
             &system->mPausingVoices, &system->mPausedVoices, &system->mUnpausingVoices}) {
        while (Voice* voice = list->mpHead) {
            voice->ReleaseImmediate(true);
        }
    }
    return CommandSizeOf<DeferredCommand>();
}

// Empties the plug-in registry before freeing it and destroys the decoder registry before freeing
// it. Each shared object then gets its release callback, and the scan stops at the first empty
// slot.
void System::ReleaseRegistries()
{
    if (mpPlugInRegistry) {
        mpPlugInRegistry->Clear();
        Free(mpPlugInRegistry);
        mpPlugInRegistry = nullptr;
    }
    if (mpDecoderRegistry) {
        mpDecoderRegistry->~DecoderRegistry();
        Free(mpDecoderRegistry);
        mpDecoderRegistry = nullptr;
    }
    for (int i = 0; i < kObjectSlots && mpObjectIdRegistry[i].mpObject; ++i) {
        SystemObjectSlot slot = mpObjectIdRegistry[i];
        if (slot.mpRelease) {
            slot.mpRelease(this, slot.mpObject, slot.mId);
        }
    }
}

// Teardown order: post the voice release, wait for the output to be gone, wait for the DAC
// release, drain every queued command, then free the registries, timers, buffers and finally the
// system's own memory.
void System::Release()
{
    // A frame that is dropping commands would lose the release: post it again
    // once commands are accepted.
    for (;;) {
        Lock();
        // Checking for the fallback again after posting catches a post that itself fell back,
        // because a record in the fallback buffer never runs.
        bool posted = mpCurrentBuffer != &mFallbackBuffer
            && PostDeferredCommand(&System::ReleaseHandler, this)
            && mpCurrentBuffer != &mFallbackBuffer;
        Unlock();
        if (posted) {
            break;
        }
        // State 2 means there is no output to run frames, so this thread runs one itself to empty
        // the buffers.
        if (mOutputState.load() == 2) {
            ExecuteCommandsLock();
            ExecuteCommands();
            ExecuteCommandsUnlock();
        } else {
            SleepOneMillisecond();
        }
    }
    while (mOutputState.load() != 2) {
        SleepOneMillisecond();
    }
    Dac::WaitForDacReleaseCompleted(this);

    ExecuteCommandsLock();
    // Keeps running frames until the first buffer is empty and no overflow buffer is current.
    while (mpFirstBuffer->mUsed > 0 || mpCurrentBuffer != mpFirstBuffer) {
        ExecuteCommands();
        if (mpFirstBuffer->mUsed > 0) {
            SleepOneMillisecond();
        }
    }
    ExecuteCommandsUnlock();

    Lock();
    ReleaseRegistries();
    Free(mpObjectIdRegistry);
    mpObjectIdRegistry = nullptr;
    mTimerManager.Release();
    Unlock();

    FreeCommandBuffers(mpFirstBuffer);
    mpFirstBuffer = mpCurrentBuffer = nullptr;
    Free(mpActiveVoices);
    mpActiveVoices = nullptr;
    CpuCounterManager::Reset();
    spInstance = nullptr;
    // The allocator is copied out before the destructor runs, because freeing the object's memory
    // still needs it.
    ICoreAllocator* allocator = mpAllocator;
    this->~System();
    New2Free(this, allocator);
}

} // namespace Qorv::Audio::Core
