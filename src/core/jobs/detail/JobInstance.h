#pragma once
// A pooled job. Its state word packs the generation (high 32 bits) with the
// job's run state, so that every change made through a handle or a barrier
// checks the generation in the same compare-and-swap: a stale handle can
// never touch the job that reuses the instance.

#include "core/jobs/EntryPoint.h"
#include "core/jobs/detail/TaggedStack.h"

#include <atomic>
#include <cstdint>

namespace Qorv::Jobs::Detail {

class JobSchedulerImpl;

struct JobInstance {
    // Flags derived from the entry point.
    static constexpr uint8_t kFlagPriorityQueue = 0x02;
    static constexpr uint8_t kFlagContext = 0x08;
    static constexpr uint8_t kFlagDebugBreak = 0x10;
    static constexpr uint8_t kFlagKeptApart = 0x20;
    static constexpr uint8_t kFlagRunModeSetGroup = 0x40;
    static constexpr uint8_t kFlagRunModeSleep = 0x80;

    // Low half of the state word.
    static constexpr uint32_t kStateReady = 0x80000000; // queued or running
    static constexpr uint32_t kStateFinished = 0x40000000; // end events running
    static constexpr uint32_t kStateAwaitingEnable = 0x20000000;
    static constexpr uint32_t kStateCountMask = 0x1FFFFFFF; // dependencies

    static uint8_t FlagsOf(const EntryPoint& entry);
    static uint32_t PackedOf(const EntryPoint& entry);
    // Whether a job of this packed word may run on a context of `affinity`
    // (a mask) and `group`.
    static bool Matches(uint32_t packed, uint8_t affinity, uint8_t group);
    static uint8_t PriorityOf(uint32_t packed) { return uint8_t(packed >> 8); }

    // Binds the entry point and arguments; waiting for Enable unless `ready`.
    void SetUp(JobSchedulerImpl* scheduler, const EntryPoint& entry,
        const unsigned long arguments[4], bool ready);

    uint32_t Generation() const { return uint32_t(m_state.load(std::memory_order_acquire) >> 32); }
    bool IsDone(uint32_t generation) const { return Generation() != generation; }

    // Raises the dependency count; false when that generation has finished.
    bool AddDependency(uint32_t generation);
    // Lowers it (the Enable hold when `enable`); makes the job ready at 0.
    static void ReleaseDependency(JobInstance* job, uint32_t generation, bool enable = false);
    // After a run: true when the job finished, false when dependencies added
    // while it was ready keep it for another run once they are released.
    bool EndRun();
    // Moves the generation on: handles read done.
    void Retire();

    std::atomic<uint64_t> m_state {0};
    TaggedStack m_startWaiters;
    TaggedStack m_endWaiters;
    JobSchedulerImpl* m_pScheduler = nullptr;
    const void* m_pCode = nullptr;
    unsigned long m_arguments[4] = {};
    std::atomic<uint32_t> m_packed {0}; // read by queue scans that may be stale
    std::atomic<int32_t> m_busyCount {0};
    uint8_t m_flags = 0;
    char m_name[EntryPoint::kMaxNameLength + 1] = {};
    JobInstance* m_pNextPending = nullptr; // link in a context's pending list

private:
    template <typename Change> bool ChangeState(uint32_t generation, Change change);
};

} // namespace Qorv::Jobs::Detail
