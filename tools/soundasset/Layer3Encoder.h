#pragma once
// Encoder of the in-house layer-3 blocks: one block per granule of 576
// samples, one sub-block per pair of channels. A plain quantiser: the
// standard analysis filter bank and long-block MDCT, no scale factors, one
// global gain per granule chosen as the finest that fits the bit budget, and
// the Huffman tables that code each region in the fewest bits. Decoded as a
// fresh stream (which drops 1105 samples of start-up delay), the blocks give
// back the input from its first sample.

#include <cstdint>
#include <vector>

namespace SoundAsset {

class Layer3Encoder {
public:
    static constexpr unsigned kGranule = 576;
    static constexpr unsigned kStartUpDelay = 1105;

    enum class Form {
        kVersion1, // QL31: a marker byte, then the coded granule
        kVersion2, // L32P, L32S: a length head, then the coded granule
    };

    struct Settings {
        Form mForm = Form::kVersion1;
        unsigned mBitRate = 96000; // bits per second for all channels together
        // Version 2: the first two sub-blocks drop the start-up delay themselves
        // (mode 0 extensions that keep their last 0 and 47 samples), the form
        // that L32S counts with; without it the stream keeps the delay (L32P).
        bool mbDropDelay = false;
    };

    struct Encoded {
        std::vector<uint8_t> mData;
        std::vector<uint32_t> mBlockOffsets; // byte offset of every block, then the end
    };

    // Encodes interleaved 16-bit samples at one of the nine layer III rates;
    // false for another rate or no channels.
    static bool Encode(const int16_t* interleaved, unsigned frames, unsigned channels,
        unsigned rate, const Settings& settings, Encoded* out);
    // Blocks needed for `frames` samples of a fresh stream.
    static unsigned BlocksFor(unsigned frames);
    // The seek data of a stream: signed 16-bit big-endian byte counts, one
    // per block (version 1) or one per ten blocks (version 2).
    static std::vector<uint8_t> SeekData(const Encoded& encoded, Form form);
};

} // namespace SoundAsset
