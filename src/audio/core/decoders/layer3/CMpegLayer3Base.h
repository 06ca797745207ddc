#pragma once
// The layer III decoding shared by the stream decoder and the in-house block
// decoder: side information, scale factors, Huffman decoding and
// requantization of one granule, then the synthesis back end (stereo
// processing, short-block reordering, alias reduction, the hybrid filter
// bank and the polyphase synthesis) into 576 float samples per channel.
//
// Line arrays hold 576 floats per channel in subband order (line = 18 x
// subband + k). The filter bank works on four subbands at once in the
// four-wide layout float[8][18][4]: group g, slot k, lane l = subband 4g + l.

#include "audio/core/decoders/layer3/Layer3BitReader.h"

#include <cstdint>

namespace Qorv::Audio::Core {

class System;

struct GranuleInfo {
    uint16_t mPart23Length;
    uint16_t mBigValues;
    uint16_t mGlobalGain;
    uint16_t mScalefacCompress;
    uint8_t mWindowSwitching;
    uint8_t mBlockType; // 0 normal, 1 start, 2 short, 3 stop
    uint8_t mMixed;
    uint8_t mPreflag;
    uint8_t mScalefacScale;
    uint8_t mCount1Table;
    uint8_t mTableSelect[3];
    uint8_t mSubblockGain[3];
    uint8_t mRegion0Count;
    uint8_t mRegion1Count;
    uint8_t mScfsi[4]; // MPEG-1 scale-factor selection
};

struct ScaleFactors {
    uint8_t mLong[22];
    uint8_t mShort[3][13];
};

// For the four lanes of one group: io[k] = block[k] + overlap[k] and
// overlap[k] = block[k + 18], k = 0..17.
void OverlapAddX4Implementation(float (*io)[4], float (*block)[4], float (*overlap)[4]);

class CMpegLayer3Base {
public:
    static constexpr unsigned kLines = 576;
    static constexpr unsigned kStateBytes = 4608; // per channel
    static constexpr unsigned kStateFloats = kStateBytes / 4;
    static constexpr unsigned kNoIntensity = 7;
    // The synthesis history: two banks of 16 rows.
    static constexpr unsigned kHistoryRow = 18;
    static constexpr unsigned kHistoryBank = 16 * kHistoryRow;

    struct StereoTemp {
        int32_t mPosition[kLines];
        float mRatio[kLines];
        float mLeft[kLines];
        float mRight[kLines];
    };

    virtual ~CMpegLayer3Base();

    // Stereo processing in place on both channels' lines of one granule.
    void Stereo(unsigned granule, float (*lines)[32][18], StereoTemp* temp) const;
    // The reordered short-block lines of one channel (distinct arrays).
    void Reorder(const GranuleInfo* gi, const float* in, float* out) const;
    // Hybrid synthesis of one channel in the four-wide layout.
    static void Hybrid(const GranuleInfo* gi, float (*overlap)[8][18][4], float (*lines)[18][4]);
    // Polyphase synthesis of one channel's granule into 576 samples.
    static void PolySynth(
        float* history, float* out, float* in, float* scratch, unsigned int& phase);

    // Bit-stream side, shared by both decoders.
    // Side information of one granule and channel (the MPEG-1 or the lower
    // sampling frequency layout); false when it is invalid.
    bool ReadGranuleInfo(Layer3BitReader& bits, GranuleInfo* gi) const;
    // Scale factors of one channel into mScale[channel]; `scfsiGranule` marks
    // an MPEG-1 second granule whose selection bits copy the first's.
    void ReadScaleFactors(
        Layer3BitReader& bits, unsigned channel, GranuleInfo* gi, bool scfsiGranule);
    // Huffman decoding of one channel's values into mValues up to the end of
    // its part-2-3 length (`end`, in bits). Strict: fails (false) when the
    // big-value pairs pass 576 values or the reader passes its data; otherwise
    // region boundaries are clipped to the big values and nothing fails.
    bool HuffmanDecode(Layer3BitReader& bits, const GranuleInfo* gi, uint32_t end, bool strict);
    // Requantizes mValues of one channel into its line array.
    void Dequantize(unsigned channel, const GranuleInfo* gi);
    // Everything after requantization for one granule of every channel:
    // writes 576 samples to each out[channel].
    void SharedProcessing(unsigned granule, float** out);

    // Allocates the channel state block (zeroed); false on failure.
    bool AllocateState(System* system, unsigned channels);
    void FreeState();

    // Stream fields.
    System* mpStateSystem = nullptr;
    float* mpState = nullptr; // kStateFloats per channel: overlap, then synthesis history
    uint8_t mChannelCount = 1;
    uint8_t mFrameMode = 0; // 1 joint stereo
    uint8_t mModeExtension = 0; // bit 0 intensity, bit 1 mid/side
    uint8_t mSfIndex = 0; // 44.1, 48, 32, 22.05, 24, 16, 11.025, 12, 8 kHz
    uint8_t mLsf = 0;
    uint8_t mMpeg1Rule = 1; // scale factors by the MPEG-1 rule (else the lower-rate rule)
    uint8_t mChannelsToClear = 0;
    uint8_t mPhase[2] = {1, 1};
    GranuleInfo mGranule[2][2] = {}; // [granule][channel]
    ScaleFactors mScale[2] = {}; // the current granule's, by channel
    // Working arrays of one granule.
    int32_t mValues[kLines] = {};
    unsigned mNonZero = 0; // values from here on are 0
    alignas(16) float mLines[2][kLines] = {};
    alignas(16) float mScratch[kLines] = {};
    alignas(16) float mGroups[8][18][4] = {};
    StereoTemp mStereoTemp = {};

private:
    void AliasReduce(const GranuleInfo* gi, float* lines) const;
    static void ToGroups(const float* lines, float (*groups)[18][4]);
};

} // namespace Qorv::Audio::Core
