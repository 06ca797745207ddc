#pragma once
// The static interface through which the game uses the audio engine: a
// 22050 Hz mixer feeding a master voice [SubMix, Dac]; one voice [SndPlayer1,
// Rechannel, Pause, Send] per sound played from an in-memory sound asset;
// volume per voice; pause and resume of the whole engine with the
// application. Every engine access takes the engine's client lock.

#include "core/allocator/ICoreAllocator.h"

#include <cstdint>

namespace Qorv::Jobs {
class JobScheduler;
}

namespace Qorv::Audio {

namespace Core {
class System;
class Voice;
class Dac;
} // namespace Core

// A complete ".snr" file image in memory; the caller keeps it alive while
// it plays.
struct SoundData {
    const uint8_t* mpData = nullptr;
    uint32_t mSize = 0;
};

class QorvAudioCoreWrapper {
public:
    enum VoiceManagementStrategy : int {
        kFacadeReleasesVoices = 0, // finished voices are released by Update
        kCallerReleasesVoices = 1,
    };
    enum MutexStrategy : int {
        kOwnLock = 0,
        kGlobalLock = 1, // the engine's client lock is the process-wide lock
    };

    static void Init(Allocator::ICoreAllocator* allocator, int strategy, void* platformContext,
        int mutexStrategy);
    static void Shutdown();
    // A voice connected to the master submix, playing nothing yet.
    static Core::Voice* CreateVoice();
    // Starts the sound; answers the request handle (1 to 4194304).
    static float Play(Core::Voice* voice, SoundData* sound);
    // Stops the voice; with strategy 0 also releases it.
    static void Stop(Core::Voice* voice);
    static void ReleaseVoice(Core::Voice* voice);
    static bool IsPlaying(Core::Voice* voice, float handle);
    // The voice's Send gain, from the next frame on.
    static void SetVolume(Core::Voice* voice, float volume);
    // With strategy 0 releases the finished voices; once per game frame.
    static void Update();
    // Stops the output (waiting, at most a few seconds, until it has).
    static void PauseSystem();
    static void ResumeSystem();

    static void SetupJobScheduler();
    static void StartDac();
    static void ShutdownActiveVoices();
    // Whether `voice` is in the facade's list of voices it plays (strategy 0).
    static bool IsActiveVoice(const Core::Voice* voice);

    // How long PauseSystem waits for the output to stop.
    static constexpr unsigned kPauseWaitMilliseconds = 3000;

    // A growable array of voice pointers (strategy 0).
    struct VoiceArray {
        Core::Voice** mpBegin;
        Core::Voice** mpEnd;
        Core::Voice** mpCapacity;
        Allocator::ICoreAllocator* mpAllocator;
    };

    static Allocator::ICoreAllocator* mAllocator;
    static int mVoiceManagementStrategy;
    static VoiceArray* mActiveVoices;
    static Jobs::JobScheduler* mJobScheduler;
    static Core::System* mQorvAudioCoreSystem;
    static Core::Voice* mMasterVoice;
    static Core::Dac* mDac;
    static unsigned mStartTimeStamp;
    static bool mInitialized;
    static bool mPaused;

private:
    static bool Append(Core::Voice* voice);
    static void FreeVoiceArray();
    // Frees the voice list and the job scheduler.
    static void FreeParts();
    static void RemoveAll(Core::Voice* voice);
};

} // namespace Qorv::Audio
