#pragma once
// A lock-free double buffer through which decoders read coded data that its
// owner may replace while the mixer runs. A reader pins the reference for as
// long as it reads the front buffer; the owner asks for a swap, and the swap
// happens when no reader holds a pin.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Qorv::Audio::Core {

class BufferReference;

// Held by a reader: the buffer and generation it pinned, and its own pins.
struct BufferHandle {
    const uint8_t* mpBuffer = nullptr;
    uint32_t mGeneration = 0;
    uint32_t mPinCount = 0;
    BufferReference* mpReference = nullptr; // null: the address is absolute
};

class BufferReference {
public:
    static constexpr uint32_t kPinMask = 0xFFFF;
    static constexpr uint32_t kGenerationShift = 16;
    static constexpr uint32_t kGenerationMask = 0x3FF << kGenerationShift;
    static constexpr uint32_t kSwapPending = 1u << 26;
    static constexpr uint32_t kSwapHeldBack = 1u << 28;
    static constexpr uint32_t kBarrierWanted = 1u << 29;
    static constexpr uint32_t kBlockedByOwner = 1u << 30;
    static constexpr uint32_t kSwapInProgress = 1u << 31;

    // The owner's side: a mutex and condition that readers of a blocked
    // reference wait on, and the reference it is working on.
    struct Owner {
        std::mutex mMutex;
        std::condition_variable mChanged;
        BufferReference* mpWorkingOn = nullptr;
    };

    BufferReference(const uint8_t* front, const uint8_t* back, Owner* owner = nullptr);

    // Pins the reference; the handle then holds the current front buffer.
    void Pin(BufferHandle* handle);
    // Releases one pin; the last one performs a pending swap.
    void Unpin();
    // 0 when it swapped, else -1.
    int DoSwap();
    // The owner asks for a swap (performed now when nothing is pinned).
    void RequestSwap();
    // The owner blocks (or unblocks) readers while it works on the buffers.
    void SetBlocked(bool blocked);

    uint32_t State() const { return mState.load(); }
    uint32_t Generation() const { return (mState.load() & kGenerationMask) >> kGenerationShift; }
    const uint8_t* Front() const { return mpFront.load(); }

private:
    std::atomic<const uint8_t*> mpFront;
    std::atomic<const uint8_t*> mpBack;
    Owner* mpOwner;
    std::atomic<uint32_t> mState {0};
};

} // namespace Qorv::Audio::Core
