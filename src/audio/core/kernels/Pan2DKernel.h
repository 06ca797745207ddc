#pragma once
// Levels from each input channel to each output speaker for emitters panned
// over a 2-D speaker ring: an interior term that spreads a sound over all
// speakers by distance, and a perimeter term that pans it between the two
// speakers beside its direction; their shares follow the distance from the
// centre. x points forward, y to the left; angles are counter-clockwise.

namespace Qorv::Audio::Core {

class Pan2DKernel {
public:
    struct Emitter {
        float x, y;
        float r2; // squared distance, at most 1
        float angle;
    };
    using Levels = float[8][8];

    // Angles in degrees (the plug-in's defaults: 30, 110, 150).
    void SpeakerConfig(int outputs, float frontAngle, float rearAngle, float farRearAngle);
    // Places the emitters of one input layout (1, 2, 4, 6 or 8 inputs).
    static void EmitterConfig(Emitter* emitters, int inputs, float azimuth, float distance,
        float spread, float rotation, float frontAngle, float rearAngle, float farRearAngle);
    void ComputeLevels(const Emitter* emitters, int inputs, float gain, float centre, float lfeSend,
        float lfeInput, float norm, Levels* levels) const;

    void ComputeInteriorTerm(const Emitter& e, float centre, float* row) const;
    void ComputePerimeterTerm(const Emitter& e, float centre, float* row) const;
    void ComputePerimeterTermStereo(const Emitter& e, float* row) const;
    static void NormalizeLevels(float gain, float norm, float* row, float r2, int speakers);

    int mOutputs = 2;
    float mFront = 0.0f, mRear = 0.0f, mFarRear = 0.0f; // radians
    float mSpeakers[8][2] = {};
    int mFL = 0, mFR = 1, mRL = 2, mRR = 3;
    float mTwoCosFront = 0.0f;

private:
    // Gains of the pair (a, b) for direction (x, y), divided by their root sum of squares.
    void PairGains(int a, int b, float x, float y, float* ga, float* gb) const;
    bool HasCentre() const { return mOutputs >= 6; }
    int SpeakerCount() const { return mOutputs >= 6 ? mOutputs - 1 : mOutputs; }
};

} // namespace Qorv::Audio::Core
