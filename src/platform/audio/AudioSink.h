#pragma once
// The host's audio output: a sink that pulls non-interleaved signed 16-bit
// samples from a render callback. Kinds: an SDL2 audio device on a desktop;
// headless, a real-time null sink (pulls at the device rate and drops the
// samples) or a WAV-file sink (the same, writing what it pulls); and an
// offline sink for tests, which pulls only when the test asks.

#include <cstdint>

namespace Platform::Audio {

// One channel's destination: the sink's own memory for at most the frames
// it asks for; the callback copies the samples there (they stay valid while
// the producer refills its rings) and sets the bytes written.
struct RenderBuffer {
    int16_t* mpData;
    uint32_t mBytes; // out: 0 when no samples were ready
};

// Fills one buffer per channel with at most `frames` samples; answers 0.
using RenderCallback
    = int (*)(void* refCon, uint32_t frames, RenderBuffer* buffers, uint32_t channels);

enum class SinkKind : int {
    kNull = 0,
    kSdl = 1,
    kWavFile = 2,
    kOffline = 3,
};

struct SinkSettings {
    SinkKind mKind = SinkKind::kNull;
    // Device rate of the null, WAV and offline sinks.
    float mSampleRate = 44100.0f;
    // Frames per pull of the null and WAV sinks.
    uint32_t mPullFrames = 512;
    // Output file of the WAV sink.
    char mPath[1024] = {};
};

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Sets the stream up at `rate` with `channels` channels.
    virtual bool Open(float rate, uint32_t channels, RenderCallback callback, void* refCon) = 0;
    virtual bool Start() = 0;
    virtual bool IsRunning() const = 0;
    virtual void Stop() = 0;
    virtual void Close() = 0;
    // The producer has filled what it can and waits for the next pull.
    virtual void ProducerIdle() { }
    // A device pulls at its own rate, so a producer that has waited a
    // period for a pull takes the samples as played; a sink that pulls only
    // when asked keeps no time, and its samples wait for it.
    virtual bool KeepsTime() const { return true; }
};

// Statistics of the real-time null and WAV sinks.
struct PullStatistics {
    uint64_t mPulls = 0;
    uint64_t mFramesPulled = 0;
    // Pulls that got fewer frames than asked for.
    uint64_t mUnderruns = 0;
};

// The sink kind the next output opens; process-wide.
void SelectAudioSink(const SinkSettings& settings);
SinkSettings GetAudioSinkSettings();
// The device rate of the selected kind; 0 when it cannot be had.
float QueryHardwareSampleRate();
// A new, closed sink of the selected kind; null when it cannot be made.
AudioSink* CreateAudioSink();
void DestroyAudioSink(AudioSink* sink);
// Statistics of the last real-time null or WAV sink.
PullStatistics GetLastPullStatistics();

} // namespace Platform::Audio
