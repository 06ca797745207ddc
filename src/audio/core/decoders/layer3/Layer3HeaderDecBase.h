#pragma once
// The four-byte MPEG audio layer III frame header.

#include <cstdint>

namespace Qorv::Audio::Core {

struct Layer3Header {
    uint8_t mLsf = 0; // MPEG-2 or MPEG-2.5
    uint8_t mMpeg1 = 1;
    uint8_t mSfIndex = 0; // 0..8: 44.1, 48, 32, 22.05, 24, 16, 11.025, 12, 8 kHz
    uint8_t mMode = 0; // 3: one channel
    uint8_t mModeExtension = 0;
    uint8_t mProtection = 1; // 1: no CRC word
    uint8_t mChannels = 2;
    uint16_t mFrameLength = 0; // bytes after the header
    uint16_t mSamplesPerFrame = 1152;
};

class Layer3HeaderDecBase {
public:
    // kbit/s by bitrate index 0..14: MPEG-1 row, then the lower-rate row.
    static const uint16_t sBitRateTable[2][15];
    static const uint32_t sSampleRateTable[9];

    // Checks the header word (the four bytes read big-endian); false when it
    // is not a valid layer III header (free format included).
    static bool ProcessHeader(uint32_t word, Layer3Header* header);
};

} // namespace Qorv::Audio::Core
