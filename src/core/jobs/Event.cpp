/*
 * Runs an event once its optional counter reaches zero, then acts by kind: storing argument 1
 * through argument 0, calling argument 0 with argument 1, or releasing a barrier; a null argument
 * 0 skips the store and the call.
 */
#include "core/jobs/Event.h"

#include "core/jobs/detail/JobInstance.h"

namespace Qorv::Jobs {

Event::Event(
    uint32_t kind, unsigned long argument0, unsigned long argument1, std::atomic<int32_t>* counter)
    : mKind(kind)
    , mpCounter(counter)
    , mArgument0(argument0)
    , mArgument1(argument1)
{
}

void Event::Run() const
{
    // Only the Run whose decrement takes the counter from 1 to 0 acts; with a counter of 3, the
    // third Run acts.
    if (mpCounter && mpCounter->fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    Act();
}

void Event::Act() const
{
    switch (mKind) {
    case kKindStore:
    case kKindStoreWord:
        if (mArgument0 != 0) {
            auto* target = reinterpret_cast<unsigned long*>(mArgument0);
            std::atomic_ref<unsigned long>(*target).store(mArgument1, std::memory_order_release);
        }
        break;
    case kKindCall:
        if (mArgument0 != 0)
            reinterpret_cast<Function>(mArgument0)(mArgument1);
        break;
    case kKindBarrier:
        Detail::JobInstance::ReleaseDependency(
            reinterpret_cast<Detail::JobInstance*>(mArgument0), uint32_t(mArgument1));
        break;
    default:
        break;
    }
}

} // namespace Qorv::Jobs
