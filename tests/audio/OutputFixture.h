#pragma once
// An engine with a real output: a master voice [SubMix, Dac] pulled by an
// offline (or real-time null) sink of the platform layer.

#include "AudioTestSupport.h"

#include "audio/core/Dac.h"
#include "platform/audio/AudioSink.h"
#include "platform/audio/OfflineAudioSink.h"

namespace AudioTest {

class OutputFixture {
public:
    explicit OutputFixture(float deviceRate,
        Platform::Audio::SinkKind kind = Platform::Audio::SinkKind::kOffline,
        int resampleQuality = 0);
    ~OutputFixture();

    // A source voice [Sine, Send] sending into the master submix.
    Voice* AddSource(float amplitude, float frequency, float offset = 0.0f);
    // Sends the output's start event and waits until it has run.
    void Start(int startMode = 0);
    // Waits until a posted command batch has run.
    void WaitForCommands();
    Platform::Audio::OfflineAudioSink* Sink() const
    {
        return Platform::Audio::OfflineAudioSink::GetCurrent();
    }

    CountingAllocator mAllocator;
    System* mpSystem = nullptr;
    Voice* mpMaster = nullptr;
    Dac* mpDac = nullptr;

private:
    Platform::Audio::SinkSettings mSaved;
};

} // namespace AudioTest
