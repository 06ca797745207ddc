// The output's thread, its rings and the platform sink.

#include "audio/core/Dac.h"

#include "audio/core/OutputCapabilities.h"
#include "audio/core/System.h"
#include "core/thread/Semaphore.h"
#include "core/thread/Thread.h"
#include "core/thread/ThreadId.h"
#include "core/thread/ThreadTime.h"
#include "core/trace/TracePoint.h"
#include "platform/audio/AudioSink.h"

#include <cstring>
#include <new>

namespace Qorv::Audio::Core {

namespace {

// "Qorv::Audio::Core::Dac::static": the output thread and its semaphore.
struct DacStatic {
    // Runs QorvAudioCoreThreadFunc with the Dac as its argument. It is started only when output is
    // not job-driven, or when a watchdog thread is requested.
    Thread::Thread mThread;
    // Wake-ups for the output thread: the sink callback posts one per render, ReleaseEvent posts
    // two and WaitForDacReleaseCompleted one. It starts at zero, so the first wait blocks until a
    // post or the timeout.
    Thread::Semaphore mSemaphore {0};
    // Set only after Begin succeeded; ReleaseEvent and WaitForDacReleaseCompleted rely on it to
    // know whether a thread exists to wake and join.
    bool mbStarted = false;
};

DacStatic* spStatic = nullptr;
ICoreAllocator* spStaticAllocator = nullptr;
// Id of the running output thread; invalid before it starts and after it returns.
// WaitForDacReleaseCompleted uses it to avoid joining when called on that thread, which could
// never see its own end.
std::atomic<Thread::ThreadId> sOutputThreadId {Thread::kThreadIdInvalid};

// The mixer runs its jobs on this thread; sanitizer builds need far more
// than the 32 KiB the engine asks for.
constexpr size_t kMinimumOutputStack = 512 * 1024;

// Destroys and frees the static block. It does nothing when none exists, so it can run before
// every allocation and at the end of release.
void FreeStatic()
{
    if (!spStatic) {
        return;
    }
    spStatic->~DacStatic();
    System::New2Free(spStatic, spStaticAllocator);
    spStatic = nullptr;
}

// Turns a millisecond count into an absolute time from now, split into seconds and nanoseconds:
// 1500 ms adds {1, 500000000}.
Thread::ThreadTime Relative(unsigned milliseconds)
{
    return Thread::GetThreadTime()
        + Thread::ThreadTime {
            int64_t(milliseconds / 1000), int32_t((milliseconds % 1000) * 1000000)};
}

} // namespace

bool Dac::PlatformAudioInit(System* system)
{
    // Output starts as stereo, and only stereo and HRTF are offered as modes.
    sChannels = 2;
    mAttributes[0].SetInt(kModeStereo);
    OutputCapabilities& caps = OutputCapabilities::Get();
    caps.mModes[0] = kModeStereo;
    caps.mModes[1] = kModeHrtf;
    caps.mModeCount = 2;

    // Each channel's ring starts mRingStride samples after the previous one. With the default
    // 2048-sample ring the block is (2048 + 1024) x 8 channels x 2 bytes = 49152 bytes.
    mRingStride = mRingSize + 1024;
    mpRings = static_cast<int16_t*>(system->Alloc(
        "Qorv::Audio::Core::Dac::mpOutputBuffers", mRingStride * kMaxChannels * 2, 32));
    if (!mpRings) {
        return false;
    }
    std::memset(mpRings, 0, mRingStride * kMaxChannels * 2);
    mQueued = 0;
    mReadPosition = mWritePosition = 0;

    // A block left by an earlier initialisation is destroyed before the new one replaces spStatic.
    FreeStatic();
    void* block = System::New2Alloc(
        "Qorv::Audio::Core::Dac::static", sizeof(DacStatic), 16, system->mpAllocator);
    if (!block) {
        return false;
    }
    spStatic = new (block) DacStatic();
    spStaticAllocator = system->mpAllocator;
    sDacActive = true;
    const System::CreateParameters& p = system->mParameters;
    // Job-driven output without a watchdog gets no thread. mbStarted then stays false, and
    // ReleaseEvent reports the release complete itself.
    if (p.mbJobDrivenOutput && !p.mbOutputWatchdogThread) {
        return true;
    }
    Thread::ThreadParameters parameters;
    parameters.mnStackSize
        = p.mOutputThreadStack > kMinimumOutputStack ? p.mOutputThreadStack : kMinimumOutputStack;
    parameters.mnPriority = p.mOutputThreadPriority;
    parameters.mnProcessor = p.mOutputThreadProcessor;
    parameters.mpName = "QorvAudioCore Dac";
    // If Begin fails, the output counts as inactive, so nothing later waits for a thread that
    // never ran.
    if (spStatic->mThread.Begin(&Dac::QorvAudioCoreThreadFunc, this, &parameters)
        == Thread::kThreadIdInvalid) {
        sDacActive = false;
        return false;
    }
    spStatic->mbStarted = true;
    return true;
}

long Dac::QorvAudioCoreThreadFunc(void* dac)
{
    sOutputThreadId = Thread::GetThreadId();
    static_cast<Dac*>(dac)->QorvAudioCoreThread();
    sOutputThreadId = Thread::kThreadIdInvalid;
    return 0;
}

bool Dac::WaitForHardwareSignal()
{
    // One period of 1536 output samples: waiting at the mixer's rate instead
    // would let a stalled device run the engine at a fraction of real time.
    float output = mAttributes[1].GetFloat();
    // At 48000 Hz this waits 32 ms; a zero or negative output rate falls back to the mixer rate.
    // Answers true when the semaphore was posted and false on timeout.
    unsigned milliseconds = unsigned(1536000.0f / (output > 0.0f ? output : mMixerSampleRate));
    return spStatic->mSemaphore.Wait(Relative(milliseconds)) >= 0;
}

unsigned Dac::SubmitSamplesVirtualMode()
{
    mRingLock.Lock();
    unsigned consumed = 0;
    // Stands in for a device that consumes one 1536-sample period, and takes nothing while fewer
    // samples are queued. The read position wraps: 1024 + 1536 = 2560 becomes 512 on a 2048-sample
    // ring.
    if (mQueued.load() >= 1536) {
        consumed = 1536;
        mReadPosition = (mReadPosition + consumed) % mRingSize;
        mQueued -= consumed;
    }
    mRingLock.Unlock();
    return consumed;
}

void Dac::CopySamplesToOutputBuf(unsigned count)
{
    unsigned channels = sChannels;
    // `first` is the part that fits before the ring's end, and the rest wraps to its start.
    // Writing 400 samples at 1800 of 2048 puts 248 at the end and 152 at the start. Callers pass
    // at most the free space.
    unsigned first = mRingSize - mWritePosition < count ? mRingSize - mWritePosition : count;
    for (unsigned c = 0; c < channels && c < 2; ++c) {
        int16_t* ring = mpRings + c * mRingStride;
        const int16_t* frame = mpFrameOutput[c] + mFrameReadOffset;
        std::memcpy(ring + mWritePosition, frame, first * sizeof(int16_t));
        std::memcpy(ring, frame + first, (count - first) * sizeof(int16_t));
    }
    mWritePosition = (mWritePosition + count) % mRingSize;
    mFrameSamples -= count;
    // Once the frame is fully copied, the offset returns to zero for the next frame.
    mFrameReadOffset = mFrameSamples ? mFrameReadOffset + count : 0;
    // The release ordering pairs with the callback's acquire load, so the copied samples are
    // visible before the count that announces them.
    mQueued.fetch_add(count, std::memory_order_release);
}

int Dac::SubmitSamplesCallback(
    void* refCon, uint32_t frames, Platform::Audio::RenderBuffer* buffers, uint32_t channels)
{
    auto* dac = static_cast<Dac*>(refCon);
    dac->mRingLock.Lock();
    unsigned queued = dac->mQueued.load(std::memory_order_acquire);
    // When the ring holds fewer samples than requested, only those are handed over, and mBytes
    // tells the sink the shorter length.
    unsigned n = frames < queued ? frames : queued;
    unsigned first
        = dac->mRingSize - dac->mReadPosition < n ? dac->mRingSize - dac->mReadPosition : n;
    unsigned ringChannels = sChannels;
    for (uint32_t c = 0; c < channels; ++c) {
        // Channels past those the rings hold, or past two, receive empty buffers.
        if (c >= ringChannels || c >= 2) {
            buffers[c].mBytes = 0;
            continue;
        }
        // Copied while the lock keeps the producer off these samples.
        const int16_t* ring = dac->mpRings + c * dac->mRingStride;
        std::memcpy(buffers[c].mpData, ring + dac->mReadPosition, first * sizeof(int16_t));
        std::memcpy(buffers[c].mpData + first, ring, (n - first) * sizeof(int16_t));
        buffers[c].mBytes = n * 2;
    }
    dac->mReadPosition = (dac->mReadPosition + n) % dac->mRingSize;
    dac->mQueued.fetch_sub(n, std::memory_order_acq_rel);
    dac->mRingLock.Unlock();
    // Wakes the output thread from WaitForHardwareSignal so it refills what was just drained.
    spStatic->mSemaphore.Post(1);
    return 0;
}

void Dac::CollectOutstanding()
{
    // Waits for the jobs started for the previous frame and adds their summed ticks to the frame's
    // CPU count.
    if (mJobs.mbOutstanding) {
        uint64_t ticks = mJobs.WaitForLastJob();
        CpuCounterManager::AddFrameTicks(0, ticks);
    }
}

bool Dac::MixOneFrame()
{
    System* system = mpSystem;
    // Commands run before the mix so that queued changes apply to this frame. A stop or a release
    // can happen inside them, which is why the checks follow.
    system->ExecuteCommands();
    if (!sDacActive) {
        return false; // the output was released: this instance is gone
    }
    if (sProcessingMode == kProcessingStopped) {
        return true;
    }
    sLoadBalancer.Balance();
    // Starts the frame's jobs without waiting for them. The next CollectOutstanding in FillRings
    // waits for them before the frame's samples are copied.
    mJobs.SetupMix(0);
    system->mSystemTime += double(system->mSystemFrameDuration);
    return true;
}

void Dac::QorvAudioCoreThread()
{
    System* system = mpSystem;
    // The thread holds the command lock from here on, including while it waits, and gives it up
    // only in offline mode; `holding` records which state applies.
    system->ExecuteCommandsLock();
    bool holding = true;
    while (sDacActive) {
        int mode = sProcessingMode;
        if (mode == kProcessingOffline) {
            // The client mixes offline frames itself and needs the lock.
            if (holding) {
                system->ExecuteCommandsUnlock();
                holding = false;
            }
        } else {
            if (!holding) {
                system->ExecuteCommandsLock();
                holding = true;
            }
            if (mode == kProcessingStopped) {
                // Commands still run while stopped, so that a start or a release gets through.
                system->ExecuteCommands();
            } else {
                FillRings();
            }
        }
        if (!sDacActive) {
            break; // released: this instance is gone
        }
        if (sProcessingMode == kProcessingRealTime && mQueued.load() < mRingSize) {
            continue; // just started: fill before waiting
        }
        if (mpSink) {
            mpSink->ProducerIdle();
        }
        // A post from the callback or from a release loops back at once, to refill the rings or to
        // notice that sDacActive is false.
        if (WaitForHardwareSignal()) {
            continue;
        }
        // On timeout with no device, or with one that keeps its own time, one period is taken from
        // the rings as if played, so mixing continues at about real time.
        if (!mpSink || mpSink->KeepsTime()) {
            SubmitSamplesVirtualMode();
        } else if (holding) {
            // A sink that keeps no time is never taken to have played what it
            // did not pull: no frame passes, but the commands posted meanwhile
            // still run.
            system->ExecutePostedCommands();
        }
    }
    // State 2 and a null mpOutput tell the system the output is gone; ReleaseEvent set state 1
    // when the release began.
    system->mpOutput = nullptr;
    system->mOutputState = 2;
    if (holding) {
        system->ExecuteCommandsUnlock();
    }
}

void Dac::FillRings()
{
    System* system = mpSystem;
    // Stops once the rings hold mRingSize samples, the mode leaves real time, or a release happens
    // during the commands.
    while (sProcessingMode == kProcessingRealTime && mQueued.load() < mRingSize) {
        CollectOutstanding();
        if (mFrameSamples > 0) {
            // Only the free space is copied; the rest of the frame waits for a later pass, after
            // the callback has drained some samples.
            unsigned space = mRingSize - mQueued.load();
            CopySamplesToOutputBuf(mFrameSamples < space ? mFrameSamples : space);
            continue;
        }
        if (!MixOneFrame()) {
            return;
        }
    }
    CpuCounterManager::Publish(system);
}

void Dac::StartImmediate(int startMode)
{
    // A second start is ignored; a running output must be stopped first.
    if (sProcessingMode != kProcessingStopped) {
        return;
    }
    mFrameSamples = 0;
    mFrameReadOffset = 0;
    // The reset happens under the same lock the callback takes around its reads.
    mRingLock.Lock();
    mQueued = 0;
    mReadPosition = mWritePosition = 0;
    std::memset(mpRings, 0, mRingStride * kMaxChannels * 2);
    mRingLock.Unlock();
    mpSink = Platform::Audio::CreateAudioSink();
    // A sink that fails to open is dropped, and the thread then paces itself by timeouts and
    // SubmitSamplesVirtualMode.
    if (mpSink
        && !mpSink->Open(mAttributes[1].GetFloat(), sChannels, &Dac::SubmitSamplesCallback, this)) {
        QORV_TRACE("Audio", 100, "the audio device could not be opened; mixing goes on without it");
        Platform::Audio::DestroyAudioSink(mpSink);
        mpSink = nullptr;
    }
    sPreviousProcessingMode = sProcessingMode;
    // startMode 1 selects offline processing; any other value selects real time.
    sProcessingMode = startMode == 1 ? kProcessingOffline : kProcessingRealTime;
    if (mpSink) {
        mpSink->Start();
    }
}

void Dac::StopImmediate()
{
    if (sProcessingMode == kProcessingStopped) {
        return;
    }
    // Ring contents and positions are left as they are here; StartImmediate clears them.
    if (mpSink) {
        mpSink->Stop();
        Platform::Audio::DestroyAudioSink(mpSink);
        mpSink = nullptr;
    }
    mQueued = 0;
    sPreviousProcessingMode = sProcessingMode;
    sProcessingMode = kProcessingStopped;
}

bool Dac::Stop(unsigned maxWaitMilliseconds)
{
    System* system = mpSystem;
    if (sProcessingMode == kProcessingStopped) {
        return true;
    }
    system->Lock();
    // The stop is queued as a command under the system lock, and its time stamp shows when it has
    // run.
    EventEvent(kEventStop, nullptr);
    unsigned stamp = system->GetCommandTimeStamp();
    system->Unlock();
    for (unsigned waited = 0; !system->IsCommandComplete(stamp); ++waited) {
        // In offline mode no thread mixes, so the caller mixes frames itself until the stop
        // command runs; the time limit does not apply there.
        if (sProcessingMode == kProcessingOffline) {
            OfflineNonSysJobsModeMixFrame();
        } else if (waited >= maxWaitMilliseconds) {
            return false;
        } else {
            // Each pass sleeps 1 ms, so `waited` counts roughly milliseconds. With 0 an unfinished
            // stop answers false at once.
            Thread::ThreadSleep({0, 1000000});
        }
    }
    return true;
}

void Dac::SuspendSubmitThread()
{
    // The flag is cleared only while stopped; ResumeSubmitThread sets it in any mode.
    if (sProcessingMode == kProcessingStopped) {
        sSubmitThread = false;
    }
}

void Dac::ResumeSubmitThread()
{
    sSubmitThread = true;
}

void Dac::OfflineNonSysJobsModeMixFrame()
{
    System* system = mpSystem;
    // Takes the command lock that the output thread gives up in offline mode.
    system->ExecuteCommandsLock();
    if (sDacActive) {
        // The previous frame's jobs finish before the commands run and the next frame starts.
        CollectOutstanding();
        system->ExecuteCommands();
        // sDacActive is checked again because a release can run among the commands.
        if (sDacActive && sProcessingMode != kProcessingStopped) {
            sLoadBalancer.Balance();
            mJobs.SetupMix(0);
            system->mSystemTime += double(system->mSystemFrameDuration);
        }
    }
    system->ExecuteCommandsUnlock();
    CpuCounterManager::Publish(system);
}

void Dac::ReleaseEvent()
{
    System* system = mpSystem;
    // State 1 marks a release in progress. sDacActive is cleared first, so the thread leaves its
    // loop after its next wake-up.
    system->mOutputState = 1;
    sDacActive = false;
    StopImmediate();
    if (sProcessingMode == kProcessingStopped) {
        sSubmitThread = false;
    }
    FreeMemory();
    if (spStatic && spStatic->mbStarted) {
        // Wakes the output thread; it sees sDacActive false, ends its loop and reports the release
        // complete itself.
        spStatic->mSemaphore.Post(2);
    } else {
        // No thread will report its end.
        system->mpOutput = nullptr;
        system->mOutputState = 2;
    }
}

void Dac::WaitForDacReleaseCompleted(System*)
{
    // Joining is skipped when called on the output thread, which would wait for its own end.
    if (spStatic && spStatic->mbStarted && sOutputThreadId.load() != Thread::GetThreadId()) {
        spStatic->mSemaphore.Post(1);
        Thread::ThreadTime limit = Relative(1000);
        // If the thread has not ended after one second, sDacActive is cleared again and the wait
        // continues without a limit.
        if (spStatic->mThread.WaitForEnd(limit) != Thread::Thread::kStatusEnded) {
            sDacActive = false;
            spStatic->mThread.WaitForEnd();
        }
    }
    // By this point the thread has ended, or never ran, so its static block can be freed.
    FreeStatic();
    OutputCapabilities::Clear();
}

} // namespace Qorv::Audio::Core
