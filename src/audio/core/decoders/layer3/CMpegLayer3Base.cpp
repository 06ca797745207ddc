/*
 * Requantizes one channel's Huffman values into float lines, then turns every channel's lines of
 * one granule into 576 PCM samples through the synthesis back end. AllocateState must succeed
 * before SharedProcessing, which reads and writes mpState: per channel, kStateFloats floats, the
 * first kLines holding the hybrid overlap and the rest the polyphase history. Dequantize reads
 * mValues and mNonZero, so it has to run for a channel right after that channel's Huffman step and
 * before the next one overwrites them. SharedProcessing then runs stereo, reordering, alias
 * reduction, regrouping, the hybrid filter and the polyphase synthesis, with mGroups and mScratch
 * shared between the steps.
 */
#include "audio/core/decoders/layer3/CMpegLayer3Base.h"

#include "audio/core/System.h"
#include "audio/core/decoders/layer3/Layer3Data.h"
#include "audio/core/decoders/layer3/Layer3Tables.h"

#include <cmath>
#include <cstring>

namespace Qorv::Audio::Core {

CMpegLayer3Base::~CMpegLayer3Base()
{
    FreeState();
}

bool CMpegLayer3Base::AllocateState(System* system, unsigned channels)
{
    Layer3Tables::Get(); // built here, never on the mixer's first decode
    mpStateSystem = system;
    // Size is kStateBytes per channel, so stereo asks for 9216 bytes; the 16-byte alignment suits
    // the four-wide float layout used by the filter bank.
    mpState = static_cast<float*>(
        system->Alloc("Qorv::Audio::Core::Layer3SharedState", size_t(channels) * kStateBytes, 16));
    // mpStateSystem is already set on failure; FreeState copes, since it frees only when mpState
    // is non-null.
    if (!mpState) {
        return false;
    }
    // A zeroed block makes the first granule's overlap-add and synthesis history start from
    // silence.
    std::memset(mpState, 0, size_t(channels) * kStateBytes);
    return true;
}

void CMpegLayer3Base::FreeState()
{
    if (mpState && mpStateSystem) {
        mpStateSystem->Free(mpState);
    }
    // Resetting the pointer makes a second call, including the one from the destructor, do
    // nothing.
    mpState = nullptr;
}

namespace {

// 2^(q/4); q runs from about -400 (the smallest gain less the largest scale
// factors) to 45.
inline float QuarterPower(int q, const Layer3Tables& t)
{
    int i = q - Layer3Tables::kPowerLow;
    // Indexes outside the 1280-entry table clamp to its ends, so very small gains give the
    // smallest power rather than reading out of range.
    i = i < 0 ? 0 : i > 1279 ? 1279 : i;
    return t.mQuarterPower[i];
}

// Lines [begin, end) of one scale: |x|^(4/3) x scale with the sign of x;
// lines at or past `limit` are 0.
void Requantize(const int32_t* values, float* out, unsigned begin, unsigned end, unsigned limit,
    float scale, const Layer3Tables& t)
{
    // Lines in [begin, stop) are requantized and the rest of [begin, end) is zeroed; when begin is
    // already at or past limit, the whole range is zeroed.
    unsigned stop = end < limit ? end : limit;
    unsigned i = begin;
    for (; i < stop; ++i) {
        int32_t x = values[i];
        uint32_t a = uint32_t(x < 0 ? -x : x);
        // Magnitudes below 32 come from mPow43; larger ones use a x cbrt(a) = a^(4/3), e.g. 64
        // gives 64 x 4 = 256.
        float magnitude = a < 32 ? t.mPow43[a] : float(a) * std::cbrt(float(a));
        float v = magnitude * scale;
        out[i] = x < 0 ? -v : v;
    }
    for (; i < end; ++i) {
        out[i] = 0.0f;
    }
}

} // namespace

void CMpegLayer3Base::Dequantize(unsigned channel, const GranuleInfo* gi)
{
    const Layer3Tables& t = Layer3Tables::Get();
    const uint16_t* longBands = Layer3Data::kLongBands[mSfIndex];
    const uint8_t* shortBands = Layer3Data::kShortBands[mSfIndex];
    const ScaleFactors& sf = mScale[channel];
    float* out = mLines[channel];
    // Each scale-factor step lowers the exponent by 2 quarter-steps (factor 2^-0.5) or, with
    // mScalefacScale set, by 4 (factor 2^-1).
    int shift = 2 * (1 + gi->mScalefacScale);
    // The exponent is in quarter powers: a global gain of 210 with a zero factor gives q = 0 and a
    // scale of 1.
    int gain = int(gi->mGlobalGain) - 210;
    unsigned limit = mNonZero;
    bool shortBlocks = gi->mWindowSwitching && gi->mBlockType == 2;
    // Lines below `longEnd` use the long bands: all of them for long blocks,
    // the part below short band 3 for mixed blocks.
    unsigned longEnd = !shortBlocks ? kLines : gi->mMixed ? 3u * shortBands[3] : 0;
    // Stops at the first band that starts at or past longEnd, and clips the last band's end to
    // longEnd; band 21 has no scale factor (factor 0).
    for (unsigned b = 0; b < 22 && longBands[b] < longEnd; ++b) {
        unsigned pre = gi->mPreflag ? Layer3Data::kPretab[b] : 0;
        unsigned factor = b < 21 ? sf.mLong[b] + pre : 0;
        float scale = QuarterPower(gain - shift * int(factor), t);
        unsigned end = longBands[b + 1] < longEnd ? longBands[b + 1] : longEnd;
        Requantize(mValues, out, longBands[b], end, limit, scale, t);
    }
    if (!shortBlocks) {
        return;
    }
    for (unsigned b = gi->mMixed ? 3 : 0; b < 13; ++b) {
        unsigned width = unsigned(shortBands[b + 1] - shortBands[b]);
        for (unsigned w = 0; w < 3; ++w) {
            unsigned factor = b < 12 ? sf.mShort[w][b] : 0;
            // Each subblock-gain step subtracts 8 quarter-steps (a factor of 1/4); e.g. gain 0,
            // subblock gain 1, factor 2 and shift 2 give q = -12, a scale of 2^-3 = 0.125.
            int q = gain - 8 * int(gi->mSubblockGain[w]) - shift * int(factor);
            // Short lines are stored band by band, each band holding its three windows one after
            // another, width lines each.
            unsigned start = 3 * shortBands[b] + w * width;
            Requantize(mValues, out, start, start + width, limit, QuarterPower(q, t), t);
        }
    }
}

void CMpegLayer3Base::AliasReduce(const GranuleInfo* gi, float* lines) const
{
    bool shortBlocks = gi->mWindowSwitching && gi->mBlockType == 2;
    // Pure short blocks get no alias reduction; mixed blocks get it only at the boundary between
    // subbands 0 and 1.
    if (shortBlocks && !gi->mMixed) {
        return;
    }
    unsigned boundaries = shortBlocks ? 1 : 31;
    const Layer3Tables& t = Layer3Tables::Get();
    for (unsigned sb = 1; sb <= boundaries; ++sb) {
        // Butterflies pair lines mirrored around each subband boundary: for sb = 1, (17, 18), (16,
        // 19) down to (10, 25).
        float* up = lines + 18 * sb - 1;
        float* down = lines + 18 * sb;
        for (unsigned i = 0; i < 8; ++i) {
            // Both inputs are saved first because each output depends on both.
            float a = up[-int(i)];
            float b = down[i];
            up[-int(i)] = a * t.mCs[i] - b * t.mCa[i];
            down[i] = b * t.mCs[i] + a * t.mCa[i];
        }
    }
}

void CMpegLayer3Base::ToGroups(const float* lines, float (*groups)[18][4])
{
    for (unsigned g = 0; g < 8; ++g) {
        for (unsigned k = 0; k < 18; ++k) {
            for (unsigned l = 0; l < 4; ++l) {
                groups[g][k][l] = lines[18 * (4 * g + l) + k];
            }
        }
    }
}

void CMpegLayer3Base::SharedProcessing(unsigned granule, float** out)
{
    if (mChannelCount == 2) {
        // mLines is reinterpreted as two channels of 32 subbands by 18 lines, the same memory
        // layout as [2][576].
        Stereo(granule, reinterpret_cast<float(*)[32][18]>(mLines), &mStereoTemp);
    }
    for (unsigned ch = 0; ch < mChannelCount; ++ch) {
        const GranuleInfo* gi = &mGranule[granule][ch];
        float* lines = mLines[ch];
        if (gi->mWindowSwitching && gi->mBlockType == 2) {
            // Short blocks are reordered into mScratch; ToGroups copies them into mGroups before
            // PolySynth reuses mScratch as its own scratch.
            Reorder(gi, lines, mScratch);
            lines = mScratch;
        }
        AliasReduce(gi, lines);
        ToGroups(lines, mGroups);
        float* state = mpState + ch * kStateFloats;
        // Clears the state of the next mChannelsToClear channels in loop order, so a count of 2
        // clears both channels in one call.
        if (mChannelsToClear > 0) {
            std::memset(state, 0, kStateBytes);
            mChannelsToClear--;
        }
        // The overlap-add writes its output back into mGroups, which PolySynth then reads flat;
        // the history begins kLines floats into the channel's state.
        Hybrid(gi, reinterpret_cast<float(*)[8][18][4]>(state), mGroups);
        // The phase goes through an unsigned local because PolySynth takes it by reference, and is
        // stored back as a byte.
        unsigned phase = mPhase[ch];
        PolySynth(state + kLines, out[ch], &mGroups[0][0][0], mScratch, phase);
        mPhase[ch] = uint8_t(phase);
    }
}

} // namespace Qorv::Audio::Core
