// snrencode IN.wav OUT.snr [options]: encodes a 16-bit PCM WAV file at
// 22050 Hz as a ".snr" sound asset.
//   --codec xas|pcm|l3   codec (default xas; l3: the in-house layer-3 blocks)
//   --bitrate BITS       l3: bits per second for all channels (default 96000)
//   --format 0|1         chunk format (default 0)
//   --loop START         loop from sample frame START (a multiple of the chunk length)
//   --play-type 0|1|2    memory, streamed, or prefetched then streamed (default 0)
//   --prefetch FRAMES    frames held in the image for play type 2
//   --chunk FRAMES       frames per chunk (default 2048, a multiple of 128)
//   --stream FILE        where the streamed chunks go (play types 1 and 2)
//   --seek-table FILE    write a seek table too
//   --seek-form 0|1, --seek-packed   its form and packed columns

#include "SndAssetWriter.h"
#include "WavFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

int Usage()
{
    std::fprintf(stderr,
        "usage: snrencode IN.wav OUT.snr [--codec xas|pcm|l3] [--bitrate BITS] [--format 0|1] "
        "[--loop START] "
        "[--play-type N] [--prefetch FRAMES] [--chunk FRAMES] [--stream FILE] "
        "[--seek-table FILE] [--seek-form 0|1] [--seek-packed]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        return Usage();
    }
    SoundAsset::AssetSettings settings;
    std::string seekPath, streamPath;
    for (int i = 3; i < argc; ++i) {
        std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (option == "--seek-packed") {
            settings.mSeekSectionFormat = 1;
            continue;
        }
        if (!value) {
            return Usage();
        }
        ++i;
        if (option == "--codec") {
            settings.mCodec = std::strcmp(value, "pcm") == 0 ? SoundAsset::Codec::kPcm16Big
                : std::strcmp(value, "l3") == 0              ? SoundAsset::Codec::kLayer3
                                                             : SoundAsset::Codec::kXas;
        } else if (option == "--bitrate") {
            settings.mBitRate = uint32_t(std::atol(value));
        } else if (option == "--format") {
            settings.mVersion = uint8_t(std::atoi(value));
        } else if (option == "--loop") {
            settings.mbLoop = true;
            settings.mLoopStart = uint32_t(std::atol(value));
        } else if (option == "--play-type") {
            settings.mPlayType = uint8_t(std::atoi(value));
        } else if (option == "--prefetch") {
            settings.mPrefetchSamples = uint32_t(std::atol(value));
        } else if (option == "--chunk") {
            settings.mChunkFrames = uint32_t(std::atol(value));
        } else if (option == "--stream") {
            streamPath = value;
        } else if (option == "--seek-table") {
            seekPath = value;
        } else if (option == "--seek-form") {
            settings.mSeekTableForm = uint8_t(std::atoi(value));
        } else {
            return Usage();
        }
    }
    SoundAsset::WavData wav;
    std::string error;
    if (!SoundAsset::ReadWav(argv[1], &wav, &error)) {
        std::fprintf(stderr, "snrencode: %s\n", error.c_str());
        return 1;
    }
    SoundAsset::EncodedAsset asset;
    uint32_t frames = uint32_t(wav.mSamples.size() / wav.mChannels);
    if (!SoundAsset::SndAssetWriter::Write(
            wav.mSamples.data(), frames, wav.mChannels, wav.mRate, settings, &asset, &error)) {
        std::fprintf(stderr, "snrencode: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!seekPath.empty() && settings.mCodec == SoundAsset::Codec::kLayer3) {
        std::fprintf(stderr, "snrencode: layer-3 assets have no seek table\n");
        return 1;
    }
    if (!WriteFile(argv[2], asset.mImage)
        || (!streamPath.empty() && !WriteFile(streamPath, asset.mStream))
        || (!seekPath.empty() && !WriteFile(seekPath, asset.mSeekTable))) {
        std::fprintf(stderr, "snrencode: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
