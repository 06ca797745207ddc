/*
 * Double-buffers a byte buffer: readers pin the front buffer, and a requested swap of front and
 * back happens only when no pins remain. One atomic state word packs the pin count, flags for a
 * pending, running or held-back swap, a barrier request, an owner block, and a generation that
 * advances with each swap. RequestSwap tries a pending swap first, and the Unpin that drops the
 * last pin tries it again. SetBlocked makes Pin wait on an optional owner's condition variable.
 */
#include "audio/core/decoders/BufferReference.h"

#include <thread>

namespace Qorv::Audio::Core {

BufferReference::BufferReference(const uint8_t* front, const uint8_t* back, Owner* owner)
    : mpFront(front)
    , mpBack(back)
    , mpOwner(owner)
{
}

void BufferReference::Pin(BufferHandle* handle)
{
    for (;;) {
        uint32_t state = mState.load(std::memory_order_acquire);
        if (state & kSwapInProgress) {
            std::this_thread::yield();
            continue;
        }
        if ((state & kBlockedByOwner) && mpOwner) {
            std::unique_lock<std::mutex> lock(mpOwner->mMutex);
            mpOwner->mChanged.wait(lock, [this] {
                return mpOwner->mpWorkingOn != this || !(mState.load() & kBlockedByOwner);
            });
            continue;
        }
        // A barrier request marks the swap as held back, and a pin taken without one clears that
        // mark.
        uint32_t held = (state & kBarrierWanted) ? kSwapHeldBack : 0;
        uint32_t next = ((state & ~kSwapHeldBack) | held) + 1;
        if (mState.compare_exchange_weak(state, next, std::memory_order_acq_rel)) {
            break;
        }
    }
    const uint8_t* front = mpFront.load(std::memory_order_acquire);
    uint32_t generation = Generation();
    // The handle's cached pointer and generation are refreshed only when either has changed.
    if (handle->mpBuffer != front || handle->mGeneration != generation) {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        handle->mpBuffer = front;
        handle->mGeneration = generation;
    }
    handle->mpReference = this;
}

void BufferReference::Unpin()
{
    uint32_t state = mState.load(std::memory_order_acquire);
    uint32_t next;
    do {
        // Unpinning with no pins is a no-op.
        if ((state & kPinMask) == 0) {
            return;
        }
        next = state - 1;
    } while (!mState.compare_exchange_weak(state, next, std::memory_order_acq_rel));
    if ((next & kPinMask) == 0) {
        if (next & kBarrierWanted) {
            std::atomic_thread_fence(std::memory_order_seq_cst);
        }
        if (next & kSwapPending) {
            DoSwap();
        }
    }
}

int BufferReference::DoSwap()
{
    uint32_t state = mState.load(std::memory_order_acquire);
    for (;;) {
        // Returns -1 without swapping when nothing is pending, a pin is held, or a swap is held
        // back or already running.
        if (!(state & kSwapPending) || (state & kPinMask)
            || (state & (kSwapHeldBack | kSwapInProgress))) {
            return -1;
        }
        if (mState.compare_exchange_weak(
                state, state | kSwapInProgress, std::memory_order_acq_rel)) {
            break;
        }
    }
    const uint8_t* front = mpFront.load();
    mpFront.store(mpBack.load(), std::memory_order_release);
    mpBack.store(front, std::memory_order_release);
    state = mState.load();
    uint32_t next;
    do {
        // The generation wraps in 10 bits: after 1023 it returns to 0.
        uint32_t generation = (((state & kGenerationMask) >> kGenerationShift) + 1) & 0x3FF;
        next = (state & ~(kSwapPending | kSwapInProgress | kGenerationMask))
            | (generation << kGenerationShift);
    } while (!mState.compare_exchange_weak(state, next, std::memory_order_acq_rel));
    return 0;
}

void BufferReference::RequestSwap()
{
    mState.fetch_or(kSwapPending, std::memory_order_acq_rel);
    DoSwap();
}

void BufferReference::SetBlocked(bool blocked)
{
    if (!mpOwner) {
        return;
    }
    std::lock_guard<std::mutex> lock(mpOwner->mMutex);
    if (blocked) {
        mState.fetch_or(kBlockedByOwner);
        mpOwner->mpWorkingOn = this;
    } else {
        mState.fetch_and(~kBlockedByOwner);
        mpOwner->mpWorkingOn = nullptr;
    }
    mpOwner->mChanged.notify_all();
}

} // namespace Qorv::Audio::Core
