#pragma once
// 16-bit PCM WAV files, read and written field by field.

#include <cstdint>
#include <string>
#include <vector>

namespace SoundAsset {

struct WavData {
    uint32_t mRate = 0;
    uint32_t mChannels = 0;
    std::vector<int16_t> mSamples; // interleaved
};

// False with `error` set for anything but 16-bit PCM.
bool ReadWav(const std::string& path, WavData* wav, std::string* error);
bool WriteWav(const std::string& path, const WavData& wav);

} // namespace SoundAsset
