#pragma once
// CPU accounting of the engine. Ticks are read only for enabled counters;
// with the mask at 0 (its value at start, and no operation of the engine
// sets it) every cost is 0 and no clock is read.

#include <atomic>
#include <cstdint>

namespace Qorv::Audio::Core {

class System;

class CpuCounterManager {
public:
    enum Counter : uint32_t {
        kCounterMixer = 1,
        kCounterCommands = 2,
        kCounterTimers = 4,
        kCounterBalancer = 8,
        kCounterVoiceHousekeeping = 0x10,
        kCounterPerVoice = 0x40,
        kCounterPerPlugIn = 0x80,
    };
    static constexpr int kFrameCounters = 6;

    // The platform's absolute tick when `counter` is enabled, else 0.
    static uint64_t ReadTicks(uint32_t counter);
    static bool IsEnabled(uint32_t counter) { return (sEnabledCpuCounters & counter) != 0; }
    static void AddFrameTicks(int index, uint64_t ticks);
    // Once per frame after mixing: the current frame's counters become the last.
    static void Publish(System* system);
    static void Reset();

    static std::atomic<uint32_t> sEnabledCpuCounters;
    static uint64_t sCurrentFrameCpuTicks[kFrameCounters];
    static uint64_t sLastFrameCpuTicks[kFrameCounters];
};

class Voice;

// Expels low-priority voices while the engine's load exceeds its CPU budget.
class CpuLoadBalancer {
public:
    void Init(System* system);
    // Once per frame on the mixing side, before the mix jobs start.
    void Balance();
    void AddTicks(uint64_t ticks) { mFrameTicks += ticks; }
    void ResetOverhead();

    System* mpSystem = nullptr;
    uint64_t mOverhead[2] = {};
    float mMeanOverhead = 0.0f;
    uint64_t mFrameTicks = 0;
    uint64_t mLastMeasure = 0;
    int mOlder = 0;

private:
    Voice* LowestPriorityVoice() const;
};

} // namespace Qorv::Audio::Core
