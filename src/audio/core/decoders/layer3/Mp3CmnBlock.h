#pragma once
// The head of a version 2 sub-block of the in-house layer-3 coding: a
// big-endian word (bit 15 an extension follows, bit 14 two channels, bits
// 0-11 the sub-block's length with the head) and the optional extension word
// (bits 30-31 mode, 20-29 sample position, 10-19 sample count, 0-9 coded
// granule bytes).

#include <cstdint>

namespace Qorv::Audio::Core {

struct Mp3CmnBlock {
    uint16_t mLength = 0;
    uint8_t mHasExtension = 0;
    uint8_t mTwoChannels = 0;
    uint8_t mMode = 0;
    uint16_t mPosition = 0;
    uint16_t mCount = 0;
    uint16_t mGranuleBytes = 0;

    // Parses the head of the sub-block at `data`, of which `available` bytes
    // may be read (fields past them read as 0); answers the sub-block length.
    unsigned Read(const void* data, int32_t available);
    // Where the coded granule starts in the sub-block.
    unsigned GranuleOffset() const { return mHasExtension ? 6 : 2; }
};

} // namespace Qorv::Audio::Core
