/*
 * Creates, initialises and configures the single audio mixing engine instance. CreateParameters
 * takes its defaults from the output capabilities and can re-choose the mixer rate. CreateInstance
 * allocates the System through the caller's allocator, publishes it in spInstance and runs Init.
 * Init builds the active-voice array, the first command buffer, the timer manager and a 16-slot
 * shared-object registry. If Init fails, FreeParts releases those parts, the memory is returned
 * and spInstance is left null. The rest covers lock routing, warnings, the run-time rate setter
 * and shared-object lookup.
 */
#include "audio/core/System.h"

#include "audio/core/CpuCounters.h"
#include "audio/core/FaultMonitor.h"
#include "audio/core/OutputCapabilities.h"
#include "audio/core/Voice.h"
#include "core/thread/ThreadId.h"
#include "core/trace/TracePoint.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace Qorv::Audio::Core {

System* System::spInstance = nullptr;

System::CreateParameters::CreateParameters()
{
    // The default mixer rate is the lowest supported rate, found by a minimum scan over all listed
    // rates.
    const OutputCapabilities& caps = OutputCapabilities::Get();
    mMixerSampleRate = caps.mRates[0];
    for (int i = 1; i < caps.mRateCount; ++i) {
        mMixerSampleRate = caps.mRates[i] < mMixerSampleRate ? caps.mRates[i] : mMixerSampleRate;
    }
    // The output thread defaults to the last processor index, for example 7 on an 8-processor
    // machine.
    mOutputThreadProcessor = Thread::GetProcessorCount() - 1;
    // Target latency is 2048 samples expressed in seconds. At 48000 Hz that is about 0.0427 s,
    // which makes the maximum about 0.0927 s.
    mTargetOutputLatency = 2048.0f / mMixerSampleRate;
    mMaxOutputLatency = mTargetOutputLatency + 0.05f;
}

// Tries three things in order: an exact supported rate; with resampling, a rate that divides some
// supported rate into a whole number; otherwise clamping to the listed rates. Example with rates
// {32000, 48000} and resampling on: 24000 gives 1.333 against 32000 and exactly 2 against 48000,
// so 24000 is kept.
void System::CreateParameters::SetMixerSampleRate(float rate)
{
    const OutputCapabilities& caps = OutputCapabilities::Get();
    for (int i = 0; i < caps.mRateCount; ++i) {
        if (caps.mRates[i] == rate) {
            mMixerSampleRate = rate;
            return;
        }
    }
    if (caps.mbResampling) {
        for (int i = 0; i < caps.mRateCount; ++i) {
            float ratio = caps.mRates[i] / rate;
            if (ratio == float(int64_t(ratio))) {
                mMixerSampleRate = rate;
                return;
            }
        }
    }
    // Reached only when neither exact nor whole-ratio matching succeeded. With resampling, the
    // request is kept but capped at the last listed rate. Without resampling, a request above the
    // last rate also becomes that rate.
    float last = caps.mRates[caps.mRateCount - 1];
    if (caps.mbResampling || last < rate) {
        mMixerSampleRate = last < rate ? last : rate;
        return;
    }
    // The branch above leaves this loop only when the last rate is at or above the request, so a
    // match is always found. For example, 44100 against {32000, 48000} becomes 48000.
    for (int i = 0; i < caps.mRateCount; ++i) {
        if (caps.mRates[i] >= rate) {
            mMixerSampleRate = caps.mRates[i];
            return;
        }
    }
}

// One scheduler can serve several stages at once. Mask 5 sets the pre-mix and mix schedulers and
// leaves post-mix unchanged.
void System::CreateParameters::SetJobScheduler(unsigned mask, Jobs::JobScheduler* scheduler)
{
    if (mask & 1) {
        mpPreMixScheduler = scheduler;
    }
    if (mask & 2) {
        mpPostMixScheduler = scheduler;
    }
    if (mask & 4) {
        mpMixScheduler = scheduler;
    }
}

void* System::New2Alloc(
    const char* name, size_t size, unsigned alignment, ICoreAllocator* allocator)
{
    // The requested alignment is never below 8, and the name is passed through as the allocation
    // label.
    return allocator->Alloc(size, name, 0, alignment < 8 ? 8 : alignment, 0);
}

void System::New2Free(void* block, ICoreAllocator* allocator)
{
    // Null is ignored, so cleanup may free members that were never allocated.
    if (block) {
        allocator->Free(block, 0);
    }
}

System* System::CreateInstance(ICoreAllocator* allocator, int commandBufferSize)
{
    CreateParameters parameters;
    parameters.mpAllocator = allocator;
    parameters.mCommandBufferSize = commandBufferSize;
    // With this flag set, Init does not call InitHalInternal on this path.
    parameters.mbSkipHalInit = true;
    return CreateInstance(&parameters);
}

System* System::CreateInstance(CreateParameters* parameters)
{
    // Refuses when an instance already exists, so at most one system lives at a time. An allocator
    // is also required.
    if (!parameters || !parameters->mpAllocator || spInstance) {
        return nullptr;
    }
    void* memory
        = New2Alloc("Qorv::Audio::Core::System", sizeof(System), 128, parameters->mpAllocator);
    if (!memory) {
        return nullptr;
    }
    std::memset(memory, 0, sizeof(System));
    System* system = new (memory) System();
    // spInstance is published before Init runs, so code reached during Init can find the system
    // through GetInstance. It is cleared again if Init fails.
    spInstance = system;
    if (!system->Init(parameters)) {
        // Init can stop partway. FreeCommandBuffers and Free accept null, so members Init never
        // reached are simply skipped.
        system->FreeParts();
        spInstance = nullptr;
        ICoreAllocator* allocator = parameters->mpAllocator;
        system->~System();
        New2Free(memory, allocator);
        return nullptr;
    }
    return system;
}

// Copies the parameters, then builds state in a fixed order. Any allocation failure returns false
// at once and leaves the cleanup to CreateInstance.
bool System::Init(CreateParameters* parameters)
{
    mParameters = *parameters;
    mpAllocator = parameters->mpAllocator;
    FaultMonitor::Clear();
    CpuCounterManager::Reset();
    // The fallback buffer wraps the inline 512-byte array, so GetCommandSlot always has memory to
    // hand out when an overflow buffer cannot be allocated.
    mFallbackBuffer = {sizeof(mFallbackData), 0, nullptr, mFallbackData};
    mbPrintWarnings = true;
    mCpuBudgetPercent = 100.0f;
    mCpuTicksPerSecond = 1;
    mpActiveVoices
        = static_cast<VoiceListNode*>(Alloc("Qorv::Audio::Core::System::mpVoiceListNodes", 8, 16));
    if (!mpActiveVoices) {
        return false;
    }
    // Stamps start at 1. IsCommandComplete counts a stamp as done only once the counter has moved
    // past it.
    mCommandTimeStamp = 1;
    // A non-positive size gives a zero-capacity buffer. GetCommandSlot then computes an overflow
    // capacity of (0 + 31) & ~31 = 0, so commands go to the fallback buffer.
    uint32_t size
        = mParameters.mCommandBufferSize > 0 ? uint32_t(mParameters.mCommandBufferSize) : 0;
    mpFirstBuffer = AllocCommandBuffer(size);
    if (!mpFirstBuffer) {
        return false;
    }
    mpCurrentBuffer = mpFirstBuffer;
    if (!mTimerManager.Init(mpAllocator, 74)) {
        return false;
    }
    // The frame duration is kFrameSamples divided by the mixer rate; for a 256-sample frame at
    // 48000 Hz that is about 5.33 ms.
    mFrameDuration = mSystemFrameDuration = float(kFrameSamples) / mParameters.mMixerSampleRate;
    mTimerManager.SetFrameDuration(mFrameDuration);
    mpObjectIdRegistry
        = static_cast<SystemObjectSlot*>(Alloc("Qorv::Audio::Core::System::mpObjectIdRegistry",
            sizeof(SystemObjectSlot) * kObjectSlots, 16));
    if (!mpObjectIdRegistry) {
        return false;
    }
    // Zeroing matters because both lookup loops stop at the first slot whose object is null.
    std::memset(mpObjectIdRegistry, 0, sizeof(SystemObjectSlot) * kObjectSlots);
    mOutputState = 2;
    if (!mParameters.mbSkipHalInit) {
        InitHalInternal();
    }
    return true;
}

void System::FreeParts()
{
    mTimerManager.Release();
    FreeCommandBuffers(mpFirstBuffer);
    mpFirstBuffer = mpCurrentBuffer = nullptr;
    Free(mpActiveVoices);
    mpActiveVoices = nullptr;
    Free(mpObjectIdRegistry);
    mpObjectIdRegistry = nullptr;
}

CommandBuffer* System::AllocCommandBuffer(uint32_t capacity)
{
    size_t header = RoundUp(sizeof(CommandBuffer), 8);
    void* memory = Alloc("Qorv::Audio::Core::CommandBuffer", header + capacity, 8);
    if (!memory) {
        return nullptr;
    }
    return new (memory)
        CommandBuffer {capacity, 0, nullptr, static_cast<uint8_t*>(memory) + header};
}

void System::FreeCommandBuffers(CommandBuffer* buffer)
{
    if (!buffer) {
        return;
    }
    FreeCommandBuffers(buffer->mpNext);
    Free(buffer);
}

void System::InitHalInternal()
{
    SystemLock lock(this);
    mbHalInitialised = true;
}

void System::Lock()
{
    // A set hook bypasses the client futex entirely, so Lock and Unlock must be routed the same
    // way.
    if (mpLockHook) {
        mpLockHook();
        return;
    }
    mClientLock.Lock();
}

void System::Unlock()
{
    if (mpUnlockHook) {
        mpUnlockHook();
        return;
    }
    mClientLock.Unlock();
}

void System::ExecuteCommandsLock()
{
    mCommandLock.Lock();
}

void System::ExecuteCommandsUnlock()
{
    mCommandLock.Unlock();
}

unsigned System::GetCommandTimeStamp() const
{
    // This acquire load pairs with the acq_rel increment in ExecutePostedCommands. A client that
    // sees the newer stamp therefore also sees what those commands did.
    return mCommandTimeStamp.load(std::memory_order_acquire);
}

void System::PrintWarning(const char* format, ...)
{
    if (!mbPrintWarnings) {
        return;
    }
    char text[512];
    va_list args;
    va_start(args, format);
    // Text longer than the 512-byte buffer is cut short by vsnprintf.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    QORV_TRACE("Audio", 100, "%s", text);
}

void System::SetMixerSampleRate(float rate)
{
    // Nothing changes while any voice is active. Otherwise the rate is re-chosen, and the frame
    // duration is recomputed and pushed to the timer manager.
    if (mActiveVoiceCount > 0) {
        return;
    }
    mParameters.SetMixerSampleRate(rate);
    mFrameDuration = mSystemFrameDuration = float(kFrameSamples) / mParameters.mMixerSampleRate;
    mTimerManager.SetFrameDuration(mFrameDuration);
}

void* System::GetSharedObject(uint32_t id) const
{
    // Slots are filled from the front, so the scan stops at the first empty one. If an id appears
    // twice, the earliest slot wins.
    for (int i = 0; i < kObjectSlots && mpObjectIdRegistry[i].mpObject; ++i) {
        if (mpObjectIdRegistry[i].mId == id) {
            return mpObjectIdRegistry[i].mpObject;
        }
    }
    return nullptr;
}

bool System::AddSharedObject(uint32_t id, void* object, void (*release)(System*, void*, uint32_t))
{
    // Takes the first empty slot without checking for a duplicate id. It returns false only when
    // all 16 slots hold an object.
    for (int i = 0; i < kObjectSlots; ++i) {
        if (!mpObjectIdRegistry[i].mpObject) {
            mpObjectIdRegistry[i] = {id, object, release};
            return true;
        }
    }
    return false;
}

} // namespace Qorv::Audio::Core
