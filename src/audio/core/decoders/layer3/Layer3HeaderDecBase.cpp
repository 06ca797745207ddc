/*
 * Validates the four-byte layer III header word and derives from it the sampling-frequency index,
 * channel count, frame length after the header and samples per frame.
 */
#include "audio/core/decoders/layer3/Layer3HeaderDecBase.h"

namespace Qorv::Audio::Core {

const uint16_t Layer3HeaderDecBase::sBitRateTable[2][15] = {
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};

const uint32_t Layer3HeaderDecBase::sSampleRateTable[9]
    = {44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000};

bool Layer3HeaderDecBase::ProcessHeader(uint32_t w, Layer3Header* h)
{
    // The mask keeps the 11 sync bits and the two layer bits, which must read layer III.
    if ((w & 0xFFE60000u) != 0xFFE20000u) {
        return false;
    }
    unsigned bitrateIndex = (w >> 12) & 15;
    unsigned rateBits = (w >> 10) & 3;
    if (bitrateIndex == 0 || bitrateIndex == 15 || rateBits == 3) {
        return false;
    }
    bool mpeg1 = (w >> 19) & 1;
    bool notMpeg25 = (w >> 20) & 1;
    if (mpeg1 && !notMpeg25) {
        return false; // the reserved version code
    }
    Layer3Header r;
    r.mMpeg1 = mpeg1 ? 1 : 0;
    r.mLsf = mpeg1 && notMpeg25 ? 0 : 1;
    // MPEG-1 takes indices 0..2, MPEG-2 takes 3..5 and MPEG-2.5 takes 6..8.
    r.mSfIndex = uint8_t(notMpeg25 ? rateBits + (mpeg1 ? 0 : 3) : rateBits + 6);
    r.mProtection = uint8_t((w >> 16) & 1);
    r.mMode = uint8_t((w >> 6) & 3);
    r.mModeExtension = uint8_t((w >> 4) & 3);
    r.mChannels = r.mMode == 3 ? 1 : 2;
    unsigned padding = (w >> 9) & 1;
    // Example: 128 kbit/s at 44100 Hz gives 417 bytes, so 413 after the header without padding;
    // the shift halves the result for the lower frequencies.
    unsigned bytes
        = (sBitRateTable[r.mLsf][bitrateIndex] * 144000u / sSampleRateTable[r.mSfIndex]) >> r.mLsf;
    r.mFrameLength = uint16_t(bytes + padding - 4);
    r.mSamplesPerFrame = uint16_t(1152 >> r.mLsf);
    *h = r;
    return true;
}

} // namespace Qorv::Audio::Core
