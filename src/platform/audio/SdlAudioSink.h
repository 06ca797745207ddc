#pragma once
// An SDL2 audio device: SDL's callback pulls from the render callback and
// interleaves into the device's 16-bit stream (silence where the producer
// had nothing ready).

#include "platform/audio/AudioSink.h"

#include <cstdint>
#include <vector>

namespace Platform::Audio {

class SdlAudioSink : public AudioSink {
public:
    ~SdlAudioSink() override;
    bool Open(float rate, uint32_t channels, RenderCallback callback, void* refCon) override;
    bool Start() override;
    bool IsRunning() const override { return mbRunning; }
    void Stop() override;
    void Close() override;

    // The default device's rate, 0 when SDL has no audio device.
    static float QueryDeviceRate();

private:
    static void DeviceCallback(void* self, uint8_t* stream, int length);
    void Fill(int16_t* out, uint32_t frames);

    uint32_t mDevice = 0;
    uint32_t mChannels = 0;
    bool mbRunning = false;
    bool mbSubsystem = false;
    RenderCallback mpCallback = nullptr;
    void* mpRefCon = nullptr;
    std::vector<int16_t> mPlanar;
};

} // namespace Platform::Audio
