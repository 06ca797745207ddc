/*
 * Decodes one coded granule per call for a core of one or two channels. Decode unpacks an 8-bit
 * head and a granule bit, then reads every channel's side information before any channel's scale
 * factors and Huffman data. It dequantises each channel and passes the granule to SharedProcessing
 * for the sample rows. Reset must run before a fresh stream's first granule, and mBytesUsed tells
 * the caller how far the granule reached.
 */
#include "audio/core/decoders/layer3/QorvLayer3Core.h"

#include <cstring>

namespace Qorv::Audio::Core {

bool QorvLayer3Core::Init(System* system, unsigned channels)
{
    mChannelCount = uint8_t(channels);
    return AllocateState(system, channels);
}

void QorvLayer3Core::Reset()
{
    mSamplesPerGranule = 576;
    mChannelsToClear = mChannelCount;
    mPhase[0] = mPhase[1] = 1;
    std::memset(mGranule, 0, sizeof(mGranule));
    std::memset(mScale, 0, sizeof(mScale));
}

void QorvLayer3Core::Decode(const uint8_t* data, uint32_t size, float** rows)
{
    Layer3BitReader bits;
    bits.Init(data, 0xFFFFFFFFu, 0, size);
    unsigned head = bits.Get(8);
    unsigned version = head >> 6;
    mLsf = version == 3 ? 0 : 1;
    mMpeg1Rule = uint8_t((head >> 6) & 1);
    // Two head bits plus 0, 3 or 6 chosen by the version, capped at 8; for example version 2 with
    // bits 1 gives 4.
    unsigned index = ((head >> 4) & 3) + (version == 3 ? 0 : version == 2 ? 3 : 6);
    mSfIndex = uint8_t(index < 8 ? index : 8);
    mFrameMode = uint8_t((head >> 2) & 3);
    mModeExtension = uint8_t(head & 3);
    unsigned granule = bits.Get(1);
    bool scfsiGranule = !mLsf && granule == 1;
    for (unsigned ch = 0; ch < mChannelCount; ++ch) {
        for (unsigned g = 0; g < 4; ++g) {
            mGranule[granule][ch].mScfsi[g] = uint8_t(scfsiGranule ? bits.Get(1) : 0);
        }
    }
    for (unsigned ch = 0; ch < mChannelCount; ++ch) {
        ReadGranuleInfo(bits, &mGranule[granule][ch]); // not checked: decoded as it stands
    }
    for (unsigned ch = 0; ch < mChannelCount; ++ch) {
        GranuleInfo* gi = &mGranule[granule][ch];
        uint32_t start = bits.Position();
        ReadScaleFactors(bits, ch, gi, scfsiGranule);
        HuffmanDecode(bits, gi, start + gi->mPart23Length, false);
        Dequantize(ch, gi);
    }
    SharedProcessing(granule, rows);
    // Bits rounded up to whole bytes; for example 1001 bits give 126.
    mBytesUsed = (bits.Position() + 7) / 8;
}

} // namespace Qorv::Audio::Core
