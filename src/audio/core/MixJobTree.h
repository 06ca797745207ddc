#pragma once
// The jobs that mix one frame: one job over all active voices, or (with
// multi-job mixing) jobs per processing stage split over the mixers, with a
// barrier between stages so that a submix has all its inputs before it is
// read. Without a scheduler the jobs run in order on the calling thread.

#include "audio/core/Mixer.h"
#include "core/jobs/EntryPoint.h"
#include "core/jobs/JobInstanceHandle.h"

#include <cstdint>

namespace Qorv::Jobs {
class JobScheduler;
}

namespace Qorv::Audio::Core {

class System;

class MixJobTree {
public:
    // A run of voices mixed by one job.
    struct Run {
        uint16_t mFirstVoice;
        uint16_t mVoiceCount;
        uint16_t mStage;
    };

    bool Init(System* system, Mixer* mixers, unsigned mixerCount);
    void Release();

    // Builds and starts the frame's jobs; rebuilds the processing order first
    // when the voice set changed.
    bool SetupMix(uint8_t processingFlag);
    // Waits for the last started tree; answers the sum of its jobs' ticks.
    uint64_t WaitForLastJob();

    // Splits the stage-sorted voices into job runs: runs shorter than
    // `minimumRun` are merged, longer ones split over `mixers` (the first
    // f mod M jobs take one voice more). Answers the number written.
    static unsigned BuildRuns(const VoiceListNode* voices, unsigned voiceCount, unsigned stages,
        unsigned mixers, unsigned minimumRun, Run* out, unsigned capacity);

    System* mpSystem = nullptr;
    Mixer* mpMixers = nullptr;
    unsigned mMixerCount = 1;
    unsigned mMinimumRun = 1;
    bool mbMultiJob = false;
    Jobs::JobScheduler* mpScheduler = nullptr;
    Jobs::EntryPoint mMixEntry;
    Jobs::EntryPoint mEmptyEntry;
    Jobs::JobInstanceHandle mLastJob;
    bool mbOutstanding = false;

    MixerExecuteParams* mpRecords = nullptr;
    uint64_t* mpCpuTicks = nullptr;
    Run* mpRuns = nullptr;
    Jobs::JobInstanceHandle* mpHandles = nullptr;
    unsigned mRecordCount = 0;
    unsigned mRecordCapacity = 0;
    unsigned mStageCount = 0;

private:
    bool SetupJobsMemory(unsigned jobs);
    bool BuildSingleJobTree();
    bool BuildMixJobTree();
    void FillRecord(unsigned index, const Run& run);
    void StartJobs(double systemTime, uint8_t processingFlag, uint8_t soloActive);
};

} // namespace Qorv::Audio::Core
