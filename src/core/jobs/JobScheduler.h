#pragma once
// Runs jobs with dependencies: a job waits for the barriers released by
// other jobs' events and may fire events when it starts and ends.
//
// The scheduler starts no threads. With the calling thread allowed to run
// jobs immediately, a job runs on the thread that makes it ready, at that
// moment (jobs it makes ready in turn run right after it on the same
// thread). Otherwise ready jobs wait in the scheduler's queues until a
// thread runs them through a JobContext.

#include "core/allocator/ICoreAllocator.h"
#include "core/jobs/EntryPoint.h"
#include "core/jobs/JobContext.h"
#include "core/jobs/JobInstanceHandle.h"
#include "core/jobs/JobMetrics.h"

#include <cstdint>

namespace Qorv::Jobs {

namespace Detail {
class JobSchedulerImpl;
}

class JobScheduler {
public:
    // Settings in their historical order. Fields marked "not read" size job
    // threads and queues this scheduler does not have.
    struct Parameters {
        Parameters() = default;
        void SetCallingThreadMayRunJobsImmediate(bool may)
        {
            mbCallingThreadMayRunJobsImmediate = may;
        }

        Allocator::ICoreAllocator* mpAllocator = nullptr; // null: the library allocator
        Allocator::ICoreAllocator* mpMetricsAllocator = nullptr; // null: mpAllocator
        int32_t mnThreadCount[4] = {}; // not read: no job thread is started
        uint8_t mnThreadFlags = 0; // not read
        bool mbCallingThreadMayRunJobsImmediate = false;
        bool mbFreshContextForImmediateJobs = true;
        int32_t mnReserved0 = 0; // not read
        bool mbProfiling = false;
        ProfilingCallback mpProfilingCallback = nullptr;
        void* mpProfilingUserData = nullptr;
        int32_t mnPriorityQueueCapacity = 128;
        int32_t mnPriorityQueueReserve = 0; // not read
        int32_t mnPriorityQueueRetries = 20; // not read
        int32_t mnSleepSemaphoreLimit = 33; // not read
        int32_t mnSleepSemaphoresInAdvance = 0;
        int32_t mnJobInstanceLimit = 512; // not read: the pool grows while memory lasts
        int32_t mnJobInstancesInAdvance = 64; // also the size of each further block
        int32_t mnMetricsLimit = 256; // not read
        int32_t mnMetricsInAdvance = 2; // also the size of each further block
        int32_t mnLocalQueueLimit = 128; // not read
        int32_t mnSyncWaitersInAdvance = 32;
        int32_t mnSyncWaitersPerBlock = 32;
        int32_t mnContextsInAdvance = 32;
        int32_t mnContextsPerBlock = 32;
        int32_t mnThreadCount4 = 0; // not read
        int32_t mnJobThreadStackSize = 0x10000; // not read
    };

    JobScheduler() = default;
    // Destroys the scheduler (see Destroy).
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // Builds the scheduler and grows its pools to the counts made in advance.
    // False when it was initialised already or memory ran out.
    bool Initialize(const Parameters& parameters);
    void SetProfilingEnabled(bool enabled);

    // A job that runs as soon as it is ready (now, with immediate running).
    // An invalid handle when the scheduler is not initialised or no job
    // instance could be allocated.
    JobInstanceHandle Add(const EntryPoint& entry, unsigned long a = 0, unsigned long b = 0,
        unsigned long c = 0, unsigned long d = 0);
    // The same, ready only after Enable and after every barrier added to it.
    JobInstanceHandle AddNotReady(const EntryPoint& entry, unsigned long a = 0, unsigned long b = 0,
        unsigned long c = 0, unsigned long d = 0);
    JobInstanceHandle AddNotReady(const EntryPoint& entry, const unsigned long arguments[4]);

    // A context for the calling thread, to give back with JobContext::Release.
    // Null when not initialised or out of memory.
    JobContext* AcquireContext();

    // Runs and waits for every job made ready, then frees the scheduler.
    // Jobs never made ready are dropped. Worker threads must have released
    // their contexts first; handles must not be used afterwards.
    void Destroy();

private:
    JobInstanceHandle Make(const EntryPoint& entry, const unsigned long arguments[4], bool ready);

    Detail::JobSchedulerImpl* m_pImpl = nullptr;
    Allocator::ICoreAllocator* m_pImplAllocator = nullptr;
};

} // namespace Qorv::Jobs
