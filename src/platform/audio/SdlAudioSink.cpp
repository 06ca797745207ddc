/*
 * Plays through an SDL2 device. Open starts SDL's audio subsystem and opens a device whose
 * callback lands in DeviceCallback. Fill repeatedly asks the render callback for planar samples,
 * interleaves them into SDL's buffer and zero-fills whatever the producer could not supply. Close
 * shuts the device and the subsystem down only as far as Open brought them up.
 */
#include "platform/audio/SdlAudioSink.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace Platform::Audio {

namespace {

// SDL's buffer size in frames.
constexpr uint32_t kDeviceFrames = 512;

bool InitAudioSubsystem()
{
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

} // namespace

float SdlAudioSink::QueryDeviceRate()
{
    // The subsystem is started just for the query and quit again at the end.
    if (!InitAudioSubsystem()) {
        return 0.0f;
    }
    float rate = 0.0f;
#if SDL_VERSION_ATLEAST(2, 24, 0)
    SDL_AudioSpec spec;
    char* name = nullptr;
    if (SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0) {
        rate = float(spec.freq);
        SDL_free(name);
    }
#endif
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return rate;
}

SdlAudioSink::~SdlAudioSink()
{
    Close();
}

bool SdlAudioSink::Open(float rate, uint32_t channels, RenderCallback callback, void* refCon)
{
    // A second Open on an open device is refused.
    if (mDevice || channels == 0 || channels > 8 || !callback) {
        return false;
    }
    if (!InitAudioSubsystem()) {
        return false;
    }
    // Records the subsystem start so Close quits it only when Open started it.
    mbSubsystem = true;
    mChannels = channels;
    mpCallback = callback;
    mpRefCon = refCon;
    // The scratch buffer holds four device buffers, 2048 frames per channel.
    mPlanar.assign(size_t(kDeviceFrames) * 4 * channels, 0);
    SDL_AudioSpec want {};
    want.freq = int(rate);
    // Native-endian 16-bit matches the int16_t samples Fill writes.
    want.format = AUDIO_S16SYS;
    want.channels = uint8_t(channels);
    want.samples = kDeviceFrames;
    want.callback = &SdlAudioSink::DeviceCallback;
    want.userdata = this;
    SDL_AudioSpec have {};
    // SDL converts to whatever the device takes.
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mDevice == 0) {
        // Close quits the subsystem started above.
        Close();
        return false;
    }
    return true;
}

bool SdlAudioSink::Start()
{
    if (!mDevice) {
        return false;
    }
    // SDL opens devices paused. Unpausing starts the callbacks.
    SDL_PauseAudioDevice(mDevice, 0);
    mbRunning = true;
    return true;
}

void SdlAudioSink::Stop()
{
    if (mDevice && mbRunning) {
        SDL_PauseAudioDevice(mDevice, 1);
    }
    mbRunning = false;
}

void SdlAudioSink::Close()
{
    Stop();
    if (mDevice) {
        SDL_CloseAudioDevice(mDevice);
        mDevice = 0;
    }
    if (mbSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mbSubsystem = false;
    }
}

void SdlAudioSink::DeviceCallback(void* self, uint8_t* stream, int length)
{
    auto* sink = static_cast<SdlAudioSink*>(self);
    // The length is in bytes. 2048 bytes of stereo audio is 512 frames.
    uint32_t frames = uint32_t(length) / (2 * sink->mChannels);
    sink->Fill(reinterpret_cast<int16_t*>(stream), frames);
}

void SdlAudioSink::Fill(int16_t* out, uint32_t frames)
{
    uint32_t capacity = uint32_t(mPlanar.size() / mChannels);
    uint32_t done = 0;
    while (done < frames) {
        // Asks for at most what the planar buffer holds per channel.
        uint32_t ask = frames - done < capacity ? frames - done : capacity;
        RenderBuffer buffers[8] = {};
        for (uint32_t c = 0; c < mChannels; ++c) {
            buffers[c].mpData = mPlanar.data() + size_t(c) * capacity;
        }
        mpCallback(mpRefCon, ask, buffers, mChannels);
        uint32_t got = buffers[0].mBytes / 2;
        for (uint32_t i = 0; i < got; ++i) {
            for (uint32_t c = 0; c < mChannels; ++c) {
                out[size_t(done + i) * mChannels + c] = buffers[c].mpData[i];
            }
        }
        done += got;
        // A short answer means the producer is empty, so the loop stops asking.
        if (got < ask) {
            break;
        }
    }
    // Silences the rest. With 512 frames asked and 300 got, 212 frames are zeroed.
    std::memset(out + size_t(done) * mChannels, 0, size_t(frames - done) * mChannels * 2);
}

} // namespace Platform::Audio
