// Side information, scale factors and Huffman decoding of one granule.
#include "audio/core/decoders/layer3/CMpegLayer3Base.h"

#include "audio/core/decoders/layer3/Layer3Data.h"

namespace Qorv::Audio::Core {

bool CMpegLayer3Base::ReadGranuleInfo(Layer3BitReader& bits, GranuleInfo* gi) const
{
    // Only mScfsi survives the reset; every other field starts at zero, so fields this layout does
    // not carry (region counts with window switching, preflag at lower rates, the third table)
    // read as 0.
    uint8_t scfsi[4];
    for (unsigned i = 0; i < 4; ++i) {
        scfsi[i] = gi->mScfsi[i];
    }
    *gi = {};
    for (unsigned i = 0; i < 4; ++i) {
        gi->mScfsi[i] = scfsi[i];
    }
    gi->mPart23Length = uint16_t(bits.Get(12));
    gi->mBigValues = uint16_t(bits.Get(9));
    gi->mGlobalGain = uint16_t(bits.Get(8));
    // The lower sampling frequencies use a 9-bit scalefac_compress, MPEG-1 a 4-bit one.
    gi->mScalefacCompress = uint16_t(bits.Get(mLsf ? 9 : 4));
    gi->mWindowSwitching = uint8_t(bits.Get(1));
    bool valid = true;
    if (gi->mWindowSwitching) {
        gi->mBlockType = uint8_t(bits.Get(2));
        gi->mMixed = uint8_t(bits.Get(1));
        gi->mTableSelect[0] = uint8_t(bits.Get(5));
        gi->mTableSelect[1] = uint8_t(bits.Get(5));
        for (unsigned w = 0; w < 3; ++w) {
            gi->mSubblockGain[w] = uint8_t(bits.Get(3));
        }
        // A switched window with block type 0 is rejected, but only after all its fields are read,
        // so the reader still ends at the right position.
        valid = gi->mBlockType != 0;
    } else {
        for (unsigned r = 0; r < 3; ++r) {
            gi->mTableSelect[r] = uint8_t(bits.Get(5));
        }
        // Region counts exist only without window switching; HuffmanDecode uses fixed region
        // bounds otherwise.
        gi->mRegion0Count = uint8_t(bits.Get(4));
        gi->mRegion1Count = uint8_t(bits.Get(3));
    }
    if (!mLsf) {
        // At lower rates preflag comes from the scale-factor table row instead, set by
        // ReadScaleFactors.
        gi->mPreflag = uint8_t(bits.Get(1));
    }
    gi->mScalefacScale = uint8_t(bits.Get(1));
    gi->mCount1Table = uint8_t(bits.Get(1));
    return valid;
}

namespace {

void ReadMpeg1(Layer3BitReader& bits, const GranuleInfo* gi, bool scfsiGranule, ScaleFactors* sf)
{
    unsigned slen1 = Layer3Data::kSlen[gi->mScalefacCompress & 15][0];
    unsigned slen2 = Layer3Data::kSlen[gi->mScalefacCompress & 15][1];
    if (gi->mWindowSwitching && gi->mBlockType == 2) {
        unsigned firstShort = 0;
        // A mixed block reads 8 long-band factors with slen1, then short bands from 3 on; short
        // bands 0 to 5 use slen1 and 6 to 11 slen2.
        if (gi->mMixed) {
            for (unsigned b = 0; b < 8; ++b) {
                sf->mLong[b] = uint8_t(bits.Get(slen1));
            }
            firstShort = 3;
        }
        for (unsigned b = firstShort; b < 12; ++b) {
            for (unsigned w = 0; w < 3; ++w) {
                sf->mShort[w][b] = uint8_t(bits.Get(b < 6 ? slen1 : slen2));
            }
        }
        for (unsigned w = 0; w < 3; ++w) {
            sf->mShort[w][12] = 0;
        }
        return;
    }
    // The four selection groups are long bands 0 to 5, 6 to 10, 11 to 15 and 16 to 20; the first
    // two use slen1.
    static const unsigned kGroups[5] = {0, 6, 11, 16, 21};
    for (unsigned g = 0; g < 4; ++g) {
        // Skipped groups keep whatever mScale[channel] holds, which is the previous granule's
        // values only because the same array is reused.
        if (scfsiGranule && gi->mScfsi[g]) {
            continue; // kept from the first granule
        }
        for (unsigned b = kGroups[g]; b < kGroups[g + 1]; ++b) {
            sf->mLong[b] = uint8_t(bits.Get(g < 2 ? slen1 : slen2));
        }
    }
    sf->mLong[21] = 0;
}

void ReadLowerRate(Layer3BitReader& bits, const GranuleInfo* gi, bool intensityRight,
    ScaleFactors* sf, uint8_t* preflag)
{
    // The intensity-coded right channel uses half of scalefac_compress and searches rows 3 to 5;
    // other channels search rows 0 to 2, and the search stops at row 2 or 5 whatever the value.
    unsigned value = intensityRight ? gi->mScalefacCompress >> 1 : gi->mScalefacCompress;
    unsigned row = intensityRight ? 3 : 0;
    while (row < 5 && row != 2 && value > Layer3Data::kLsfSlen[row].mLast) {
        ++row;
    }
    const Layer3Data::LsfSlenRow& r = Layer3Data::kLsfSlen[row];
    // The offset within the row is split as a mixed-radix number with slen[3] least significant;
    // e.g. radices 5, 4, 4 for slen[1..3] and u = 23 give slen = {0, 1, 1, 3}.
    unsigned u = value - r.mFirst;
    unsigned slen[4];
    slen[3] = u % r.mRadix[3];
    slen[2] = (u / r.mRadix[3]) % r.mRadix[2];
    slen[1] = (u / (r.mRadix[3] * r.mRadix[2])) % r.mRadix[1];
    slen[0] = u / (r.mRadix[3] * r.mRadix[2] * r.mRadix[1]);
    *preflag = r.mPreflag;
    bool shortBlocks = gi->mWindowSwitching && gi->mBlockType == 2;
    // Partition-count columns: 0 long, 1 pure short, 2 mixed.
    unsigned col = !shortBlocks ? 0 : gi->mMixed ? 2 : 1;
    const uint8_t* counts = Layer3Data::kPartitionCounts[row][col];
    uint8_t values[48] = {};
    unsigned n = 0;
    for (unsigned p = 0; p < 4; ++p) {
        // Reading stops at 48 stored values; no further bits are taken once the buffer is full.
        for (unsigned i = 0; i < counts[p] && n < 48; ++i) {
            values[n++] = uint8_t(bits.Get(slen[p]));
        }
    }
    *sf = {};
    if (!shortBlocks) {
        for (unsigned b = 0; b < 21; ++b) {
            sf->mLong[b] = values[b];
        }
        return;
    }
    unsigned at = 0;
    unsigned firstShort = 0;
    if (gi->mMixed) {
        // In a mixed block the first 6 values fill long bands 0 to 5, and short bands start at 3.
        for (unsigned b = 0; b < 6; ++b) {
            sf->mLong[b] = values[at++];
        }
        firstShort = 3;
    }
    for (unsigned b = firstShort; b < 12; ++b) {
        for (unsigned w = 0; w < 3; ++w) {
            // At most 36 values are taken here (6 + 27 for mixed), so the index stays below 48.
            sf->mShort[w][b] = values[at++ % 48];
        }
    }
}

} // namespace

void CMpegLayer3Base::ReadScaleFactors(
    Layer3BitReader& bits, unsigned channel, GranuleInfo* gi, bool scfsiGranule)
{
    // Only bit 0 of the channel picks the array, so the index stays within mScale.
    ScaleFactors* sf = &mScale[channel & 1];
    if (mMpeg1Rule) {
        ReadMpeg1(bits, gi, scfsiGranule, sf);
        return;
    }
    // Only the right channel of joint stereo with intensity on uses the intensity table rows.
    bool intensityRight = channel == 1 && mFrameMode == 1 && (mModeExtension & 1);
    uint8_t preflag = 0;
    ReadLowerRate(bits, gi, intensityRight, sf, &preflag);
    // The lower-rate preflag is written back into the granule info, where Dequantize reads it.
    gi->mPreflag = preflag;
}

namespace {

// One code word (at most 19 bits) from a filled reader.
[[gnu::always_inline]] inline unsigned DecodeSymbol(Layer3BitReader& bits, const uint32_t* lookup)
{
    unsigned width = Layer3Data::kLookupBits;
    // Starts with a kLookupBits peek; a non-leaf entry gives the next subtable's offset (low 16
    // bits) and peek width (bits 16 to 19), after the bits already peeked are skipped.
    uint32_t e = lookup[bits.PeekFast(width)];
    while (!(e & Layer3Data::kLeaf)) {
        bits.SkipFast(width);
        width = (e >> 16) & 15;
        e = lookup[(e & 0xFFFF) + bits.PeekFast(width)];
    }
    // A leaf holds the bits it consumes in bits 16 to 20 and the symbol in its low byte.
    bits.SkipFast((e >> 16) & 31);
    return e & 0xFF;
}

[[gnu::always_inline]] inline int32_t Signed(Layer3BitReader& bits, int32_t v)
{
    // A sign bit is read only for non-zero values.
    return v != 0 && bits.GetFast(1) ? -v : v;
}

} // namespace

bool CMpegLayer3Base::HuffmanDecode(
    Layer3BitReader& bits, const GranuleInfo* gi, uint32_t end, bool strict)
{
    const uint16_t* longBands = Layer3Data::kLongBands[mSfIndex];
    const uint8_t* shortBands = Layer3Data::kShortBands[mSfIndex];
    unsigned big = 2u * gi->mBigValues;
    if (strict && (big > kLines || end > bits.End() * 8)) {
        return false; // more lines than a granule, or more bits than the data holds
    }
    big = big < kLines ? big : kLines;
    unsigned region1, region2;
    // With window switching, region 1 starts at short band 3 (pure short) or long band 8, and
    // region 2 is empty since its end clips to big.
    if (gi->mWindowSwitching) {
        region1 = gi->mBlockType == 2 && !gi->mMixed ? 3u * shortBands[3] : longBands[8];
        region2 = kLines;
    } else {
        unsigned a = gi->mRegion0Count + 1u;
        unsigned b = gi->mRegion0Count + gi->mRegion1Count + 2u;
        // Region ends fall at long bands region0Count + 1 and region0Count + region1Count + 2,
        // capped at band 22; counts 7 and 7 give longBands[8] and longBands[16].
        region1 = longBands[a < 22 ? a : 22];
        region2 = longBands[b < 22 ? b : 22];
    }
    // Clipping to big lets a region be empty but never run past the big values.
    region1 = region1 < big ? region1 : big;
    region2 = region2 < big ? region2 : big;
    const unsigned ends[3] = {region1, region2, big};
    unsigned i = 0;
    for (unsigned r = 0; r < 3; ++r) {
        const Layer3Data::PairTable& table = Layer3Data::kPairTables[gi->mTableSelect[r] & 31];
        // A selector with no lookup decodes its whole region as zeros; in strict mode only
        // selector 0 may do so.
        if (!table.mpLookup) {
            if (strict && gi->mTableSelect[r] != 0 && i < ends[r]) {
                return false; // a table the standard does not define
            }
            for (; i < ends[r]; ++i) {
                mValues[i] = 0;
            }
            continue;
        }
        unsigned linbits = table.mLinbits;
        for (; i < ends[r]; i += 2) {
            bits.Fill(); // a pair takes at most 19 + 2 x (13 + 1) bits
            unsigned xy = DecodeSymbol(bits, table.mpLookup);
            // The high nibble is x and the low nibble y; with linbits, 15 is an escape that adds
            // linbits more bits of magnitude.
            int32_t x = int32_t(xy >> 4);
            int32_t y = int32_t(xy & 15);
            if (linbits && x == 15) {
                x += int32_t(bits.GetFast(linbits));
            }
            x = Signed(bits, x);
            if (linbits && y == 15) {
                y += int32_t(bits.GetFast(linbits));
            }
            y = Signed(bits, y);
            mValues[i] = x;
            mValues[i + 1] = y;
        }
        // Keeps i at least at the region end, so the next region starts there.
        i = i > ends[r] ? i : ends[r];
    }
    const uint32_t* quad = Layer3Data::kQuadLookup[gi->mCount1Table & 1];
    // The count-1 region decodes quadruples while four lines remain and the reader has not reached
    // end; each symbol bit is a magnitude of 0 or 1.
    while (i + 4 <= kLines && bits.Position() < end) {
        bits.Fill();
        unsigned vwxy = DecodeSymbol(bits, quad);
        int32_t v = Signed(bits, int32_t(vwxy >> 3 & 1));
        int32_t w = Signed(bits, int32_t(vwxy >> 2 & 1));
        int32_t x = Signed(bits, int32_t(vwxy >> 1 & 1));
        int32_t y = Signed(bits, int32_t(vwxy & 1));
        if (bits.Position() > end) {
            break; // overran the part-2-3 length: the last quadruple is dropped
        }
        mValues[i] = v;
        mValues[i + 1] = w;
        mValues[i + 2] = x;
        mValues[i + 3] = y;
        i += 4;
    }
    // Everything from mNonZero on is zero, so Dequantize skips it.
    mNonZero = i;
    for (; i < kLines; ++i) {
        mValues[i] = 0;
    }
    if (strict && bits.Overrun()) {
        return false;
    }
    // The reader is moved to the part-2-3 end whatever was consumed, so the next channel or
    // granule starts at its own boundary.
    bits.SetPosition(end);
    return true;
}

} // namespace Qorv::Audio::Core
