/*
 * Allocates mixers and their sample areas as one block, then runs the voices of one mix job
 * through their plug-in chains one frame at a time. Execute resets the per-voice fields that
 * plug-ins read and write. It runs the input plug-ins through ProcessInputPlugIns, which may
 * gather several short passes into one frame, and then runs the rest through ProcessLaterPlugIns.
 * Plug-ins exchange audio through mCurrent and report results in mFrames and mChannels. Per-voice
 * CPU ticks are averaged over three frames.
 */
#include "audio/core/Mixer.h"

#include "audio/core/CpuCounters.h"
#include "audio/core/PlugIn.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"

#include <cstring>
#include <new>

namespace Qorv::Audio::Core {

Mixer* Mixer::AllocMixers(System* system, unsigned count)
{
    // The Mixer objects come first, padded to 128 bytes, so sample area i starts at header + i x
    // kSampleAreaBytes. For example, 600 bytes of mixers round up to a 640-byte header.
    uint32_t header = RoundUp(sizeof(Mixer) * count, 128);
    auto* memory = static_cast<uint8_t*>(
        system->Alloc("Qorv::Audio::Core::Mixer::Mixer and SampleBuffer Memory",
            header + kSampleAreaBytes * count, 32));
    if (!memory) {
        return nullptr;
    }
    auto* mixers = reinterpret_cast<Mixer*>(memory);
    for (unsigned i = 0; i < count; ++i) {
        // The block is raw memory, so each mixer is constructed in place before Attach points its
        // pools at its own sample area.
        new (&mixers[i]) Mixer();
        mixers[i].Attach(system, memory + header + kSampleAreaBytes * i);
    }
    return mixers;
}

void Mixer::FreeMixers(System* system, Mixer* mixers)
{
    // The mixers and their sample areas are one block, so one Free releases them all.
    system->Free(mixers);
}

void Mixer::Attach(System* system, void* sampleArea)
{
    mpSystem = system;
    auto* area = static_cast<uint8_t*>(sampleArea);
    // Only the three pools are zeroed; the scratch area after them is left as it is.
    std::memset(area, 0, 3 * kPoolBytes);
    SampleBuffer* pools[3] = {&mCurrent, &mSpare, &mGather};
    for (int i = 0; i < 3; ++i) {
        *pools[i] = {system, reinterpret_cast<float*>(area + i * kPoolBytes), 0, kFrameSamples,
            uint8_t(kMixerBufferCount)};
    }
    // Scratch follows the three pools, and its top is the bump pointer that TakeScratch advances.
    mpScratchBase = mpScratchTop = area + 3 * kPoolBytes;
    mpScratchEnd = mpScratchBase + kScratchBytes;
    mMixerSampleRate = system->GetMixerSampleRate();
}

void Mixer::SwapBuffers()
{
    // Only the data pointers swap: a kernel writes the spare frame, then this makes it the current
    // frame.
    float* data = mCurrent.mpData;
    mCurrent.mpData = mSpare.mpData;
    mSpare.mpData = data;
}

void Mixer::ClearCurrent(unsigned channels)
{
    // The count is capped at the pool's channel count, so asking for more channels clears no
    // memory beyond the pool.
    for (unsigned c = 0; c < channels && c < kMixerBufferCount; ++c) {
        std::memset(mCurrent.Channel(c), 0, kFrameSamples * sizeof(float));
    }
}

void* Mixer::TakeScratch(uint32_t bytes)
{
    // Scratch is a bump allocator: 100 bytes takes 128. Blocks are never freed one by one; Execute
    // resets the top for each voice.
    uint32_t rounded = RoundUp(bytes, 128);
    if (uint32_t(mpScratchEnd - mpScratchTop) < rounded) {
        return nullptr;
    }
    void* block = mpScratchTop;
    mpScratchTop += rounded;
    return block;
}

void QorvAudioCoreMixJob(unsigned long mixer, unsigned long params, unsigned long, unsigned long)
{
    // Both words carry addresses: the mixer and its MixerExecuteParams record. The last two
    // arguments are ignored.
    reinterpret_cast<Mixer*>(mixer)->Execute(reinterpret_cast<MixerExecuteParams*>(params));
}

// Within the tail the plug-in's silence is produced and counted; past it the
// voice stops for this frame (false).
bool Mixer::ApplyTail(Voice* voice, unsigned frames, unsigned channels)
{
    // The tail counts samples and is the larger of the two tails. With a tail of 1000 and
    // 256-sample frames, the silent count goes 256, 512, 768, 1024. The fifth call then returns
    // false.
    float tail
        = voice->mRequiredTail > voice->mEndingTail ? voice->mRequiredTail : voice->mEndingTail;
    if (voice->mSilentSamples >= tail) {
        // A count of zero makes every plug-in see first=true when the voice runs again.
        voice->mCompletedCount = 0;
        return false;
    }
    voice->mSilentSamples += float(frames);
    ClearCurrent(channels);
    mFrames = frames;
    mChannels = channels;
    return true;
}

void Mixer::GatherPass(unsigned gathered, unsigned produced)
{
    for (unsigned c = 0; c < mChannels && c < kMixerBufferCount; ++c) {
        // Each channel's produced samples are appended after the `gathered` samples already in the
        // gathering buffer.
        std::memcpy(mGather.Channel(c) + gathered, mCurrent.Channel(c), produced * sizeof(float));
    }
}

int Mixer::ProcessInputPlugIns(PlugInLocationDesc* locations, VoiceListNode*, Voice* voice)
{
    unsigned last = voice->mLastInputIndex;
    unsigned gathered = 0;
    unsigned gatheredChannels = 0;
    bool direct = false;
    // A pass that produces nothing still moves formats on; give up after a few.
    for (int pass = 0; gathered < kFrameSamples && pass < 16; ++pass) {
        unsigned needed = kFrameSamples - gathered;
        unsigned wanted[256];
        mRateScale = 1.0f; // the resamplers' pre-processing sets it for this pass
        // Pre-processing walks backwards: plug-in i records in wanted[i] the frames it must
        // deliver. Its answer, capped at one frame, becomes what plug-in i-1 is asked for. The
        // answer of plug-in 0 is not used.
        for (int i = int(last); i >= 0; --i) {
            wanted[i] = needed;
            PreProcessFunction pre = locations[i].mpModule->mpPreProcess;
            if (pre && i > 0) {
                // First is true for plug-ins that did not complete in the previous frame.
                bool first = unsigned(i) >= voice->mCompletedCount;
                unsigned asked = pre(voice->mppPlugIns[i], this, first, needed);
                needed = asked > kFrameSamples ? kFrameSamples : asked;
            } else if (pre) {
                pre(voice->mppPlugIns[i], this, unsigned(i) >= voice->mCompletedCount, needed);
            }
        }
        mFrames = 0;
        for (unsigned i = 0; i <= last; ++i) {
            PlugIn* plugIn = voice->mppPlugIns[i];
            // CPU ticks are cleared even for bypassed plug-ins.
            plugIn->mCpuTicks = 0;
            mFramesWanted = wanted[i];
            if (plugIn->mBypass) {
                continue;
            }
            bool first = i >= voice->mCompletedCount;
            int result = locations[i].mpModule->mpProcess(plugIn, this, first);
            if (i != 0) {
                continue;
            }
            // Only the source decides silence. That happens when it returns 0, or when it was
            // asked for and gave nothing while the voice was already in its tail.
            if (result == 0 || (wanted[0] == 0 && mFrames == 0 && voice->mSilentSamples > 0.0f)) {
                unsigned frames = wanted[0] ? wanted[0] : needed;
                if (!ApplyTail(voice, frames, plugIn->mOutputChannels)) {
                    // If the tail ends before any sample was gathered, the voice stops. Otherwise
                    // the frame is finished with zeros.
                    if (gathered == 0) {
                        return 0;
                    }
                    pass = 1000; // stop gathering; the rest is zeroed below
                    break;
                }
            } else {
                voice->mSilentSamples = 0.0f;
            }
        }
        if (pass >= 1000) {
            break;
        }
        // The pass is clamped to the room left: 100 frames after 200 already gathered adds only
        // 56.
        unsigned produced = mFrames > kFrameSamples - gathered ? kFrameSamples - gathered : mFrames;
        // A full first pass is already in mCurrent, so the gathering copy and buffer swap are
        // skipped.
        if (pass == 0 && produced == kFrameSamples) {
            direct = true;
            gathered = kFrameSamples;
            break;
        }
        GatherPass(gathered, produced);
        gathered += produced;
        gatheredChannels = mChannels;
        // Each pass moves the clock by its own length: 256 samples at 48000 Hz adds about 5.3 ms.
        mTime += double(produced) / double(mMixerSampleRate);
    }
    if (!direct) {
        // Uses the channels of the last gathering pass, and otherwise what the last plug-in
        // reported.
        mChannels = gatheredChannels ? gatheredChannels : mChannels;
        for (unsigned c = 0; c < mChannels; ++c) {
            std::memset(
                mGather.Channel(c) + gathered, 0, (kFrameSamples - gathered) * sizeof(float));
        }
        // Swapping puts the assembled frame in mCurrent, where the later plug-ins read it.
        float* data = mCurrent.mpData;
        mCurrent.mpData = mGather.mpData;
        mGather.mpData = data;
    }
    mFrames = kFrameSamples;
    return 1;
}

int Mixer::ProcessLaterPlugIns(Voice* voice, unsigned firstIndex)
{
    for (unsigned i = firstIndex; i < voice->mPlugInCount; ++i) {
        PlugIn* plugIn = voice->mppPlugIns[i];
        plugIn->mCpuTicks = 0;
        if (plugIn->mBypass) {
            continue;
        }
        // Later plug-ins are always asked for a full frame, because the input stage delivers one.
        mFramesWanted = kFrameSamples;
        bool first = i >= voice->mCompletedCount;
        int result = voice->mpLocations[i].mpModule->mpProcess(plugIn, this, first);
        // Here any plug-in returning 0 starts the tail, not only the first.
        if (result == 0) {
            if (!ApplyTail(voice, kFrameSamples, plugIn->mOutputChannels)) {
                return 0;
            }
        } else if (i == 0) {
            // Index 0 only runs here when the voice has no input plug-ins.
            voice->mSilentSamples = 0.0f;
        }
    }
    return 1;
}

int Mixer::Execute(MixerExecuteParams* params)
{
    uint64_t jobStart = CpuCounterManager::ReadTicks(CpuCounterManager::kCounterMixer);
    mSoloActive = params->mSoloActive;
    mMixerSampleRate = params->mMixerSampleRate;
    for (unsigned v = 0; v < params->mVoiceCount; ++v) {
        VoiceListNode* node = &params->mpVoices[params->mFirstVoice + v];
        Voice* voice = node->mpVoice;
        uint64_t voiceStart = CpuCounterManager::ReadTicks(CpuCounterManager::kCounterPerVoice);
        voice->mCpuTicks = 0;
        // A voice is silenced when muted, or when some solo is active and the voice is neither
        // soloed nor exempt.
        voice->mSilenced = voice->mMute || (mSoloActive && !voice->mSolo && !voice->mSoloExempt);
        // These fields are per-voice state shared with the plug-ins, so each voice starts clean
        // and nothing carries over from the previous one.
        mTime = params->mSystemTime;
        mRateScale = 1.0f;
        mFrames = 0;
        mChannels = 0;
        mSampleRate = mMixerSampleRate;
        mpScratchTop = mpScratchBase;
        unsigned next = 0;
        bool running = true;
        // 255 marks a voice without input plug-ins, so all its plug-ins run from index 0.
        if (voice->mLastInputIndex != 255) {
            running = ProcessInputPlugIns(voice->mpLocations, node, voice) == 1;
            next = voice->mLastInputIndex + 1u;
        }
        if (!running || ProcessLaterPlugIns(voice, next) == 0) {
            // A stopped voice records no completed plug-ins, so each plug-in restarts with
            // first=true.
            voice->mCompletedCount = 0;
        } else {
            voice->mCompletedCount = voice->mPlugInCount;
        }
        uint64_t ticks
            = CpuCounterManager::ReadTicks(CpuCounterManager::kCounterPerVoice) - voiceStart;
        voice->mCpuTicks = uint32_t(ticks);
        // The cost is the mean of this frame and the two before it: 300, 600 and 900 give 600.
        // mCpuOlder then picks which stored tick to replace, alternating each frame.
        voice->mCpuCost = (voice->mCpuPrevious[0] + voice->mCpuPrevious[1] + float(ticks)) / 3.0f;
        voice->mCpuPrevious[voice->mCpuOlder] = float(ticks);
        voice->mCpuOlder ^= 1;
    }
    if (params->mpCpuTicks) {
        *params->mpCpuTicks
            = CpuCounterManager::ReadTicks(CpuCounterManager::kCounterMixer) - jobStart;
    }
    return 1;
}

} // namespace Qorv::Audio::Core
