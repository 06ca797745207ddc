#pragma once
// Writes ".snr" sound assets exactly as the player reads them: the
// bit-packed big-endian header, chunks in format 0 or 1 and, on request, a
// seek table beside the asset (form 0 or 1, entries plain or as packed
// columns).

#include <cstdint>
#include <string>
#include <vector>

namespace SoundAsset {

enum class Codec {
    kPcm16Big = 2, // codec index 2, "P6B0"
    kXas = 4, // codec index 4, "Xas1"
    kLayer3 = 5, // codec index 5, "QL31": the in-house layer-3 blocks
};

struct AssetSettings {
    Codec mCodec = Codec::kXas;
    uint8_t mVersion = 0; // chunk format 0 or 1
    uint8_t mPlayType = 0; // 0 memory, 1 streamed, 2 prefetched then streamed
    bool mbLoop = false;
    uint32_t mLoopStart = 0; // a multiple of the chunk length
    uint32_t mPrefetchSamples = 0; // play type 2: a multiple of the chunk length
    uint32_t mChunkFrames = 2048; // a multiple of 128
    uint8_t mSeekTableForm = 0; // 0 or 1
    uint8_t mSeekSectionFormat = 0; // 0 plain entries, 1 packed columns
    uint32_t mBitRate = 96000; // layer-3: bits per second for all channels
};

struct EncodedAsset {
    std::vector<uint8_t> mImage; // the asset (header and, for play type 0, every chunk)
    std::vector<uint8_t> mStream; // chunks that live in the asset's file after the image
    std::vector<uint8_t> mSeekTable; // none for the layer-3 codec
};

class SndAssetWriter {
public:
    // Encodes interleaved 16-bit samples. False with `error` set when the
    // input cannot be written (the rate must be the mixer's 22050 Hz).
    // Layer-3 chunks hold whole blocks: the first chunk 1105 samples less than
    // its blocks give (the start-up delay of a fresh stream), the others
    // exactly what their blocks give, so that a chunk ends where a block
    // does; such an asset loops from its start only, is played from memory
    // or streamed (no prefetch) and has no seek table.
    static bool Write(const int16_t* interleaved, uint32_t frames, uint32_t channels, uint32_t rate,
        const AssetSettings& settings, EncodedAsset* out, std::string* error);

    // The header bytes for the given fields (8, 12, 16 or 20 bytes).
    static std::vector<uint8_t> Header(uint8_t version, uint8_t codec, uint32_t channels,
        uint32_t rate, uint8_t playType, bool loop, uint32_t sampleCount, uint32_t loopStart,
        uint32_t prefetch, uint32_t loopOffset);
    // Appends a packed-column value sequence (literal runs and repeat runs).
    static void PackColumn(
        const std::vector<int32_t>& values, std::vector<std::vector<uint8_t>>* runs);
    static void PutNumber(int32_t value, std::vector<uint8_t>& out);
};

} // namespace SoundAsset
