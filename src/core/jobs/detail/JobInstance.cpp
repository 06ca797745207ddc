/*
 * Every state change goes through ChangeState, a compare-and-swap loop on the 64-bit word that
 * gives up once the generation differs. SetUp arms the current generation, and AddDependency and
 * ReleaseDependency move the count. EndRun ends a run, and Retire moves the generation on, after
 * which every handle of that use reads done.
 */
#include "core/jobs/detail/JobInstance.h"

#include "core/jobs/detail/JobSchedulerImpl.h"

#include <cstring>

namespace Qorv::Jobs::Detail {

namespace {

uint64_t Pack(uint32_t generation, uint32_t low)
{
    // Generation 3 with low word 0x80000000 packs to 0x0000000380000000.
    return uint64_t(generation) << 32 | low;
}

} // namespace

uint8_t JobInstance::FlagsOf(const EntryPoint& entry)
{
    uint8_t flags = 0;
    // Affinity 255, group 0 and priority 128 set neither queue flag. Priority 100, or group 2,
    // goes to the priority queue. Priority 200 with affinity 255 and group 0 is kept apart.
    if (entry.mAffinity != 255 || entry.mGroup != 0 || entry.mPriority < 128)
        flags |= kFlagPriorityQueue;
    else if (entry.mPriority > 128)
        flags |= kFlagKeptApart;
    if (entry.mbPassContext)
        flags |= kFlagContext;
    if (entry.mbDebugBreak)
        flags |= kFlagDebugBreak;
    if (entry.mRunMode == EntryPoint::kRunModeSetGroup)
        flags |= kFlagRunModeSetGroup;
    if (entry.mRunMode == EntryPoint::kRunModeSleep)
        flags |= kFlagRunModeSleep;
    return flags;
}

uint32_t JobInstance::PackedOf(const EntryPoint& entry)
{
    // Row 1, priority 128, group 2 and affinity 0x0F pack to 0x0F028001.
    return uint32_t(entry.mThreadLocalRow) | uint32_t(entry.mPriority) << 8
        | uint32_t(entry.mGroup) << 16 | uint32_t(entry.mAffinity) << 24;
}

bool JobInstance::Matches(uint32_t packed, uint8_t affinity, uint8_t group)
{
    uint8_t jobGroup = uint8_t(packed >> 16);
    uint8_t jobAffinity = uint8_t(packed >> 24);
    // A job of affinity 0x0F matches a context of 0x04. A job of group 0 runs in any group; any
    // other group runs only in its own.
    return (jobAffinity & affinity) != 0 && (jobGroup == 0 || jobGroup == group);
}

void JobInstance::SetUp(JobSchedulerImpl* scheduler, const EntryPoint& entry,
    const unsigned long arguments[4], bool ready)
{
    if (m_pScheduler != scheduler)
        m_pScheduler = scheduler; // once: a pool serves one scheduler, stale handles read it
    m_pCode = entry.GetCode();
    std::memcpy(m_arguments, arguments, sizeof m_arguments);
    std::memcpy(m_name, entry.mName, sizeof m_name);
    m_packed.store(PackedOf(entry), std::memory_order_relaxed);
    m_flags = FlagsOf(entry);
    m_pNextPending = nullptr;
    m_startWaiters.Reopen();
    m_endWaiters.Reopen();
    // The Enable hold counts as one dependency. AddNotReady plus one barrier gives a count of 2,
    // and Enable and the barrier release, in either order, bring it to 0 and make the job ready.
    uint32_t low = ready ? kStateReady : kStateAwaitingEnable | 1;
    m_state.store(Pack(Generation(), low), std::memory_order_release);
}

// Applies change(low) -> new low (or false to give up) while the generation
// is `generation`.
template <typename Change> bool JobInstance::ChangeState(uint32_t generation, Change change)
{
    uint64_t state = m_state.load(std::memory_order_acquire);
    for (;;) {
        uint32_t low = uint32_t(state);
        if (uint32_t(state >> 32) != generation || !change(low))
            return false;
        // On failure the weak exchange reloads state, so the loop re-checks the generation against
        // a concurrent Retire.
        if (m_state.compare_exchange_weak(
                state, Pack(generation, low), std::memory_order_acq_rel, std::memory_order_acquire))
            return true;
    }
}

bool JobInstance::AddDependency(uint32_t generation)
{
    return ChangeState(generation, [](uint32_t& low) {
        // A dependency may be added while the job is ready or running; EndRun then keeps the job
        // for another run.
        if ((low & kStateFinished) || (low & kStateCountMask) == kStateCountMask)
            return false;
        ++low;
        return true;
    });
}

void JobInstance::ReleaseDependency(JobInstance* job, uint32_t generation, bool enable)
{
    if (!job)
        return;
    bool becameReady = false;
    bool changed = job->ChangeState(generation, [&](uint32_t& low) {
        if (enable && !(low & kStateAwaitingEnable))
            return false; // enabled already
        if ((low & kStateFinished) || (low & kStateCountMask) == 0)
            return false; // released more often than raised
        if (enable)
            low &= ~kStateAwaitingEnable;
        --low;
        becameReady = (low & kStateCountMask) == 0 && !(low & kStateReady);
        if (becameReady)
            low |= kStateReady;
        return true;
    });
    if (changed && becameReady)
        job->m_pScheduler->MakeReady(job, false);
}

bool JobInstance::EndRun()
{
    bool finished = false;
    uint32_t generation = Generation();
    ChangeState(generation, [&](uint32_t& low) {
        // A barrier added during the run leaves a count of 1: Ready is cleared and false returned.
        // The job runs again once ReleaseDependency brings the count to 0.
        finished = (low & kStateCountMask) == 0;
        low = finished ? kStateFinished : low & ~kStateReady;
        return true;
    });
    return finished;
}

void JobInstance::Retire()
{
    m_state.store(Pack(Generation() + 1, 0), std::memory_order_release);
}

} // namespace Qorv::Jobs::Detail
