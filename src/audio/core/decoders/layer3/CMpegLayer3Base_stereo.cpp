// Stereo processing (mid/side and intensity, MPEG-1 and the lower sampling
// frequencies) and the reordering of short-block lines.
#include "audio/core/decoders/layer3/CMpegLayer3Base.h"

#include "audio/core/decoders/layer3/Layer3Data.h"
#include "audio/core/decoders/layer3/Layer3Tables.h"

namespace Qorv::Audio::Core {

namespace {

// 1/sqrt(2), the mid/side scale.
constexpr float kInvSqrt2 = 0.70710677f;

// The highest non-zero line below `end`, -1 when there is none.
int HighestNonZero(const float* lines, unsigned end)
{
    for (int i = int(end) - 1; i >= 0; --i) {
        if (lines[i] != 0.0f) {
            return i;
        }
    }
    // An all-zero right channel gives -1, for which FirstLongBandAbove returns band 0 and
    // intensity covers every band.
    return -1;
}

// The first long band that starts above line `top`.
unsigned FirstLongBandAbove(const uint16_t* bands, int top)
{
    unsigned b = 0;
    while (b < 22 && int(bands[b]) <= top) {
        ++b;
    }
    return b;
}

void SetPositions(int32_t* positions, unsigned begin, unsigned end, int32_t value)
{
    for (unsigned i = begin; i < end; ++i) {
        positions[i] = value;
    }
}

} // namespace

void CMpegLayer3Base::Stereo(unsigned granule, float (*lines)[32][18], StereoTemp* temp) const
{
    // Only joint stereo is processed; other modes leave the lines as decoded.
    if (mFrameMode != 1) {
        return;
    }
    float* left = &lines[0][0][0];
    float* right = &lines[1][0][0];
    bool midSide = (mModeExtension & 2) != 0;
    if (!(mModeExtension & 1)) {
        if (midSide) {
            for (unsigned i = 0; i < kLines; ++i) {
                float m = left[i];
                float s = right[i];
                left[i] = (m + s) * kInvSqrt2;
                right[i] = (m - s) * kInvSqrt2;
            }
        }
        return;
    }
    int32_t* pos = temp->mPosition;
    // kNoIntensity marks lines that are not intensity-coded; every other value is an intensity
    // position taken from the right channel's scale factors.
    SetPositions(pos, 0, kLines, kNoIntensity);
    // The left channel's granule info decides long or short handling, while positions come from
    // mScale[1].
    const GranuleInfo& gl = mGranule[granule & 1][0];
    const ScaleFactors& sf = mScale[1];
    const uint16_t* longBands = Layer3Data::kLongBands[mSfIndex];
    const uint8_t* shortBands = Layer3Data::kShortBands[mSfIndex];
    if (!gl.mWindowSwitching || gl.mBlockType != 2) {
        unsigned first = FirstLongBandAbove(longBands, HighestNonZero(right, kLines));
        for (unsigned b = first; b <= 20; ++b) {
            SetPositions(pos, longBands[b], longBands[b + 1], sf.mLong[b]);
        }
        // Lines from long band 21 to the end take band 20's position.
        SetPositions(pos, longBands[21], kLines, pos[longBands[20]]);
    } else {
        unsigned low = gl.mMixed ? 3 : 0;
        bool shortNonZero = false;
        for (unsigned w = 0; w < 3; ++w) {
            int top = -1;
            // Per window, the highest short band holding a non-zero right line is found, from 12
            // down to low; bands above it become intensity-coded.
            for (int b = 12; b >= int(low) && top < 0; --b) {
                unsigned width = unsigned(shortBands[b + 1] - shortBands[b]);
                unsigned start = 3 * shortBands[b] + w * width;
                for (unsigned i = start; i < start + width; ++i) {
                    if (right[i] != 0.0f) {
                        top = b;
                        break;
                    }
                }
            }
            shortNonZero = shortNonZero || (top >= 3);
            for (unsigned b = top < 0 ? low : unsigned(top) + 1; b <= 12; ++b) {
                unsigned width = unsigned(shortBands[b + 1] - shortBands[b]);
                unsigned start = 3 * shortBands[b] + w * width;
                int32_t value = b < 12
                    ? sf.mShort[w][b]
                    : pos[3 * shortBands[11] + w * (shortBands[12] - shortBands[11])];
                SetPositions(pos, start, start + width, value);
            }
        }
        // Only when no window has non-zero right lines from band 3 up does the long part, within
        // the first 54 lines, get intensity positions from long bands up to 7.
        if (gl.mMixed && !shortNonZero) {
            unsigned first = FirstLongBandAbove(longBands, HighestNonZero(right, 54));
            for (unsigned b = first; b <= 7; ++b) {
                SetPositions(pos, longBands[b], longBands[b + 1], sf.mLong[b]);
            }
        }
    }
    const Layer3Tables& t = Layer3Tables::Get();
    // The lower-rate intensity scale is bit 0 of the right channel's scalefac_compress.
    unsigned intensityScale = mGranule[granule & 1][1].mScalefacCompress & 1;
    for (unsigned i = 0; i < kLines; ++i) {
        int32_t p = pos[i];
        if (p == int32_t(kNoIntensity)) {
            continue;
        }
        if (!mLsf) {
            temp->mRatio[i] = t.mTan12[p & 15];
        } else if (p == 0) {
            temp->mLeft[i] = 1.0f;
            temp->mRight[i] = 1.0f;
        } else if (p & 1) {
            temp->mLeft[i] = t.mIo[intensityScale][((p + 1) / 2) & 31];
            temp->mRight[i] = 1.0f;
        } else {
            temp->mLeft[i] = 1.0f;
            temp->mRight[i] = t.mIo[intensityScale][(p / 2) & 31];
        }
    }
    for (unsigned i = 0; i < kLines; ++i) {
        if (pos[i] == int32_t(kNoIntensity)) {
            // Lines without intensity still get mid/side when it is on.
            if (midSide) {
                float m = left[i];
                float s = right[i];
                left[i] = (m + s) * kInvSqrt2;
                right[i] = (m - s) * kInvSqrt2;
            }
        } else if (!mLsf) {
            float ratio = temp->mRatio[i];
            // right = L / (1 + r) and left = r x right, so the two outputs still sum to the
            // decoded left line.
            float x = left[i] / (ratio + 1.0f);
            right[i] = x;
            left[i] = x * ratio;
        } else {
            float l = left[i];
            right[i] = l * temp->mRight[i];
            left[i] = l * temp->mLeft[i];
        }
    }
}

void CMpegLayer3Base::Reorder(const GranuleInfo* gi, const float* in, float* out) const
{
    const uint8_t* shortBands = Layer3Data::kShortBands[mSfIndex];
    // Lines run band by band with three windows in a row; the output interleaves them by
    // frequency, window fastest.
    unsigned first = gi->mMixed ? 3 : 0;
    // A mixed block's long part (everything below short band 3) stays as it is.
    for (unsigned i = 0; i < 3u * shortBands[first]; ++i) {
        out[i] = in[i];
    }
    for (unsigned b = first; b < 13; ++b) {
        unsigned start = 3 * shortBands[b];
        unsigned width = unsigned(shortBands[b + 1] - shortBands[b]);
        for (unsigned f = 0; f < width; ++f) {
            for (unsigned w = 0; w < 3; ++w) {
                // E.g. width 4, f = 1, w = 2: out[start + 5] takes in[start + 9]; in and out must
                // differ since every line moves.
                out[start + 3 * f + w] = in[start + w * width + f];
            }
        }
    }
}

} // namespace Qorv::Audio::Core
