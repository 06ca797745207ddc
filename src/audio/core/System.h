#pragma once
// Root of the audio mixing engine; at most one per process.
//
// Client threads never touch mixer state: every request that changes a
// voice, an attribute or a connection is written as a command into the
// current command buffer under the client lock. The output thread holds the
// command lock for its whole life and, at the start of every 256-sample
// frame, executes the queued commands (ExecuteCommands) and then mixes.

#include "audio/core/AudioTypes.h"
#include "audio/core/Command.h"
#include "audio/core/Timer.h"
#include "core/jobs/EntryPoint.h"
#include "core/thread/Futex.h"

#include <atomic>
#include <cstdint>

namespace Qorv::Jobs {
class JobScheduler;
}

namespace Qorv::Audio::Core {

class Voice;
class PlugIn;
class PlugInRegistry;
class DecoderRegistry;
class GenericFormatRegistry;

struct VoiceListNode {
    Voice* mpVoice;
    uint32_t mBlockSize;
};

// An intrusive list of voices in one state, linked through the voices.
struct VoiceList {
    Voice* mpHead = nullptr;
    Voice* mpTail = nullptr;
    void PushFront(Voice* voice);
    void PushBack(Voice* voice);
    void Remove(Voice* voice);
    bool Contains(const Voice* voice) const;
};

// A per-system object hung in the system's object registry.
struct SystemObjectSlot {
    uint32_t mId;
    void* mpObject;
    void (*mpRelease)(class System* system, void* object, uint32_t id);
};

class System {
public:
    struct JobTemplate {
        Jobs::EntryPoint mEntryPoint;
        bool mbUse = false;
    };

    struct CreateParameters {
        CreateParameters();
        // Picks the mixer rate among the hardware's supported rates.
        void SetMixerSampleRate(float rate);
        // Bits 1 pre-mix, 2 post-mix, 4 mix.
        void SetJobScheduler(unsigned mask, Jobs::JobScheduler* scheduler);

        ICoreAllocator* mpAllocator = nullptr;
        uint32_t mReserved0 = 0;
        float mMixerSampleRate;
        int32_t mCommandBufferSize = 0x20000;
        bool mbSkipHalInit = false;
        int32_t mMixers = 1;
        int32_t mMinimumJobRun = 1;
        int32_t mOutputThreadProcessor;
        int32_t mOutputThreadPriority = 16;
        uint32_t mOutputThreadStack = 0x8000;
        Jobs::JobScheduler* mpPreMixScheduler = nullptr;
        Jobs::JobScheduler* mpPostMixScheduler = nullptr;
        Jobs::JobScheduler* mpMixScheduler = nullptr;
        JobTemplate mJobTemplates[3];
        uint32_t mMixerBufferCount = 64;
        int32_t mInitialVoiceCapacity = 32;
        bool mbMultiJobMixing = false;
        bool mbJobDrivenOutput = false;
        bool mbOutputWatchdogThread = true;
        float mMaxOutputLatency;
        float mTargetOutputLatency;
        uint32_t mReserved1 = 0;
    };

    using LockHook = void (*)();
    using TryLockHook = int (*)();

    static System* CreateInstance(CreateParameters* parameters);
    // Default parameters with that allocator and buffer size; no hardware-layer init.
    static System* CreateInstance(ICoreAllocator* allocator, int commandBufferSize);
    static System* GetInstance() { return spInstance; }
    // Shuts the engine down and frees the system.
    void Release();

    // The client lock (recursive); every client call runs between these.
    void Lock();
    void Unlock();
    // The command lock, held by the output thread while it runs.
    void ExecuteCommandsLock();
    void ExecuteCommandsUnlock();
    // Routes the client lock to the process-wide lock.
    void VectorToGlobalLock();

    // Room for one command of `size` bytes, with the client lock held. Null
    // when the command is dropped (the frame's memory ran out).
    void* GetCommandSlot(unsigned size);
    // Runs the queued commands and the frame's housekeeping, with the command
    // lock held, on the mixing side.
    void ExecuteCommands();
    // Runs the queued commands alone, with the command lock held: between
    // frames, when no frame is mixed and no time passes.
    void ExecutePostedCommands();
    unsigned GetCommandTimeStamp() const;
    bool IsCommandComplete(unsigned stamp) const { return stamp < GetCommandTimeStamp(); }
    // Queues `realHandler` to run after the frame's ordinary commands.
    bool PostDeferredCommand(CommandHandler realHandler, void* argument);

    // Ignored once a voice exists.
    void SetMixerSampleRate(float rate);
    float GetMixerSampleRate() const { return mParameters.mMixerSampleRate; }

    PlugInRegistry* CreatePlugInRegistry();
    PlugInRegistry* GetPlugInRegistry() { return CreatePlugInRegistry(); }
    // Created on first use; null without memory.
    DecoderRegistry* GetDecoderRegistry();
    void RegisterStandardRunTime();
    void SetMasteringSubMix(PlugIn* subMix) { mpMasteringSubMix = subMix; }
    PlugIn* GetMasteringSubMix() const { return mpMasteringSubMix; }
    void InitHalInternal();

    // Per-system objects: null / false when the 16 slots are full.
    void* GetSharedObject(uint32_t id) const;
    bool AddSharedObject(uint32_t id, void* object, void (*release)(System*, void*, uint32_t));

    static void* New2Alloc(
        const char* name, size_t size, unsigned alignment, ICoreAllocator* allocator);
    static void New2Free(void* block, ICoreAllocator* allocator);
    void* Alloc(const char* name, size_t size, unsigned alignment)
    {
        return New2Alloc(name, size, alignment, mpAllocator);
    }
    void Free(void* block) { New2Free(block, mpAllocator); }

    // Prints an engine warning when printed warnings are on.
    void PrintWarning(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Voice graph: rebuilds the processing order; answers the stage count.
    unsigned SetVoiceProcessingStages();
    void InitVoiceGraphSortInfo();
    void BreakCycles(Voice* voice);
    void AssignGeneration();
    void UpdatePausingVoices();
    void UpdateUnpausingVoices();
    void ExpelEndingVoices();

    static unsigned DeferredCommandHandler(Command* record);
    static unsigned ReleaseHandler(Command* record);

    // ---- state (mixing side unless noted) ----
    CreateParameters mParameters;
    ICoreAllocator* mpAllocator = nullptr;
    PlugInRegistry* mpPlugInRegistry = nullptr;
    DecoderRegistry* mpDecoderRegistry = nullptr;
    PlugIn* mpOutput = nullptr;
    // 2 no output, 0 output exists, 1 output releasing.
    std::atomic<int32_t> mOutputState {2};
    LockHook mpLockHook = nullptr;
    LockHook mpUnlockHook = nullptr;
    TryLockHook mpTryLockHook = nullptr;
    Thread::Futex mCommandLock {256};
    Thread::Futex mClientLock {256};

    CommandBuffer* mpFirstBuffer = nullptr;
    CommandBuffer* mpCurrentBuffer = nullptr;
    CommandBuffer mFallbackBuffer {};
    alignas(8) uint8_t mFallbackData[512] {};
    bool mbBufferWarningGiven = false;

    DeferredCommand* mpDeferredHead = nullptr;
    DeferredCommand* mpDeferredTail = nullptr;
    uint32_t mDeferredCount = 0;

    VoiceListNode* mpActiveVoices = nullptr;
    uint32_t mActiveVoiceCount = 0;
    uint32_t mActiveVoiceCapacity = 0;
    uint32_t mActiveVoiceHighWater = 0;
    bool mbVoiceSetChanged = false;
    VoiceList mEndingVoices, mExpelledVoices, mPausingVoices, mPausedVoices, mUnpausingVoices;

    // Processing order of the last rebuild.
    Voice* mpOrderHead = nullptr;
    Voice* mpOrderTail = nullptr;
    Voice* mpRootHead = nullptr;
    int32_t mHighestLeafGeneration = 0;

    PlugIn* mpMasteringSubMix = nullptr;
    TimerManager mTimerManager;
    SystemObjectSlot* mpObjectIdRegistry = nullptr;
    float mFrameDuration = 0.0f;
    float mSystemFrameDuration = 0.0f;
    double mSystemTime = 0.0;
    float mCpuBudgetPercent = 100.0f;
    uint64_t mCpuTicksPerSecond = 1;
    uint32_t mLargestCommandBytes = 0;
    std::atomic<uint32_t> mCommandTimeStamp {1};
    bool mbPrintWarnings = false;
    bool mbHalInitialised = false;

    static constexpr int kObjectSlots = 16;

private:
    System() = default;
    ~System() = default;
    bool Init(CreateParameters* parameters);
    void FreeParts();
    CommandBuffer* AllocCommandBuffer(uint32_t capacity);
    void FreeCommandBuffers(CommandBuffer* buffer);
    void ExecuteCommandBuffers();
    void RunDeferredCommands();
    void ReleaseRegistries();
    void LinkOrderTail(Voice* voice);
    void UnlinkOrder(Voice* voice);

    static System* spInstance;
};

// Runs the client lock for a scope.
class SystemLock {
public:
    explicit SystemLock(System* system)
        : mpSystem(system)
    {
        mpSystem->Lock();
    }
    ~SystemLock() { mpSystem->Unlock(); }
    SystemLock(const SystemLock&) = delete;
    SystemLock& operator=(const SystemLock&) = delete;

private:
    System* mpSystem;
};

// Writes a command record of type T (plus `extra` bytes after it) into the
// current buffer; null when the command is dropped.
template <class T> T* PostCommand(System* system, unsigned extra = 0)
{
    void* slot = system->GetCommandSlot(CommandSize(unsigned(sizeof(T)) + extra));
    return slot ? new (slot) T {} : nullptr;
}

} // namespace Qorv::Audio::Core
