/*
 * Checks the Layer 3 back end of CMpegLayer3Base (hybrid filter bank, polyphase synthesis, stereo
 * processing, reordering and dequantization) against direct double-precision formulas and
 * hand-worked cases. ReferenceSynthesis keeps its own overlap and V history, so feeding it and the
 * decoder the same run of granules also checks the state carried between calls. The tests give
 * Hybrid the state as an [8][18][4] overlap array and PolySynth the same buffer from float 576 on.
 * Subband lines are regrouped four subbands at a time before Hybrid. StereoRig builds a
 * joint-stereo decoder state, and the reorder test ends by running Dequantize and SharedProcessing
 * on an 8 kHz mixed block.
 */
#include "audio/core/decoders/layer3/CMpegLayer3Base.h"
#include "audio/core/decoders/layer3/Layer3Data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace Qorv::Audio::Core;

const double kPi = 3.14159265358979323846;

// The standard's filter banks evaluated directly, in double: IMDCT with the
// block type's window, overlap-add, frequency inversion and the subband
// synthesis with its 1024-value V vector and window D.
class ReferenceSynthesis {
public:
    // lines[sb][k] (after reordering and alias reduction) to 576 samples.
    void Granule(const float (*lines)[18], unsigned blockType, bool mixed, float* out)
    {
        // Per subband and time slot, the IMDCT output after overlap-add and frequency inversion;
        // it feeds the synthesis loop below.
        double time[32][18];
        for (unsigned sb = 0; sb < 32; ++sb) {
            double x[36] = {};
            // In a mixed block only the two lowest subbands stay long; every other subband is
            // short.
            bool shortBlock = mixed ? sb >= 2 : blockType == 2;
            // The long subbands of a mixed block use the normal window (type 0), whatever the
            // granule's block type.
            unsigned type = mixed && sb < 2 ? 0 : blockType;
            if (shortBlock) {
                for (unsigned w = 0; w < 3; ++w) {
                    for (unsigned i = 0; i < 12; ++i) {
                        double y = 0.0;
                        for (unsigned k = 0; k < 6; ++k) {
                            y += lines[sb][3 * k + w]
                                * std::cos(kPi / 24 * (2 * i + 7) * (2 * k + 1));
                        }
                        x[6 + 6 * w + i] += y * std::sin(kPi / 12 * (i + 0.5));
                    }
                }
            } else {
                // 36-point IMDCT of the 18 lines, shaped by the window of the block type.
                for (unsigned i = 0; i < 36; ++i) {
                    double y = 0.0;
                    for (unsigned k = 0; k < 18; ++k) {
                        y += lines[sb][k] * std::cos(kPi / 72 * (2 * i + 19) * (2 * k + 1));
                    }
                    x[i] = y * Window(type, i);
                }
            }
            // The first half is added to the previous granule's second half, and this granule's
            // second half is kept for the next call.
            for (unsigned i = 0; i < 18; ++i) {
                time[sb][i] = x[i] + mOverlap[sb][i];
                mOverlap[sb][i] = x[18 + i];
                // Odd samples of odd subbands are negated only after the overlap is saved, so the
                // stored overlap is never inverted.
                if ((sb & 1) && (i & 1)) {
                    time[sb][i] = -time[sb][i];
                }
            }
        }
        for (unsigned slot = 0; slot < 18; ++slot) {
            // Shifts V by 64 and drops the oldest 64 values: 960 of the 1024 doubles are kept.
            std::memmove(mV + 64, mV, sizeof(double) * 960);
            // Matrixing: 64 new V values from the 32 subband samples of this slot.
            for (unsigned i = 0; i < 64; ++i) {
                double sum = 0.0;
                for (unsigned k = 0; k < 32; ++k) {
                    sum += std::cos((16 + i) * (2 * k + 1) * kPi / 64) * time[k][slot];
                }
                mV[i] = sum;
            }
            double u[512];
            // U takes, from each of the 8 blocks of 128 V values, the first 32 and the last 32
            // (offsets 96..127).
            for (unsigned i = 0; i < 8; ++i) {
                for (unsigned j = 0; j < 32; ++j) {
                    u[64 * i + j] = mV[128 * i + j];
                    u[64 * i + 32 + j] = mV[128 * i + 96 + j];
                }
            }
            for (unsigned j = 0; j < 32; ++j) {
                double sum = 0.0;
                for (unsigned i = 0; i < 16; ++i) {
                    sum += u[j + 32 * i] * Layer3Data::kWindow[j + 32 * i] / 65536.0;
                }
                // 18 slots of 32 samples fill the 576 outputs.
                out[32 * slot + j] = float(sum);
            }
        }
    }

private:
    // Window takes only types 0, 1 and 3: block type 2 always goes through the short path, and
    // mixed long subbands use type 0. Type 1 runs normal for 18 samples, flat for 6, falls as the
    // second half of a short window over 24..29 and ends in zeros; type 3 is its mirror.
    static double Window(unsigned type, unsigned i)
    {
        double normal = std::sin(kPi / 36 * (i + 0.5));
        if (type == 1) {
            return i < 18 ? normal
                : i < 24  ? 1.0
                : i < 30  ? std::sin(kPi / 12 * (i - 18 + 0.5))
                          : 0.0;
        }
        if (type == 3) {
            return i < 6 ? 0.0
                : i < 12 ? std::sin(kPi / 12 * (i - 6 + 0.5))
                : i < 18 ? 1.0
                         : normal;
        }
        return normal;
    }

    // Both start at zero, matching a zeroed decoder state, and carry over from one Granule call to
    // the next.
    double mOverlap[32][18] = {};
    double mV[1024] = {};
};

// Random granules of every block type through Hybrid and PolySynth against
// the direct evaluation: equal within 1e-5 of full scale, granule after
// granule (so the overlap and the synthesis history are checked too).
TEST(Layer3BackEnd, FilterBanksMatchTheStandardsFormulas)
{
    struct Step {
        uint8_t mBlockType;
        bool mbMixed;
    };
    // The sequence moves through every block type, including mixed blocks, so the overlap is
    // checked across each kind of window change.
    const Step steps[] = {{0, false}, {0, false}, {1, false}, {2, false}, {2, false}, {3, false},
        {0, false}, {2, true}, {2, true}, {1, false}, {3, false}, {0, false}};
    ReferenceSynthesis reference;
    std::vector<float> state(CMpegLayer3Base::kStateFloats, 0.0f);
    // PolySynth advances phase on each call; the reference needs no phase of its own.
    unsigned phase = 1;
    uint32_t seed = 12345;
    for (size_t n = 0; n < std::size(steps); ++n) {
        SCOPED_TRACE(testing::Message() << "granule " << n);
        float lines[32][18];
        for (auto& sb : lines) {
            for (float& v : sb) {
                // Linear congruential step; the top 24 bits give a value in [0, 1), which maps to
                // [-0.125, 0.125).
                seed = seed * 1664525u + 1013904223u;
                v = (float(seed >> 8) / float(1u << 24) - 0.5f) * 0.25f;
            }
        }
        GranuleInfo gi {};
        // Any block other than a plain long one needs window switching for the decoder to read its
        // block type.
        gi.mWindowSwitching = steps[n].mBlockType != 0 || steps[n].mbMixed;
        gi.mBlockType = steps[n].mBlockType;
        gi.mMixed = steps[n].mbMixed;
        alignas(16) float groups[8][18][4];
        for (unsigned g = 0; g < 8; ++g) {
            for (unsigned k = 0; k < 18; ++k) {
                for (unsigned l = 0; l < 4; ++l) {
                    groups[g][k][l] = lines[4 * g + l][k];
                }
            }
        }
        CMpegLayer3Base::Hybrid(&gi, reinterpret_cast<float(*)[8][18][4]>(state.data()), groups);
        float ours[576], scratch[576], want[576];
        // PolySynth reads the hybrid output from groups and uses scratch as 576 floats of working
        // space.
        CMpegLayer3Base::PolySynth(state.data() + 576, ours, &groups[0][0][0], scratch, phase);
        reference.Granule(lines, steps[n].mBlockType, steps[n].mbMixed, want);
        for (unsigned i = 0; i < 576; ++i) {
            ASSERT_NEAR(ours[i], want[i], 1e-5f) << "sample " << i;
        }
    }
}

// The synthesis phase moves by two per granule and comes back after eight;
// zeros after a reset give zeros.
TEST(Layer3BackEnd, PhaseAndSilence)
{
    std::vector<float> state(CMpegLayer3Base::kStateFloats, 0.0f);
    GranuleInfo gi {};
    unsigned phase = 1;
    for (int n = 0; n < 8; ++n) {
        // Zero input on every granule, starting from zeroed state.
        alignas(16) float groups[8][18][4] = {};
        float out[576], scratch[576];
        CMpegLayer3Base::Hybrid(&gi, reinterpret_cast<float(*)[8][18][4]>(state.data()), groups);
        CMpegLayer3Base::PolySynth(state.data() + 576, out, &groups[0][0][0], scratch, phase);
        // After n+1 granules the phase is (1 - 2(n+1)) mod 16: 15 after the first and 1 again
        // after the eighth.
        EXPECT_EQ(phase, (1u + 16u - 2u * unsigned(n + 1) % 16u) % 16u);
        for (float v : out) {
            ASSERT_EQ(v, 0.0f);
        }
    }
    EXPECT_EQ(phase, 1u);
}

// A decoder state for the stereo cases: joint stereo at 44.1 kHz (or 22.05
// kHz for the lower-rate cases).
struct StereoRig {
    StereoRig(uint8_t modeExtension, bool lsf)
    {
        b.mChannelCount = 2;
        b.mFrameMode = 1;
        b.mModeExtension = modeExtension;
        b.mLsf = lsf ? 1 : 0;
        b.mSfIndex = lsf ? 3 : 0;
        for (unsigned i = 0; i < 576; ++i) {
            lines[0][i] = 0.5f + 0.001f * float(i);
            lines[1][i] = 0.0f;
        }
    }
    // Stereo on granule 0, with each 576-line channel seen as 32 subbands of 18 lines.
    void Run() { b.Stereo(0, reinterpret_cast<float(*)[32][18]>(lines), &temp); }

    CMpegLayer3Base b;
    float lines[2][576];
    CMpegLayer3Base::StereoTemp temp;
};

// Mid/side and intensity stereo by the cases of their rules.
TEST(Layer3BackEnd, StereoProcessing)
{
    // 1/sqrt(2) as a float, the mid/side factor.
    const float k = 0.70710677f;
    {
        SCOPED_TRACE("not joint stereo: untouched");
        StereoRig rig(3, false);
        // Frame mode 0 with mode extension 3: the extension must be ignored outside joint stereo.
        rig.b.mFrameMode = 0;
        rig.lines[1][10] = 0.25f;
        rig.Run();
        EXPECT_EQ(rig.lines[0][10], 0.51f);
        EXPECT_EQ(rig.lines[1][10], 0.25f);
    }
    {
        SCOPED_TRACE("mid/side only");
        // Mode extension 2 is mid/side without intensity, as the bit test further down reads it.
        StereoRig rig(2, false);
        for (unsigned i = 0; i < 576; ++i) {
            rig.lines[1][i] = 0.25f;
        }
        rig.Run();
        for (unsigned i = 0; i < 576; ++i) {
            float m = 0.5f + 0.001f * float(i);
            ASSERT_FLOAT_EQ(rig.lines[0][i], (m + 0.25f) * k);
            ASSERT_FLOAT_EQ(rig.lines[1][i], (m - 0.25f) * k);
        }
    }
    struct Case {
        const char* mName;
        bool mbLsf;
        uint8_t mModeExtension;
        int mRightNonZeroAt; // -1: the right channel is all zero
        // At lower rates, odd position p scales the left by base^((p+1)/2) and even p scales the
        // right by base^(p/2), with base 2^-0.25 at scale 0 and 2^-0.5 at scale 1: position 3 at
        // scale 0 gives 2^-0.5, and position 4 at scale 1 gives 0.5.
        uint8_t mPosition; // every long band's position
        uint16_t mScalefacCompress;
        float mLeftFactor; // expected left = line x factor, right = line x right factor
        float mRightFactor;
    };
    // Position 2 at MPEG-1 splits by tan(pi/6), about 0.577: left about 0.366 and right about
    // 0.634 of the line.
    const double tan2 = std::tan(2 * kPi / 12);
    const Case cases[] = {
        {"MPEG-1 position 0: all to the right", false, 1, -1, 0, 0, 0.0f, 1.0f},
        {"MPEG-1 position 2", false, 1, -1, 2, 0, float(tan2 / (1 + tan2)), float(1 / (1 + tan2))},
        {"MPEG-1 position 6: all to the left", false, 1, -1, 6, 0, 1.0f, 0.0f},
        {"MPEG-1 above a non-zero right line", false, 1, 100, 2, 0, float(tan2 / (1 + tan2)),
            float(1 / (1 + tan2))},
        {"position 7 with mid/side", false, 3, -1, 7, 0, k, k},
        {"position 7 without mid/side", false, 1, -1, 7, 0, 1.0f, 0.0f},
        {"lower rates position 0", true, 1, -1, 0, 0, 1.0f, 1.0f},
        {"lower rates odd position, scale 0", true, 1, -1, 3, 0, float(std::pow(2.0, -0.5)), 1.0f},
        {"lower rates even position, scale 1", true, 1, -1, 4, 1, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        StereoRig rig(c.mModeExtension, c.mbLsf);
        // Every long band of the right channel gets the same intensity position.
        std::memset(rig.b.mScale[1].mLong, c.mPosition, sizeof(rig.b.mScale[1].mLong));
        // The right channel's compress value sets the intensity scale in the lower-rate cases.
        rig.b.mGranule[0][1].mScalefacCompress = c.mScalefacCompress;
        if (c.mRightNonZeroAt >= 0) {
            rig.lines[1][c.mRightNonZeroAt] = 0.125f;
        }
        float before[2][576];
        std::memcpy(before, rig.lines, sizeof(before));
        rig.Run();
        const uint16_t* b = Layer3Data::kLongBands[rig.b.mSfIndex];
        unsigned first = 0;
        while (c.mRightNonZeroAt >= 0 && b[first] <= unsigned(c.mRightNonZeroAt)) {
            ++first;
        }
        for (unsigned i = 0; i < 576; ++i) {
            if (i < b[first]) {
                // Below the intensity bands: mid/side when on, else as they were.
                float m = before[0][i], s = before[1][i];
                bool ms = c.mModeExtension & 2;
                ASSERT_FLOAT_EQ(rig.lines[0][i], ms ? (m + s) * k : m) << "line " << i;
                ASSERT_FLOAT_EQ(rig.lines[1][i], ms ? (m - s) * k : s) << "line " << i;
                continue;
            }
            ASSERT_NEAR(rig.lines[0][i], before[0][i] * c.mLeftFactor, 1e-6f) << "line " << i;
            // Intensity rebuilds the right channel from the left line, hence before[0] on both
            // sides.
            ASSERT_NEAR(rig.lines[1][i], before[0][i] * c.mRightFactor, 1e-6f) << "line " << i;
        }
    }
    {
        SCOPED_TRACE("short blocks: each window from above its own highest band");
        StereoRig rig(1, false);
        // Short blocks for the granule, with every short position of the right channel set to 6.
        rig.b.mGranule[0][0].mWindowSwitching = 1;
        rig.b.mGranule[0][0].mBlockType = 2;
        std::memset(rig.b.mScale[1].mShort, 6, sizeof(rig.b.mScale[1].mShort));
        const uint8_t* sb = Layer3Data::kShortBands[0];
        unsigned width5 = sb[6] - sb[5];
        // Within a band the lines are grouped by window, width lines each, starting at 3 times the
        // band start.
        rig.lines[1][3 * sb[5] + 1 * width5] = 0.125f; // window 1, band 5
        float before[2][576];
        std::memcpy(before, rig.lines, sizeof(before));
        rig.Run();
        for (unsigned band = 0; band < 13; ++band) {
            unsigned width = sb[band + 1] - sb[band];
            for (unsigned w = 0; w < 3; ++w) {
                // Only window 1 has a non-zero right line, in band 5, so only its bands above 5
                // are intensity-coded; windows 0 and 2 are processed in every band.
                bool processed = w != 1 || band > 5;
                for (unsigned f = 0; f < width; ++f) {
                    unsigned i = 3 * sb[band] + w * width + f;
                    // Position 6 keeps the left line as it is and zeroes the right.
                    ASSERT_NEAR(rig.lines[0][i], before[0][i], 1e-6f); // position 6: all left
                    ASSERT_NEAR(rig.lines[1][i], processed ? 0.0f : before[1][i], 1e-6f)
                        << "band " << band << " window " << w;
                }
            }
        }
    }
}

// Short-block lines are interleaved by window; a mixed block keeps its long
// part. At 8 kHz the long bands of a mixed block end at line 36 but short
// band 3 starts at 72: the decoder takes everything below short band 3 as
// long (the six long scale factors of the lower rates cover lines 0..71),
// so no line is left without a scale factor, and reorders from line 72.
TEST(Layer3BackEnd, ReorderAndTheEightKilohertzMixedBlock)
{
    CMpegLayer3Base b;
    float in[576], out[576];
    for (unsigned i = 0; i < 576; ++i) {
        // Each input equals its index, so every output shows where it came from.
        in[i] = float(i);
    }
    GranuleInfo gi {};
    gi.mWindowSwitching = 1;
    gi.mBlockType = 2;
    struct Case {
        uint8_t mSfIndex;
        bool mbMixed;
        unsigned mLongEnd;
    };
    for (const Case& c :
        {Case {0, false, 0}, Case {0, true, 36}, Case {3, true, 36}, Case {8, true, 72}}) {
        SCOPED_TRACE(testing::Message() << "rate " << int(c.mSfIndex) << " mixed " << c.mbMixed);
        b.mSfIndex = c.mSfIndex;
        gi.mMixed = c.mbMixed;
        b.Reorder(&gi, in, out);
        const uint8_t* sb = Layer3Data::kShortBands[c.mSfIndex];
        for (unsigned i = 0; i < c.mLongEnd; ++i) {
            ASSERT_EQ(out[i], in[i]);
        }
        // A mixed block reorders only from short band 3; everything below stays as the long part.
        for (unsigned band = c.mbMixed ? 3 : 0; band < 13; ++band) {
            unsigned start = 3 * sb[band], width = sb[band + 1] - sb[band];
            for (unsigned f = 0; f < width; ++f) {
                for (unsigned w = 0; w < 3; ++w) {
                    // Window-major to frequency-major: with width 4, f = 1 and w = 2, out[start+5]
                    // takes in[start+9].
                    ASSERT_EQ(out[start + 3 * f + w], in[start + w * width + f]);
                }
            }
        }
    }
    // The 8 kHz mixed block's scales: line 50 by long band 4, line 80 by
    // short band 3 of window 0.
    b.mSfIndex = 8;
    gi.mMixed = 1;
    // At global gain 210 the global factor is 1, so each line's result is its scale-factor factor
    // alone (a quantized 1 stays 1).
    gi.mGlobalGain = 210;
    std::memset(b.mValues, 0, sizeof(b.mValues));
    b.mValues[50] = 1;
    b.mValues[80] = 1;
    // Covers the whole granule so that both lines are dequantized.
    b.mNonZero = 576;
    // Zeroed scale factors leave every other band at factor 1.
    std::memset(&b.mScale[0], 0, sizeof(ScaleFactors));
    b.mScale[0].mLong[4] = 2; // 2^-1 at scale-factor scale 0
    b.mScale[0].mShort[0][3] = 4; // 2^-2
    b.Dequantize(0, &gi);
    EXPECT_FLOAT_EQ(b.mLines[0][50], 0.5f);
    EXPECT_FLOAT_EQ(b.mLines[0][80], 0.25f);
    // The whole granule decodes to finite samples.
    std::vector<float> state(CMpegLayer3Base::kStateFloats, 0.0f);
    // state is destroyed before b, so the pointer is cleared after use.
    b.mpState = state.data();
    b.mChannelCount = 1;
    // SharedProcessing reads the granule info from granule 0, channel 0.
    b.mGranule[0][0] = gi;
    float pcm[576];
    float* rows[1] = {pcm};
    b.SharedProcessing(0, rows);
    b.mpState = nullptr;
    for (float v : pcm) {
        ASSERT_TRUE(std::isfinite(v));
    }
}

} // namespace
