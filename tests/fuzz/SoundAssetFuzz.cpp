// Reads the input as a sound asset: its header, chunks and a seek table made
// of the same bytes, then plays it as a memory image (its size known)
// through a sound asset player for a few mixer frames, so that a damaged
// asset is walked by the player and its decoders. Nothing may read past the
// input.
#include "audio/core/Mixer.h"
#include "audio/core/PlugIn.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/core/decoders/DecoderRegistry.h"
#include "audio/core/sndplayer/SndPlayer1.h"
#include "audio/core/sndplayer/SndPlayerFileFormat.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace Qorv::Audio::Core;
namespace Format = SndPlayerFileFormat;

struct Engine {
    Engine()
    {
        system = System::CreateInstance(
            Qorv::Allocator::ICoreAllocator::GetDefaultAllocator(), 0x4000);
        system->SetMixerSampleRate(22050.0f);
        system->RegisterStandardRunTime();
        system->GetDecoderRegistry()->RegisterAllDecoders();
        mixer = Mixer::AllocMixers(system, 1);
        SystemLock lock(system);
        PlugInConfig1 config {nullptr, SndPlayer1::GetPlugInDescRunTime(), 2};
        voice = Voice::CreateInstance(system, 1, &config);
        player = static_cast<SndPlayer1*>(voice->GetPlugIn(0));
    }
    void Frame()
    {
        system->ExecuteCommandsLock();
        system->ExecuteCommands();
        if (system->mbVoiceSetChanged) {
            system->SetVoiceProcessingStages();
            system->mbVoiceSetChanged = false;
        }
        MixerExecuteParams params {};
        params.mSystemTime = system->mSystemTime;
        params.mpVoices = system->mpActiveVoices;
        params.mMixerSampleRate = system->GetMixerSampleRate();
        params.mVoiceCount = uint16_t(system->mActiveVoiceCount);
        mixer->Execute(&params);
        system->mSystemTime += system->mFrameDuration;
        system->ExecuteCommandsUnlock();
    }

    System* system;
    Mixer* mixer;
    Voice* voice;
    SndPlayer1* player;
};

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void Parse(const uint8_t* data, size_t size)
{
    SndHeader header;
    if (Format::UnpackHeader(data, uint32_t(size), &header)) {
        Check(header.mDataOffset <= size);
        Check(header.mChannels >= 1 && header.mChannels <= 64);
    }
    for (int version = 0; version < 2; ++version) {
        size_t at = 0;
        for (int i = 0; i < 64 && at < size; ++i) {
            uint32_t chunk = 0;
            int result = version
                ? Format::SndPlayerFormat1ChunkParser(data + at, uint32_t(size - at), &chunk)
                : Format::Format0ChunkParser(data + at, uint32_t(size - at), &chunk);
            if (result == Format::kParseNeedMore || chunk == 0) {
                break;
            }
            Check(chunk <= size - at);
            at += chunk;
        }
    }
    Format::SeekResult seek;
    if (Format::SeekTableParser(data, uint32_t(size), 1000, &seek) && seek.mpSeekData) {
        Check(seek.mpSeekData >= data && seek.mpSeekData < data + size);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Engine engine;
    Parse(data, size);
    // A copy of exactly the input's size, so that any over-read is caught.
    std::vector<uint8_t> image(data, data + size);
    {
        SystemLock lock(engine.system);
        Param p[10];
        InitEventParams(engine.system, engine.player->mpDesc, SndPlayer1::kEventPlay, p);
        p[SndPlayer1::kPlayImage].SetPointer(image.data());
        p[SndPlayer1::kPlayImageSize].SetUint(uint32_t(image.size()));
        engine.player->Event1(SndPlayer1::kEventPlay, p);
    }
    for (int i = 0; i < 6; ++i) {
        engine.Frame();
    }
    {
        SystemLock lock(engine.system);
        engine.player->Event1(SndPlayer1::kEventStop, nullptr);
    }
    engine.Frame();
    return 0;
}
