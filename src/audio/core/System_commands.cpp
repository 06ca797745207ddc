// Command recording on the client side and command execution on the mixing side.

#include "audio/core/CpuCounters.h"
#include "audio/core/FaultMonitor.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"

namespace Qorv::Audio::Core {

// Bump-allocates from the current buffer chain. Once the fallback buffer is current, every request
// gets the same fallback memory and counts as dropped. That lasts until ExecutePostedCommands
// points mpCurrentBuffer at the first buffer again.
void* System::GetCommandSlot(unsigned size)
{
    CommandBuffer* buffer = mpCurrentBuffer;
    if (buffer == &mFallbackBuffer) {
        FaultMonitor::RecordError(FaultMonitor::kErrorCommandDropped);
        PrintWarning(
            "[Qorv::Audio::Core::System::GetCommandSlot] Warning - Out of memory to create "
            "overflow command buffer. Command will be dropped.");
        // The fallback is never executed; a command larger than it is refused outright.
        return size <= mFallbackBuffer.mCapacity ? mFallbackBuffer.mpData : nullptr;
    }
    // Warns once when the first buffer is over 90% full. With the default 0x20000 bytes that means
    // more than about 117965 bytes used.
    if (buffer == mpFirstBuffer && !mbBufferWarningGiven
        && float(buffer->mUsed) > 0.9f * float(buffer->mCapacity)) {
        mbBufferWarningGiven = true;
        FaultMonitor::RecordWarning();
    }
    for (;;) {
        // The search begins at the current buffer and never goes back to earlier ones, so records
        // stay in posting order across the chain.
        if (buffer->mCapacity - buffer->mUsed >= size) {
            void* slot = buffer->mpData + buffer->mUsed;
            buffer->mUsed += size;
            mpCurrentBuffer = buffer;
            return slot;
        }
        if (buffer->mpNext) {
            buffer = buffer->mpNext;
            continue;
        }
        // An overflow buffer is 20% of the first buffer rounded to a multiple of 32. Example:
        // 0x20000 gives 26214.4 + 31, truncated to 26245 and masked to 26240.
        uint32_t capacity = uint32_t(0.2 * double(mpFirstBuffer->mCapacity) + 31.0) & ~31u;
        // A command larger than an overflow buffer could never fit, so no buffer is allocated and
        // the fallback path takes over.
        CommandBuffer* overflow = capacity >= size ? AllocCommandBuffer(capacity) : nullptr;
        FaultMonitor::RecordError(FaultMonitor::kErrorCommandOverflow);
        if (!overflow) {
            mpCurrentBuffer = &mFallbackBuffer;
            // The recursive call lands in the fallback branch at the top, which records the drop.
            return GetCommandSlot(size);
        }
        buffer->mpNext = overflow;
        buffer = overflow;
    }
}

// Runs on the mixing side when the executor reaches this record. It only queues the record, and
// the real handler runs later in RunDeferredCommands. ExecutePostedCommands holds the client lock
// through both steps, so no new command can overwrite the record in between.
unsigned System::DeferredCommandHandler(Command* record)
{
    auto* deferred = reinterpret_cast<DeferredCommand*>(record);
    System* system = deferred->mpSystem;
    deferred->mpNext = nullptr;
    if (system->mpDeferredTail) {
        system->mpDeferredTail->mpNext = deferred;
    } else {
        system->mpDeferredHead = deferred;
    }
    system->mpDeferredTail = deferred;
    system->mDeferredCount++;
    // Returning the record size lets the executing loop step to the next record.
    return CommandSizeOf<DeferredCommand>();
}

bool System::PostDeferredCommand(CommandHandler realHandler, void* argument)
{
    auto* command = PostCommand<DeferredCommand>(this);
    if (!command) {
        return false;
    }
    command->mpHandler = &System::DeferredCommandHandler;
    command->mpArgument = argument;
    command->mpSystem = this;
    command->mpRealHandler = realHandler;
    return true;
}

// Each handler returns its own record size, which moves the offset to the next record. Every
// buffer is emptied after its records run. mLargestCommandBytes keeps the largest total executed
// in one pass.
void System::ExecuteCommandBuffers()
{
    uint32_t executed = 0;
    for (CommandBuffer* buffer = mpFirstBuffer; buffer; buffer = buffer->mpNext) {
        uint32_t offset = 0;
        while (offset < buffer->mUsed) {
            auto* record = reinterpret_cast<Command*>(buffer->mpData + offset);
            offset += record->mpHandler(record);
        }
        executed += buffer->mUsed;
        buffer->mUsed = 0;
    }
    if (executed > mLargestCommandBytes) {
        mLargestCommandBytes = executed;
    }
}

void System::RunDeferredCommands()
{
    // A deferred handler may queue more deferred work; run until none is left.
    while (DeferredCommand* deferred = mpDeferredHead) {
        mpDeferredHead = deferred->mpNext;
        if (!mpDeferredHead) {
            mpDeferredTail = nullptr;
        }
        mDeferredCount--;
        // The real handler receives the deferred record itself and reads its system and argument
        // from it.
        deferred->mpRealHandler(reinterpret_cast<Command*>(deferred));
    }
}

// A voice is expelled once its silent samples reach the larger of its required and ending tails.
// That larger value is written back, so the ending tail never shrinks. The next pointer is read
// first because expelling may unlink the voice.
void System::ExpelEndingVoices()
{
    Voice* voice = mEndingVoices.mpHead;
    while (voice) {
        Voice* next = voice->mpListNext;
        float tail
            = voice->mRequiredTail > voice->mEndingTail ? voice->mRequiredTail : voice->mEndingTail;
        voice->mEndingTail = tail;
        if (voice->mSilentSamples >= tail) {
            voice->ExpelImmediate(Voice::kExpelFinished);
        }
        voice = next;
    }
}

void System::ExecutePostedCommands()
{
    Lock();
    ExecuteCommandBuffers();
    RunDeferredCommands();
    // Resetting to the first buffer also ends a fallback state. The stamp increment marks every
    // command posted so far as complete.
    mpCurrentBuffer = mpFirstBuffer;
    mCommandTimeStamp.fetch_add(1, std::memory_order_acq_rel);
    Unlock();
}

// Per-frame order: timers before commands, expiry of ending voices, pause and unpause transitions,
// the queued commands, then timers after commands and timer defragmentation. The client lock is
// released between steps, and ExpelEndingVoices runs without it.
void System::ExecuteCommands()
{
    Lock();
    mTimerManager.ExecuteTimers(kTimerStageBeforeCommands);
    Unlock();

    ExpelEndingVoices();

    Lock();
    UpdatePausingVoices();
    UpdateUnpausingVoices();
    Unlock();

    ExecutePostedCommands();

    Lock();
    mTimerManager.ExecuteTimers(kTimerStageAfterCommands);
    mTimerManager.Defragment();
    Unlock();
}

} // namespace Qorv::Audio::Core
