#pragma once
// Where jobs run: a thread's context of a scheduler. A worker thread takes
// one with JobScheduler::AcquireContext, calls RunOneJob in its loop and
// gives it back with Release. A context is used by one thread at a time.

#include <cstdint>

namespace Qorv::Jobs {

namespace Detail {
class JobSchedulerImpl;
struct JobInstance;
} // namespace Detail

class JobContext {
public:
    JobContext(const JobContext&) = delete;
    JobContext& operator=(const JobContext&) = delete;

    // Runs one ready job that may run on `affinity` (a mask; 255 any) and
    // `group`: a job this context left pending, else the best queued
    // job by priority, else one kept apart (priority above 128), else any
    // other. False when there was none.
    bool RunOneJob(uint8_t affinity = 255, uint8_t group = 0);

    // A pooled context goes back to its scheduler; do not use it afterwards.
    void Release();

    // The group set by jobs of run mode 1, for the caller's next steps.
    uint8_t GetGroup() const { return m_group; }
    uint8_t GetAffinity() const { return m_affinity; }

private:
    friend class Detail::JobSchedulerImpl;

    explicit JobContext(Detail::JobSchedulerImpl* scheduler, bool pooled = false);
    void PushPending(Detail::JobInstance* job);
    Detail::JobInstance* PopPending();

    Detail::JobSchedulerImpl* m_pScheduler;
    Detail::JobInstance* m_pPending = nullptr; // jobs made ready while running here
    uint8_t m_affinity = 255;
    uint8_t m_group = 0;
    uint8_t m_row = 255; // none: only job threads have rows
    bool m_bPooled;
};

} // namespace Qorv::Jobs
