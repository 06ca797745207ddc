#pragma once
// How Thread::Begin starts a thread.

#include <cstddef>
#include <cstdint>

namespace Qorv::Thread {

struct ThreadParameters {
    void* mpStack = nullptr; // caller-provided stack of mnStackSize bytes, or null
    size_t mnStackSize = 0; // 0: the platform's default
    // 0: the default scheduling policy. Otherwise the real-time FIFO policy at
    // the middle of its range plus this value (clamped); where the host refuses
    // real-time scheduling the thread runs under the default policy.
    int mnPriority = 0;
    int mnProcessor = -1; // -1 default; -2 any processor of mnAffinityMask
    uint8_t mnFlags = 0; // not used on this platform
    const char* mpName = ""; // thread name; the host shows the first 15 characters
    uint64_t mnAffinityMask = ~uint64_t(0);
};

} // namespace Qorv::Thread
