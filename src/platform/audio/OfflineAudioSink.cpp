/*
 * Drives a sink that renders only when a test calls Pull. Each Pull waits until ProducerIdle
 * reports that the producer is idle. It then runs the render callback and clears the idle flag, so
 * every pull needs a new idle report. One mutex and condition variable tie Pull, ProducerIdle and
 * Stop together.
 */
#include "platform/audio/OfflineAudioSink.h"

#include <atomic>
#include <chrono>

namespace Platform::Audio {

namespace {

std::atomic<OfflineAudioSink*> sCurrent {nullptr};

// Only guards against a producer that never started; a working test never waits this long.
constexpr auto kIdleWaitLimit = std::chrono::seconds(30);

} // namespace

OfflineAudioSink* OfflineAudioSink::GetCurrent()
{
    return sCurrent.load();
}

bool OfflineAudioSink::Open(float rate, uint32_t channels, RenderCallback callback, void* refCon)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mRate = rate;
    mChannels = channels;
    mpCallback = callback;
    mpRefCon = refCon;
    // GetCurrent lets a test find the sink that the audio code opened.
    sCurrent = this;
    return true;
}

bool OfflineAudioSink::Start()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mbRunning = true;
    return true;
}

bool OfflineAudioSink::IsRunning() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mbRunning;
}

void OfflineAudioSink::Stop()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mbRunning = false;
    mIdleChanged.notify_all();
    // The producer frees its rings after this: let a pull in progress finish.
    mIdleChanged.wait(lock, [this] { return !mbPulling; });
}

void OfflineAudioSink::Close()
{
    Stop();
    OfflineAudioSink* self = this;
    // Clears the current pointer only if it still points here, so a newer sink is not
    // unregistered.
    sCurrent.compare_exchange_strong(self, nullptr);
}

void OfflineAudioSink::ProducerIdle()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mbIdle = true;
    mIdleChanged.notify_all();
}

int OfflineAudioSink::Pull(uint32_t frames)
{
    std::unique_lock<std::mutex> lock(mMutex);
    // Gives -1 when the wait times out or Stop ended the wait.
    if (!mIdleChanged.wait_for(lock, kIdleWaitLimit, [this] { return mbIdle || !mbRunning; })
        || !mbRunning) {
        return -1;
    }
    mbIdle = false;
    mbPulling = true;
    // Channels are capped at 8, the size of the buffers array.
    uint32_t channels = mChannels < 8 ? mChannels : 8;
    mScratch.assign(size_t(frames) * channels, 0);
    RenderBuffer buffers[8] = {};
    for (uint32_t c = 0; c < channels; ++c) {
        buffers[c].mpData = mScratch.data() + size_t(c) * frames;
    }
    RenderCallback callback = mpCallback;
    void* refCon = mpRefCon;
    // The lock is released during the callback so ProducerIdle and Stop are not blocked. mbPulling
    // makes Stop wait for the callback to finish.
    lock.unlock();
    callback(refCon, frames, buffers, channels);
    lock.lock();
    mbPulling = false;
    mIdleChanged.notify_all();
    uint32_t got = buffers[0].mBytes / 2;
    if (mbCapture) {
        size_t start = mCaptured.size();
        // Interleaves the samples and zero-pads past got. With 2 channels, 4 frames and got 3,
        // eight values are appended and the last two are 0.
        mCaptured.resize(start + size_t(frames) * channels, 0);
        for (uint32_t c = 0; c < channels; ++c) {
            for (uint32_t i = 0; i < got; ++i) {
                mCaptured[start + size_t(i) * channels + c] = buffers[c].mpData[i];
            }
        }
    }
    return int(got);
}

} // namespace Platform::Audio
