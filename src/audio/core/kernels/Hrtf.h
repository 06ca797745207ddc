#pragma once
// Headphone rendering: every speaker channel of the mix is delayed and
// filtered by a head-related impulse response for each ear, and the results
// are summed into two ear signals.
//
// The response table is our own synthetic set: a spherical-head time
// difference for the delays and a band-limited pulse, darkened and
// attenuated by the head's shadow, for the responses.

#include <cstdint>

namespace Qorv::Audio::Core {

class Mixer;

class HrtfFilterCurrent {
public:
    static constexpr int kRecords = 21;
    static constexpr int kMaxTaps = 48;
    static constexpr int kNoTarget = 7;

    struct Response {
        float mDelay; // samples
        float mCoefficients[kMaxTaps]; // oldest tap first
        int32_t mTargetChannel; // written by GetHrirPointers; 7 none
    };
    struct HrirData {
        float mAngle; // degrees
        int32_t mResponses; // 1 for 0 degrees, else 2
        int32_t mTaps; // 48, 32 or 24
        Response mSlots[2]; // A: speaker at +angle (left), B: at -angle; left-ear responses
    };

    // Writes the table.
    void Init();
    // The records for the channel layout at `rate`, their targets set;
    // answers their count (0 for fewer than 2 channels).
    unsigned GetHrirPointers(float rate, unsigned channels, HrirData** records);

    HrirData mRecords[kRecords];
    float mLayoutAngles[8];
};

// FIR state of one pass: (taps - 1) samples of input history per channel.
class FirHrtf {
public:
    static constexpr int kMaxChannels = 8;

    void Init(unsigned taps, unsigned channels);
    // Adds one channel's filtered 256-sample block to `output`.
    void FilterHrtf(Mixer* scratch, const float* coefficients, const float* input, float* output,
        unsigned channel);

    uint16_t mDataOffset = 8;
    uint16_t mBytesPerChannel = 0;
    uint16_t mHistoryLength = 0;
    uint8_t mChannels = 0;
    float mHistory[kMaxChannels][HrtfFilterCurrent::kMaxTaps - 1] = {};
};

class HrtfEncoder {
public:
    static constexpr unsigned kHistory = 96;

    // Sets the encoder up in `block` (cleared by the caller); the system
    // argument has no effect.
    static HrtfEncoder* CreateInstance(
        void* system, unsigned rate, unsigned channels, unsigned long block);
    // Loads one channel's response; the delay is rounded half away from zero.
    void SetResponse(unsigned channel, const float* coefficients, float delay);
    // Renders the current frame into the spare buffer and swaps them.
    void Encode(Mixer* mixer, unsigned deviceChannels);

    unsigned mInputChannels = 0; // b: the mix's channels
    unsigned mRendered = 0; // c: b, or b - 1 without the LFE
    unsigned mTaps = 0;
    unsigned mLeftPasses = 0;
    unsigned mRightPasses = 0;
    float mHistory[FirHrtf::kMaxChannels][kHistory] = {};
    float mCoefficients[FirHrtf::kMaxChannels][HrtfFilterCurrent::kMaxTaps] = {};
    int32_t mDelay[FirHrtf::kMaxChannels] = {};
    FirHrtf mLeft;
    FirHrtf mRight;

private:
    // `d` samples of the channel's history, then the frame's first 256 - d.
    void Delayed(unsigned channel, unsigned d, const float* frame, float* out) const;
};

} // namespace Qorv::Audio::Core
