#pragma once
// Handle of a job: the instance and its generation at creation. The instance
// is pooled; once the job has finished its generation moves on and the
// handle reads done, whatever job reuses the instance later.

#include "core/jobs/Event.h"

#include <cstdint>

namespace Qorv::Jobs {

namespace Detail {
class JobSchedulerImpl;
struct JobInstance;
} // namespace Detail

class JobInstanceHandle {
public:
    enum When : int {
        kWhenStart = 0, // any value but kWhenEnd means the start
        kWhenEnd = 1,
    };

    JobInstanceHandle() = default;

    // The handle has an instance.
    bool Valid() const { return m_pInstance != nullptr; }
    // No instance, or the job has finished.
    bool IsDone() const;
    // Lets a job added not ready run once its barriers are released too.
    // Only the first call counts.
    void Enable();
    // Blocks until the job has finished; returns at once when it has.
    void SleepOn();
    // Runs `event` when the job starts (or ends, with kWhenEnd); at once when
    // the job has passed that point. False, doing nothing, only when no
    // waiter record could be allocated.
    bool AddEvent(const Event& event, When when);
    // Adds a dependency to the job and returns the event that releases it.
    // A job that has finished gets none: the event returned is empty. A
    // barrier added after the job was made ready holds back a further run of
    // it, which starts when the barrier is released.
    Event AddBarrier();

private:
    friend class Detail::JobSchedulerImpl;

    static constexpr uint32_t kTypeJob = 1;

    JobInstanceHandle(Detail::JobInstance* instance, uint32_t generation)
        : m_type(kTypeJob)
        , m_pInstance(instance)
        , m_generation(generation)
    {
    }

    uint32_t m_type = 0;
    Detail::JobInstance* m_pInstance = nullptr;
    uint32_t m_generation = 0;
};

} // namespace Qorv::Jobs
