/*
 * Declares the shape plug-ins, each with a static descriptor getter, CreateInstance and Process
 * used as entry points by the descriptor tables. Resample's PreProcess sets the step and
 * mFramesAsked that its Process then uses. Pan2D1 keeps its levels together with the attribute
 * values they were computed from, so Process can detect a change and ramp. LowPassIir2 and
 * HighPassIir2 share their state and FilterPass through Iir2FilterPlugIn.
 */
#pragma once
// Plug-ins that change the shape of a voice's signal: Rechannel maps
// whatever arrives to its own channel count, Resample converts the rate
// with a pitch ratio, Pan2D1 places the inputs on a 2-D speaker ring, and
// LowPassIir2 / HighPassIir2 are second-order filters.

#include "audio/core/PlugIn.h"
#include "audio/core/kernels/Iir2.h"
#include "audio/core/kernels/Pan2DKernel.h"

namespace Qorv::Audio::Core {

class Rechannel : public PlugIn {
public:
    using PlugIn::PlugIn;
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static bool CreateInstance(PlugIn* memory, const Param* params);
    static unsigned PreProcess(PlugIn* self, Mixer* mixer, bool first, unsigned frames);
    static int Process(PlugIn* self, Mixer* mixer, bool first);
};

class Resample : public PlugIn {
public:
    // Most input samples carried per channel between calls; the row length of mHistory.
    static constexpr unsigned kMaxHeld = 6;

    explicit Resample(const PlugInSetup& setup);
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static bool CreateInstance(PlugIn* memory, const Param* params);
    static unsigned PreProcess(PlugIn* self, Mixer* mixer, bool first, unsigned frames);
    static int Process(PlugIn* self, Mixer* mixer, bool first);

    Param mAttributes[1];
    // -1 never matches a computed ratio, so the first PreProcess always sets the step.
    float mRatio = -1.0f;
    // Input advance per output sample in 16.16 fixed point; 65536 is 1.0 and the cap is 4.0.
    unsigned mStep = 65536;
    float mFloatStep = 1.0f;
    float mInputRate;
    float mOutputRate;
    unsigned mFraction = 0; // 16 bits
    // Valid samples at the start of each mHistory row.
    unsigned mHeld = 0;
    float mHistory[8][kMaxHeld] = {};
    unsigned mLookAhead = 2;
    // Output frames requested by the last PreProcess; Process makes no more than this.
    unsigned mFramesAsked = 0;
};

class Pan2D1 : public PlugIn {
public:
    static float sDefaultConstructorFrontAngle;
    static float sDefaultConstructorRearAngle;
    static int sDefaultConstructorNormMode;
    static float sDefaultConstructorFarRearAngle;
    static constexpr int kAttributes = 11;

    Pan2D1(const PlugInSetup& setup, const Param* params);
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static bool CreateInstance(PlugIn* memory, const Param* params);
    static int Process(PlugIn* self, Mixer* mixer, bool first);
    void PanOutput(Mixer* mixer);
    void RampPanOutput(Mixer* mixer);

    Param mAttributes[kAttributes];
    unsigned mInputs;
    unsigned mOutputs;
    float mNorm;
    Pan2DKernel mKernel;
    Pan2DKernel::Emitter mEmitters[8] = {};
    // Gain from input i to output o, as [i][o].
    float mLevels[8][8] = {};
    float mOldLevels[8][8] = {};
    // Attribute values the levels were last computed from.
    float mSeen[kAttributes] = {};

private:
    void Recompute();
};

// State shared by the two filters.
class Iir2FilterPlugIn : public PlugIn {
public:
    explicit Iir2FilterPlugIn(const PlugInSetup& setup);

    Param mAttributes[1]; // cutoff in Hz
    float mMixerRate;
    Iir2 mHistory[8];
    Iir2::FilterCoefficients mCoefficients {};
    float mOmega; // what the coefficients were made for
    // Whether the filter ran since the last bypass; on bypass the history is cleared only if this
    // is set.
    bool mbActive = false;

protected:
    int FilterPass(Mixer* mixer, bool lowPass);
};

class LowPassIir2 : public Iir2FilterPlugIn {
public:
    using Iir2FilterPlugIn::Iir2FilterPlugIn;
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static bool CreateInstance(PlugIn* memory, const Param* params);
    static int Process(PlugIn* self, Mixer* mixer, bool first);
};

class HighPassIir2 : public Iir2FilterPlugIn {
public:
    using Iir2FilterPlugIn::Iir2FilterPlugIn;
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static bool CreateInstance(PlugIn* memory, const Param* params);
    static int Process(PlugIn* self, Mixer* mixer, bool first);
};

} // namespace Qorv::Audio::Core
