#pragma once
// Encoder of the XAS ADPCM coding: for every column of 32 samples it tries
// each predictor and shift, simulating the decoder exactly, and keeps the
// pair with the smallest squared error.

#include <cstdint>
#include <vector>

namespace SoundAsset {

class XasEncoder {
public:
    static constexpr unsigned kBlockSamples = 128;
    static constexpr unsigned kChannelBlockBytes = 76;

    // Encodes interleaved 16-bit samples of `channels` channels; the last
    // block is padded with silence. Appends channels x 76 bytes per block.
    static void Encode(
        const int16_t* interleaved, unsigned frames, unsigned channels, std::vector<uint8_t>& out);
    // One channel block of 128 samples (normalised to -1..1) into 76 bytes.
    static void EncodeChannelBlock(const float* samples, uint8_t* out);
};

} // namespace SoundAsset
