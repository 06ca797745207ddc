#include "core/thread/Callstack.h"

#include "platform/os/NativeThread.h"

#include <cstdint>

namespace Qorv::Thread {

namespace {

struct StackBounds {
    uintptr_t low = 0;
    uintptr_t high = 0;
};

constexpr uintptr_t kContextReach = 1u << 20;

// Frame layout on x86-64 and AArch64: [fp] = caller's fp, [fp + 1 word] = return address.
// Reads of stale frames are expected: keep the address sanitizer out of the walk.
__attribute__((no_sanitize("address"))) size_t Walk(
    uintptr_t frame, StackBounds bounds, void** out, size_t count, size_t max)
{
    while (count < max) {
        if (frame == 0 || frame % sizeof(void*) != 0 || frame < bounds.low
            || frame + 2 * sizeof(void*) > bounds.high)
            break;
        auto* words = reinterpret_cast<void* const*>(frame);
        if (!words[1])
            break;
        out[count++] = words[1];
        uintptr_t next = reinterpret_cast<uintptr_t>(words[0]);
        if (next <= frame) // frames grow towards higher addresses; anything else is a broken chain
            break;
        frame = next;
    }
    return count;
}

} // namespace

__attribute__((noinline)) void GetInstructionPointer(void*& pointer)
{
    pointer = __builtin_return_address(0);
}

__attribute__((noinline)) size_t GetCallstack(
    void** out, size_t max, const CallstackContext* context)
{
    if (!out || max == 0)
        return 0;
    if (context) {
        auto frame = reinterpret_cast<uintptr_t>(context->mpFramePointer);
        StackBounds bounds {
            frame > kContextReach ? frame - kContextReach : 0, frame + kContextReach};
        out[0] = context->mpProgramCounter;
        return Walk(frame, bounds, out, 1, max);
    }
    void* lowest = nullptr;
    size_t size = 0;
    if (!Platform::Os::CurrentThreadStack(lowest, size))
        return 0;
    auto low = reinterpret_cast<uintptr_t>(lowest);
    return Walk(
        reinterpret_cast<uintptr_t>(__builtin_frame_address(0)), {low, low + size}, out, 0, max);
}

} // namespace Qorv::Thread
