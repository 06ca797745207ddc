/*
 * Turns the system's active voice list into one frame's mixing jobs and starts them. SetupMix
 * refreshes the stage order when the voice set changed and lays out one record per job: either one
 * job over all voices, or the runs from BuildRuns. StartJobs then either executes the records in
 * order on the calling thread, or links them on the scheduler behind empty barrier jobs, one per
 * stage change. WaitForLastJob sleeps on the final job and sums each job's ticks. Records, ticks,
 * handles and runs share one allocation that only grows and is freed in Release.
 */
#include "audio/core/MixJobTree.h"

#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "core/jobs/JobScheduler.h"

#include <cstring>
#include <new>

namespace Qorv::Audio::Core {

namespace {

void EmptyJob(unsigned long, unsigned long, unsigned long, unsigned long) { }

} // namespace

bool MixJobTree::Init(System* system, Mixer* mixers, unsigned mixerCount)
{
    mpSystem = system;
    mpMixers = mixers;
    // A count of zero is treated as one mixer, and a minimum run below one as one.
    mMixerCount = mixerCount ? mixerCount : 1;
    const System::CreateParameters& p = system->mParameters;
    mMinimumRun = p.mMinimumJobRun > 0 ? unsigned(p.mMinimumJobRun) : 1;
    mbMultiJob = p.mbMultiJobMixing;
    mpScheduler = p.mpMixScheduler;
    // A configured template supplies the entry point, but its code and name are set here in either
    // case.
    if (p.mJobTemplates[2].mbUse) {
        mMixEntry = p.mJobTemplates[2].mEntryPoint;
    }
    mMixEntry.SetCode(
        Jobs::kJobEnvironmentNative, reinterpret_cast<const void*>(&QorvAudioCoreMixJob), 0);
    mMixEntry.SetName("AudCorMixJob");
    mEmptyEntry.SetCode(Jobs::kJobEnvironmentNative, reinterpret_cast<const void*>(&EmptyJob), 0);
    // Forces SetupMix to build the stage order on the first frame.
    system->mbVoiceSetChanged = true;
    return true;
}

void MixJobTree::Release()
{
    // Running jobs read the records, so they must end before the memory is freed.
    WaitForLastJob();
    if (mpRecords) {
        mpSystem->Free(mpRecords);
    }
    mpRecords = nullptr;
    mpCpuTicks = nullptr;
    mRecordCapacity = mRecordCount = 0;
}

bool MixJobTree::SetupJobsMemory(unsigned jobs)
{
    // The memory only grows; a request that fits keeps the current block. The old block is freed
    // only after the new one is obtained, so a failure leaves the previous records usable.
    if (jobs <= mRecordCapacity) {
        return true;
    }
    uint32_t recordBytes = RoundUp(sizeof(MixerExecuteParams) * jobs, 128);
    uint32_t tickBytes = RoundUp(sizeof(uint64_t) * jobs, 16);
    uint32_t handleBytes = RoundUp(sizeof(Jobs::JobInstanceHandle) * jobs, 16);
    void* memory = mpSystem->Alloc("Qorv::Audio::Core::Dac - MixJob-related Memory",
        recordBytes + tickBytes + handleBytes + sizeof(Run) * jobs, 128);
    if (!memory) {
        return false;
    }
    if (mpRecords) {
        mpSystem->Free(mpRecords);
    }
    auto* bytes = static_cast<uint8_t*>(memory);
    mpRecords = static_cast<MixerExecuteParams*>(memory);
    mpCpuTicks = reinterpret_cast<uint64_t*>(bytes + recordBytes);
    // One allocation holds, in order: the records (size rounded to 128 bytes), the tick counters,
    // the handles constructed here, and the runs.
    mpHandles = new (bytes + recordBytes + tickBytes) Jobs::JobInstanceHandle[jobs];
    mpRuns = reinterpret_cast<Run*>(bytes + recordBytes + tickBytes + handleBytes);
    mRecordCapacity = jobs;
    return true;
}

unsigned MixJobTree::BuildRuns(const VoiceListNode* voices, unsigned voiceCount, unsigned stages,
    unsigned mixers, unsigned minimumRun, Run* out, unsigned capacity)
{
    unsigned count = 0;
    Run pending {0, 0, 0};
    bool hasPending = false;
    auto emit = [&](const Run& run) {
        if (run.mVoiceCount && count < capacity) {
            out[count++] = run;
        }
    };
    unsigned index = 0;
    for (unsigned stage = 0; stage < stages; ++stage) {
        unsigned first = index;
        // Voices must be sorted by stage, so each stage's voices form the next stretch of the
        // list; voices with a stage at or above `stages` are never reached.
        while (index < voiceCount && voices[index].mpVoice->mProcessingStage == stage) {
            ++index;
        }
        unsigned f = index - first;
        if (f == 0) {
            continue;
        }
        // Short stretches collect in one pending run. It keeps the first stretch's stage number
        // even when it spans later stages, and is emitted before the next long stretch or at the
        // end.
        if (f < minimumRun) {
            if (!hasPending) {
                pending = {uint16_t(first), 0, uint16_t(stage)};
                hasPending = true;
            }
            pending.mVoiceCount = uint16_t(pending.mVoiceCount + f);
            continue;
        }
        if (hasPending) {
            emit(pending);
            hasPending = false;
        }
        // With stage sizes 5, 1, 1, 7, two mixers and a minimum of 3: stage 0 gives runs {0,3} and
        // {3,2}, stages 1 and 2 merge into {5,2} labelled stage 1, and stage 3 gives {7,4} and
        // {11,3}. Empty splits, when there are fewer voices than mixers, are dropped by emit.
        unsigned base = f / mixers;
        unsigned extra = f % mixers;
        unsigned start = first;
        for (unsigned j = 0; j < mixers; ++j) {
            unsigned n = base + (j < extra ? 1 : 0);
            emit({uint16_t(start), uint16_t(n), uint16_t(stage)});
            start += n;
        }
    }
    if (hasPending) {
        emit(pending);
    }
    return count;
}

void MixJobTree::FillRecord(unsigned index, const Run& run)
{
    MixerExecuteParams& r = mpRecords[index];
    // Records are assigned mixers round-robin by index.
    Mixer* mixer = &mpMixers[index % mMixerCount];
    r.mpMixer = mixer;
    r.mpSampleArea = mixer->mCurrent.mpData;
    r.mPoolSize = Mixer::kPoolBytes;
    r.mSixteen = 16;
    r.mMixerSampleRate = mpSystem->GetMixerSampleRate();
    r.mBufferCount = kMixerBufferCount;
    r.mVoiceCount = run.mVoiceCount;
    r.mFirstVoice = run.mFirstVoice;
    r.mFirstStage = run.mStage;
    r.mJobIndex = uint16_t(index);
    r.mpCpuTicks = &mpCpuTicks[index];
}

bool MixJobTree::BuildSingleJobTree()
{
    if (!SetupJobsMemory(1)) {
        return false;
    }
    mRecordCount = 1;
    // One run over all active voices, refilled every frame because the voice count can change.
    FillRecord(0, {0, uint16_t(mpSystem->mActiveVoiceCount), 0});
    return true;
}

bool MixJobTree::BuildMixJobTree()
{
    // Runs beyond this capacity are dropped by BuildRuns rather than written past the memory.
    unsigned capacity = (mStageCount + 4) * mMixerCount;
    if (!SetupJobsMemory(capacity)) {
        return false;
    }
    mRecordCount = BuildRuns(mpSystem->mpActiveVoices, mpSystem->mActiveVoiceCount, mStageCount,
        mMixerCount, mMinimumRun, mpRuns, capacity);
    for (unsigned i = 0; i < mRecordCount; ++i) {
        FillRecord(i, mpRuns[i]);
    }
    return true;
}

bool MixJobTree::SetupMix(uint8_t processingFlag)
{
    System* system = mpSystem;
    bool changed = system->mbVoiceSetChanged;
    if (changed) {
        mStageCount = system->SetVoiceProcessingStages();
        system->mbVoiceSetChanged = false;
    }
    // Single-job mixing refills its one record every frame. Multi-job records are rebuilt only
    // after a voice-set change, or when none have been built yet.
    if (!mbMultiJob) {
        if (!BuildSingleJobTree()) {
            return false;
        }
    } else if ((changed || mRecordCount == 0) && !BuildMixJobTree()) {
        return false;
    }
    uint8_t solo = 0;
    // Solo counts as active for the frame when any active voice has it set.
    for (uint32_t i = 0; i < system->mActiveVoiceCount; ++i) {
        solo |= system->mpActiveVoices[i].mpVoice->mSolo;
    }
    StartJobs(system->mSystemTime, processingFlag, solo);
    return true;
}

void MixJobTree::StartJobs(double systemTime, uint8_t processingFlag, uint8_t soloActive)
{
    for (unsigned i = 0; i < mRecordCount; ++i) {
        MixerExecuteParams& r = mpRecords[i];
        r.mSystemTime = systemTime;
        r.mpVoices = mpSystem->mpActiveVoices;
        r.mProcessingFlag = processingFlag;
        r.mSoloActive = soloActive;
        mpCpuTicks[i] = 0;
    }
    // Without a scheduler, every record runs here in order, so nothing is left outstanding.
    if (!mpScheduler) {
        for (unsigned i = 0; i < mRecordCount; ++i) {
            mpRecords[i].mpMixer->Execute(&mpRecords[i]);
        }
        mbOutstanding = false;
        return;
    }
    Jobs::JobInstanceHandle start = mpScheduler->AddNotReady(mEmptyEntry);
    Jobs::JobInstanceHandle barrier = start;
    Jobs::JobInstanceHandle* group = mpHandles;
    unsigned groupCount = 0;
    for (unsigned i = 0; i < mRecordCount; ++i) {
        // A change in a record's first stage closes the group: a new barrier waits for every job
        // of the previous stage, and the following jobs wait on that barrier.
        if (i > 0 && mpRecords[i].mFirstStage != mpRecords[i - 1].mFirstStage) {
            Jobs::JobInstanceHandle next = mpScheduler->AddNotReady(mEmptyEntry);
            for (unsigned g = 0; g < groupCount; ++g) {
                group[g].AddEvent(next.AddBarrier(), Jobs::JobInstanceHandle::kWhenEnd);
            }
            next.Enable();
            barrier = next;
            groupCount = 0;
        }
        Jobs::JobInstanceHandle job = mpScheduler->AddNotReady(mMixEntry,
            reinterpret_cast<unsigned long>(mpRecords[i].mpMixer),
            reinterpret_cast<unsigned long>(&mpRecords[i]));
        // Each job waits on the current barrier, so no stage starts before the previous one has
        // ended.
        barrier.AddEvent(job.AddBarrier(), Jobs::JobInstanceHandle::kWhenEnd);
        job.Enable();
        group[groupCount++] = job;
    }
    Jobs::JobInstanceHandle end = mpScheduler->AddNotReady(mEmptyEntry);
    for (unsigned g = 0; g < groupCount; ++g) {
        group[g].AddEvent(end.AddBarrier(), Jobs::JobInstanceHandle::kWhenEnd);
    }
    // With no records, the end job waits directly on the start job.
    if (groupCount == 0) {
        barrier.AddEvent(end.AddBarrier(), Jobs::JobInstanceHandle::kWhenEnd);
    }
    end.Enable();
    mLastJob = end;
    mbOutstanding = true;
    // The start job is enabled last, so nothing runs before the whole graph is linked.
    start.Enable();
}

uint64_t MixJobTree::WaitForLastJob()
{
    if (!mbOutstanding) {
        return 0;
    }
    // Sums the tick counters handed to each record, once the end job has finished; answers 0 when
    // no tree is outstanding.
    mLastJob.SleepOn();
    mbOutstanding = false;
    uint64_t ticks = 0;
    for (unsigned i = 0; i < mRecordCount; ++i) {
        ticks += mpCpuTicks[i];
    }
    return ticks;
}

} // namespace Qorv::Audio::Core
