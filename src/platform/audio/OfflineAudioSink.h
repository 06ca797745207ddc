#pragma once
// A sink that pulls only when asked, for deterministic tests: each Pull
// waits until the producer reports that it is idle, so a test can run as
// fast as it likes without the producer falling behind by wall-clock time.

#include "platform/audio/AudioSink.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace Platform::Audio {

class OfflineAudioSink : public AudioSink {
public:
    bool Open(float rate, uint32_t channels, RenderCallback callback, void* refCon) override;
    bool Start() override;
    bool IsRunning() const override;
    void Stop() override;
    void Close() override;
    void ProducerIdle() override;
    bool KeepsTime() const override { return false; }

    // Pulls `frames` frames after the producer went idle; appends them,
    // interleaved, to the capture when capturing. Answers the frames the
    // producer had ready (fewer is a starved pull), or -1 when the sink is
    // not running or the producer never went idle.
    int Pull(uint32_t frames);
    void SetCapture(bool capture) { mbCapture = capture; }
    const std::vector<int16_t>& Captured() const { return mCaptured; }
    float SampleRate() const { return mRate; }
    uint32_t Channels() const { return mChannels; }

    // The offline sink opened last, or null.
    static OfflineAudioSink* GetCurrent();

private:
    mutable std::mutex mMutex;
    std::condition_variable mIdleChanged;
    bool mbIdle = false;
    bool mbPulling = false;
    bool mbRunning = false;
    bool mbCapture = false;
    float mRate = 0.0f;
    uint32_t mChannels = 0;
    RenderCallback mpCallback = nullptr;
    void* mpRefCon = nullptr;
    std::vector<int16_t> mCaptured;
    std::vector<int16_t> mScratch;
};

} // namespace Platform::Audio
