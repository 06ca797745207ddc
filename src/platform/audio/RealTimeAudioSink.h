#pragma once
// Headless sinks that pull at the device rate on a thread of their own: the
// null sink drops what it pulls, the WAV-file sink writes it (16-bit PCM,
// interleaved) and completes the file's sizes when it closes.

#include "platform/audio/AudioSink.h"

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace Platform::Audio {

class RealTimeAudioSink : public AudioSink {
public:
    // With a path, the pulled samples go into that WAV file.
    RealTimeAudioSink(uint32_t pullFrames, const char* wavPath);
    ~RealTimeAudioSink() override;

    bool Open(float rate, uint32_t channels, RenderCallback callback, void* refCon) override;
    bool Start() override;
    bool IsRunning() const override { return mbRunning.load(); }
    void Stop() override;
    void Close() override;

    PullStatistics Statistics() const;

private:
    void Run();
    void PullOnce();
    bool OpenWav();
    void FinishWav();

    uint32_t mPullFrames;
    char mPath[1024] = {};
    float mRate = 0.0f;
    uint32_t mChannels = 0;
    RenderCallback mpCallback = nullptr;
    void* mpRefCon = nullptr;
    std::thread mThread;
    std::atomic<bool> mbRunning {false};
    std::vector<int16_t> mPlanar;
    std::vector<int16_t> mInterleaved;
    std::FILE* mpFile = nullptr;
    uint64_t mDataBytes = 0;
    std::atomic<uint64_t> mPulls {0};
    std::atomic<uint64_t> mFrames {0};
    std::atomic<uint64_t> mUnderruns {0};
};

} // namespace Platform::Audio
