#pragma once
// What a scheduler with profiling on reports for every job it ran.

#include "core/jobs/EntryPoint.h"

#include <cstdint>

namespace Qorv::Jobs {

struct JobMetrics {
    char mName[EntryPoint::kMaxNameLength + 1] = {};
    uint8_t mPriority = 0;
    uint8_t mAffinity = 0;
    uint8_t mGroup = 0;
    int64_t mStartNanoseconds = 0; // on Qorv::Thread::GetThreadTime's clock
    int64_t mEndNanoseconds = 0;
};

// Called on the running thread after each job while profiling is on.
using ProfilingCallback = void (*)(const JobMetrics& metrics, void* userData);

} // namespace Qorv::Jobs
