/*
 * Tests level and shape plug-ins by running each one inside a three-stage voice: a sine source set
 * to a constant 0.5, the plug-in under test, and a capture effect that records what comes out. The
 * Chain helper sets attributes and sends events under the system lock, mixes frames one at a time,
 * and reads samples back by frame and offset at 256 values per frame. The cases cover gain ramps
 * and clipping, fader curves and their timing edges, pause and resume, rechanneling, resampling,
 * filter bypass thresholds, and the 2D pan's normalisation, ramps and level kernel.
 */
#include "AudioTestSupport.h"

#include "audio/core/plugins/Gain.h"
#include "audio/core/plugins/ShapePlugIns.h"
#include "core/trace/TraceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace AudioTest;

// A constant 0.5 source, the plug-in under test, and a capture.
struct Chain {
    // A sourceChannels of 0 gives the source as many channels as the plug-in. A nonzero value lets
    // the plug-in see a different input count, which the rechannel and pan cases need.
    Chain(PlugInDescRunTime* kind, uint8_t channels = 1, const Param* params = nullptr,
        uint8_t sourceChannels = 0)
        : engine(&allocator)
    {
        System* system = engine.mpSystem;
        system->RegisterStandardRunTime();
        // GainFader and Pause are registered on top of the standard run time, so the fader and
        // pause chains can create them.
        system->GetPlugInRegistry()->RegisterPlugInRunTime(
            GainFader::GetPlugInDescRunTime(), nullptr);
        system->GetPlugInRegistry()->RegisterPlugInRunTime(Pause::GetPlugInDescRunTime(), nullptr);
        SystemLock lock(system);
        uint8_t in = sourceChannels ? sourceChannels : channels;
        PlugInConfig1 configs[3] = {{nullptr, SineSource::Desc(), in}, {params, kind, channels},
            {nullptr, CaptureEffect::Desc(), channels}};
        voice = Voice::CreateInstance(system, 3, configs);
        source = static_cast<SineSource*>(voice->GetPlugIn(0));
        // An amplitude of 0 with an offset of 0.5 turns the source into a constant 0.5, so any
        // change in the capture comes from the plug-in.
        source->mAmplitude = 0.0f;
        source->mOffset = 0.5f;
        plugIn = voice->GetPlugIn(1);
        capture = static_cast<CaptureEffect*>(voice->GetPlugIn(2));
    }
    void Set(int index, float value)
    {
        SystemLock lock(engine.mpSystem);
        plugIn->SetAttributeFloat(index, value);
    }
    void SetInt(int index, int value)
    {
        SystemLock lock(engine.mpSystem);
        plugIn->SetAttributeInt(index, value);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            engine.MixFrame();
        }
    }
    // Indexes the capture at 256 values per frame; for example, At(2, 10) reads element 522.
    float At(unsigned frame, unsigned k) const { return capture->mCaptured[frame * 256 + k]; }

    CountingAllocator allocator;
    TestEngine engine;
    Voice* voice;
    SineSource* source;
    PlugIn* plugIn;
    CaptureEffect* capture;
};

TEST(AudioGain, ChangesRampOverSixtyFourFramesAndLargeGainsAreClipped)
{
    Chain chain(Gain::GetPlugInDescRunTime());
    // One frame is mixed at the starting gain first, so the change to 0 lands at the start of
    // frame 1.
    chain.Frames(1);
    chain.Set(0, 0.0f);
    chain.Frames(2);
    for (unsigned k = 0; k < 64; ++k) {
        // The ramp falls by 1/64 per sample. At k = 32 the sample is 0.5 × 0.5 = 0.25, and sample
        // 64 is already 0.
        ASSERT_FLOAT_EQ(chain.At(1, k), 0.5f * (1.0f - float(k) / 64.0f)) << k;
    }
    EXPECT_EQ(chain.At(1, 64), 0.0f);
    EXPECT_EQ(chain.At(2, 0), 0.0f);

    // Trace output is captured from here on, so the check below sees only the warning from the
    // clipped gain.
    TraceTest::TraceCapture capture;
    chain.Set(0, 5.0f);
    chain.Frames(2);
    // A gain of 5 reads back clipped to 2. With the 0.5 source, frame 4 settles at 1.0 after the
    // 64-sample ramp of frame 3.
    EXPECT_EQ(chain.plugIn->GetAttributeFloat(0), 2.0f);
    EXPECT_NEAR(chain.At(4, 100), 1.0f, 1e-6f);
    // The warning must appear exactly once, even though the clipped gain was in force over two
    // frames.
    size_t first = capture.Text().find("[Qorv::Audio::Core::Gain] Warning");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(
        capture.Text().find("[Qorv::Audio::Core::Gain] Warning", first + 1), std::string::npos);
}

// Sends a fade event whose four parameters are the start time, the duration in seconds, the target
// gain and the curve. The parameters are first initialised from the plug-in's description. The
// cases below use event 0 for an absolute start and event 1 for a relative one.
void Fade(Chain& chain, unsigned event, double start, float duration, float target, int curve)
{
    SystemLock lock(chain.engine.mpSystem);
    Param p[4];
    InitEventParams(chain.engine.mpSystem, chain.plugIn->mpDesc, event, p);
    p[0].SetDouble(start);
    p[1].SetFloat(duration);
    p[2].SetFloat(target);
    p[3].SetInt(curve);
    chain.plugIn->Event1(event, p);
}

TEST(AudioGainFader, FadesAndTheirEdges)
{
    {
        // A linear fade from 1 to 0 over 256 frames, now.
        Chain chain(GainFader::GetPlugInDescRunTime());
        // 256 / 22050 seconds is one 256-sample frame, so the gain falls from 1 by 1/256 per
        // sample. Sample 0 gives 0.5 × 255/256, and sample 255 reaches 0.
        Fade(chain, 0, 0.0, 256.0f / 22050.0f, 0.0f, GainFader::kLinear);
        chain.Frames(2);
        EXPECT_FLOAT_EQ(chain.At(0, 0), 0.5f * (1.0f - 1.0f / 256.0f));
        EXPECT_EQ(chain.At(0, 255), 0.0f);
        EXPECT_EQ(chain.plugIn->GetAttributeFloat(0), 0.0f);
    }
    {
        // A fade of duration 0 jumps in the next frame, without a ramp.
        Chain chain(GainFader::GetPlugInDescRunTime());
        chain.Frames(1);
        Fade(chain, 0, 0.0, 0.0f, 0.25f, GainFader::kLinear);
        chain.Frames(1);
        // 0.5 × 0.25 = 0.125, already at the first sample of the frame.
        EXPECT_FLOAT_EQ(chain.At(1, 0), 0.125f);
    }
    {
        // An absolute fade wholly in the past changes nothing.
        Chain chain(GainFader::GetPlugInDescRunTime());
        chain.Frames(4);
        // After four 256-sample frames (about 0.046 s at 22050 Hz), a fade that starts at 0.001 s
        // and lasts 0.001 s lies wholly behind the current time.
        Fade(chain, 0, 0.001, 0.001f, 0.0f, GainFader::kSine);
        chain.Frames(1);
        EXPECT_EQ(chain.At(4, 200), 0.5f);
    }
    {
        // A relative fade whose end has passed ramps to its target over 64 frames.
        Chain chain(GainFader::GetPlugInDescRunTime());
        chain.Frames(1);
        Fade(chain, 1, 0.0, 0.0001f, 0.0f, GainFader::kLinearPower);
        chain.engine.mpSystem->mSystemTime += 1.0; // the mixer reaches it late
        chain.Frames(1);
        // Halfway through the 64-sample ramp: 0.5 × 0.5 = 0.25.
        EXPECT_FLOAT_EQ(chain.At(1, 32), 0.25f);
        EXPECT_EQ(chain.At(1, 64), 0.0f);
    }
}

TEST(AudioPause, APausedVoiceIsSilentUntilResumedAndAQuickPauseResumeKeepsItRunning)
{
    Chain chain(Pause::GetPlugInDescRunTime());
    chain.Frames(2);
    chain.SetInt(0, 1);
    chain.Frames(4);
    EXPECT_EQ(chain.voice->GetState(), Voice::kStatePaused);
    // The capture size while paused must not grow over the next frames.
    size_t captured = chain.capture->mCaptured.size();
    chain.Frames(3);
    EXPECT_EQ(chain.capture->mCaptured.size(), captured); // not mixed while paused
    chain.SetInt(0, 0);
    chain.Frames(3);
    EXPECT_EQ(chain.voice->GetState(), Voice::kStateActive);
    EXPECT_GT(chain.capture->mCaptured.size(), captured);
    EXPECT_EQ(chain.voice->mPauseSubState, 2);

    // Pause and resume are set back to back with no frame between them. The voice must stay active
    // and end up on neither the paused list nor the unpausing list.
    chain.SetInt(0, 1);
    chain.SetInt(0, 0);
    chain.Frames(6);
    EXPECT_EQ(chain.voice->GetState(), Voice::kStateActive);
    EXPECT_TRUE(chain.engine.mpSystem->mPausedVoices.mpHead == nullptr);
    EXPECT_TRUE(chain.engine.mpSystem->mUnpausingVoices.mpHead == nullptr);
}

TEST(AudioShape, RechannelMapsMonoAndPassesMatchingCounts)
{
    {
        Chain mono(Rechannel::GetPlugInDescRunTime(), 2, nullptr, 1);
        mono.Frames(1);
        // A mono 0.5 spread over two channels is scaled by 0.707, about 1/√2.
        EXPECT_FLOAT_EQ(mono.At(0, 10), 0.5f * 0.707f);
    }
    Chain same(Rechannel::GetPlugInDescRunTime(), 2, nullptr, 2); // one engine at a time
    same.Frames(1);
    EXPECT_EQ(same.At(0, 10), 0.5f);
}

TEST(AudioShape, ResampleStepsAndItsLookAhead)
{
    Chain chain(Resample::GetPlugInDescRunTime());
    chain.source->mAmplitude = 0.5f;
    chain.source->mOffset = 0.0f;
    auto* resample = static_cast<Resample*>(chain.plugIn);
    chain.engine.MixFrame(); // creates the voice
    // A fresh resampler asks for two frames more than it makes (the mixer
    // caps the ask at 256, so its first pass makes 254).
    Resample fresh(resample->GetSetup());
    EXPECT_EQ(Resample::PreProcess(&fresh, chain.engine.mpMixer, true, 256), 258u);
    chain.Frames(1);
    EXPECT_EQ(chain.source->mWanted, 256u); // two are held now
    // 65536 is a step of 1.0 in 16.16 fixed point.
    EXPECT_EQ(resample->mStep, 65536u);
    EXPECT_EQ(resample->mHeld, 2u);
    // Unit step: the input passes unchanged.
    double step = 2.0 * M_PI * chain.source->mFrequency / 22050.0;
    for (unsigned i = 0; i < 512; ++i) {
        ASSERT_NEAR(chain.capture->mCaptured[i], 0.5 * std::sin(step * double(i)), 1e-5) << i;
    }
    // The expectations below show attribute 0 set to 8 coming out as a step of 4.0, which is
    // 0x40000 in 16.16.
    chain.Set(0, 8.0f);
    chain.Frames(2);
    EXPECT_EQ(resample->mStep, 0x40000u);
    EXPECT_EQ(resample->mFloatStep, 4.0f);
}

TEST(AudioShape, FiltersBypassAtTheirThresholds)
{
    struct Case {
        bool mLowPass;
        float mCutoff;
        bool mFiltered;
    };
    // The thresholds sit around 11013–11014 Hz, just under half the 22050 Hz rate. A low-pass at
    // 11014 Hz or above is expected to pass the signal unchanged, as is a high-pass at 11 Hz or
    // below.
    const Case cases[] = {
        {true, 96000.0f, false},
        {true, 11014.0f, false},
        {true, 11013.0f, true},
        {false, 0.0f, false},
        {false, 11.0f, false},
        {false, 11014.0f, true},
        {false, 100.0f, true},
    };
    for (const Case& c : cases) {
        Chain chain(c.mLowPass ? LowPassIir2::GetPlugInDescRunTime()
                               : HighPassIir2::GetPlugInDescRunTime());
        chain.source->mAmplitude = 0.4f; // a 441 Hz tone plus 0.5
        chain.Set(0, c.mCutoff);
        chain.Frames(3);
        bool same = true;
        double step = 2.0 * M_PI * chain.source->mFrequency / 22050.0;
        // Only frames 1 and 2 are compared, which leaves out the filter's first frame. Bypass
        // means every sample matches the unfiltered tone within 1e-6.
        for (unsigned i = 256; i < 768; ++i) {
            same = same
                && std::fabs(chain.capture->mCaptured[i] - (0.5 + 0.4 * std::sin(step * i))) < 1e-6;
        }
        EXPECT_EQ(!same, c.mFiltered) << c.mLowPass << " " << c.mCutoff;
    }
    Chain high(HighPassIir2::GetPlugInDescRunTime());
    high.Set(0, 11014.0f);
    high.Frames(1);
    // 3.138451 is 2π × 11014 / 22050.
    EXPECT_FLOAT_EQ(static_cast<HighPassIir2*>(high.plugIn)->mOmega, 3.138451f);
}

TEST(AudioPan, NormalisationRampsAndKernelCases)
{
    {
        Chain surround(Pan2D1::GetPlugInDescRunTime(), 6, nullptr, 6);
        EXPECT_FLOAT_EQ(static_cast<Pan2D1*>(surround.plugIn)->mNorm, 1.0f / std::sqrt(5.0f));
    }
    Chain stereo(Pan2D1::GetPlugInDescRunTime(), 2, nullptr, 1);
    stereo.Frames(2);
    float before = stereo.At(1, 100);
    stereo.Set(0, 90.0f); // to the right
    stereo.Frames(2);
    auto* pan = static_cast<Pan2D1*>(stereo.plugIn);
    // The new steady level of channel 0 for the constant 0.5 input.
    float after = 0.5f * pan->mLevels[0][0];
    // Channel 0 ramps from the old level to the new one over 64 frames.
    EXPECT_NEAR(stereo.At(2, 0), before, 1e-6f);
    EXPECT_NEAR(stereo.At(2, 64), after, 1e-6f);
    EXPECT_NEAR(stereo.At(3, 0), after, 1e-6f);

    Pan2DKernel kernel;
    kernel.SpeakerConfig(2, 30.0f, 110.0f, 150.0f);
    Pan2DKernel::Emitter e[8];
    float levels[8][8] = {};
    Pan2DKernel::EmitterConfig(e, 1, 0.0f, 0.0f, 1.0f, 0.0f, 30.0f, 110.0f, 150.0f);
    kernel.ComputeLevels(e, 1, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, &levels);
    EXPECT_FLOAT_EQ(levels[0][0], levels[0][1]); // centred: equal front gains
    kernel.SpeakerConfig(2, 80.0f, 110.0f, 150.0f);
    Pan2DKernel::EmitterConfig(e, 1, -90.0f, 0.4f, 1.0f, 0.0f, 30.0f, 110.0f, 150.0f);
    float row[8] = {};
    kernel.ComputePerimeterTermStereo(e[0], row);
    EXPECT_FLOAT_EQ(row[0], 0.5f + 0.5f * e[0].y); // linear by the lateral position

    kernel.SpeakerConfig(6, 30.0f, 110.0f, 150.0f);
    Pan2DKernel::EmitterConfig(e, 6, 0.0f, 0.0f, 1.0f, 0.0f, 30.0f, 110.0f, 150.0f);
    kernel.ComputeLevels(e, 6, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, &levels);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(levels[i][5], 0.0f) << i; // nothing else reaches the LFE
    }
    EXPECT_EQ(levels[5][5], 1.0f);
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(levels[5][s], 0.0f);
    }
    Pan2DKernel::Emitter untouched[8] = {};
    Pan2DKernel::EmitterConfig(untouched, 3, 10.0f, 1.0f, 1.0f, 0.0f, 30.0f, 110.0f, 150.0f);
    EXPECT_EQ(untouched[0].x, 0.0f); // three inputs: no emitter written
}

} // namespace
