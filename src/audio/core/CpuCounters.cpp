/*
 * Measures the audio engine's CPU use per frame and drops voices when the load exceeds the budget.
 * CpuCounterManager reads ticks only for counters whose bit is set in the enabled mask and
 * accumulates per-frame totals. Publish moves those totals into the last-frame array under the
 * system lock. CpuLoadBalancer, given the system by Init, measures the time between its Balance
 * calls plus any ticks added through AddTicks, and averages that over three frames. Balance adds
 * each active voice's cost to that average and expels the lowest-priority voices until the
 * estimate fits the budget.
 */
#include "audio/core/CpuCounters.h"

#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "core/stdc/TickSource.h"

namespace Qorv::Audio::Core {

std::atomic<uint32_t> CpuCounterManager::sEnabledCpuCounters {0};
uint64_t CpuCounterManager::sCurrentFrameCpuTicks[kFrameCounters] = {};
uint64_t CpuCounterManager::sLastFrameCpuTicks[kFrameCounters] = {};

uint64_t CpuCounterManager::ReadTicks(uint32_t counter)
{
    if (!IsEnabled(counter)) {
        return 0;
    }
    return StdC::GetTicks();
}

void CpuCounterManager::AddFrameTicks(int index, uint64_t ticks)
{
    // Indices outside 0 to kFrameCounters - 1 (0 to 5) are ignored and nothing is written.
    if (index >= 0 && index < kFrameCounters) {
        sCurrentFrameCpuTicks[index] += ticks;
    }
}

void CpuCounterManager::Publish(System* system)
{
    // With no counter enabled, both arrays are left as they are and no lock is taken.
    if (sEnabledCpuCounters == 0) {
        return;
    }
    system->Lock();
    for (int i = 0; i < kFrameCounters; ++i) {
        sLastFrameCpuTicks[i] = sCurrentFrameCpuTicks[i];
        sCurrentFrameCpuTicks[i] = 0;
    }
    system->Unlock();
}

void CpuCounterManager::Reset()
{
    for (int i = 0; i < kFrameCounters; ++i) {
        sLastFrameCpuTicks[i] = 0;
        sCurrentFrameCpuTicks[i] = 0;
    }
}

void CpuLoadBalancer::Init(System* system)
{
    mpSystem = system;
    ResetOverhead();
}

void CpuLoadBalancer::ResetOverhead()
{
    mOverhead[0] = mOverhead[1] = 0;
    mMeanOverhead = 0.0f;
    mFrameTicks = 0;
    mLastMeasure = CpuCounterManager::ReadTicks(CpuCounterManager::kCounterBalancer);
    mOlder = 0;
}

Voice* CpuLoadBalancer::LowestPriorityVoice() const
{
    System* system = mpSystem;
    // A voice whose creation stamp equals the previous command batch counts as newly created.
    uint32_t lastBatch = system->mCommandTimeStamp - 1;
    Voice* best = nullptr;
    for (uint32_t i = 0; i < system->mActiveVoiceCount; ++i) {
        Voice* voice = system->mpActiveVoices[i].mpVoice;
        if (voice->mState == Voice::kStateExpelled) {
            continue;
        }
        if (!best || voice->mPriority < best->mPriority) {
            best = voice;
            continue;
        }
        if (voice->mPriority > best->mPriority) {
            continue;
        }
        bool voiceNew = voice->mCreationTimeStamp == lastBatch;
        bool bestNew = best->mCreationTimeStamp == lastBatch;
        // Among voices of equal priority, one created in the latest batch wins over one that is
        // not. Otherwise, the voice with the older creation stamp wins.
        if (voiceNew != bestNew) {
            best = voiceNew ? voice : best;
        } else if (voice->mCreationTimeStamp < best->mCreationTimeStamp) {
            best = voice;
        }
    }
    return best;
}

void CpuLoadBalancer::Balance()
{
    uint64_t now = CpuCounterManager::ReadTicks(CpuCounterManager::kCounterBalancer);
    uint64_t overhead = (now - mLastMeasure) + mFrameTicks;
    // The mean covers the two stored values and this one. mOlder alternates 0, 1, so each new
    // value replaces the older stored one. With counters disabled both reads return 0, so overhead
    // is just mFrameTicks.
    mMeanOverhead = float(mOverhead[0] + mOverhead[1] + overhead) / 3.0f;
    mOverhead[mOlder] = overhead;
    mOlder ^= 1;
    mFrameTicks = 0;
    mLastMeasure = now;

    System* system = mpSystem;
    if (system->mCpuBudgetPercent >= 100.0f) {
        return;
    }
    float load = mMeanOverhead;
    for (uint32_t i = 0; i < system->mActiveVoiceCount; ++i) {
        load += system->mpActiveVoices[i].mpVoice->mCpuCost;
    }
    float rate = system->mParameters.mMixerSampleRate;
    // 0.390625 is 100/256, so the subtracted term is the budget's share of one 256-sample frame,
    // in ticks. At 48000 Hz, 1e9 ticks per second and a 50% budget, it is 50 * 1e9 / 18750 ≈
    // 2,666,667, half of the 5,333,333-tick frame.
    load -= system->mCpuBudgetPercent * float(system->mCpuTicksPerSecond) / (rate * 0.390625f);
    while (load > 0.0f) {
        Voice* voice = LowestPriorityVoice();
        // Stops when nothing can be chosen or the lowest priority is 100 or more; since that voice
        // has the lowest priority, every remaining voice is then kept.
        if (!voice || voice->mPriority >= 100.0f) {
            return;
        }
        load -= voice->mCpuCost;
        voice->ExpelImmediate(Voice::kExpelLoadBalancer);
    }
}

} // namespace Qorv::Audio::Core
