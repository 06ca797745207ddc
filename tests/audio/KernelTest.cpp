/*
 * Tests the mixing kernels on their own: linear and cubic interpolation and the output resampler,
 * de-click offsets, the two-pole filter, channel fold-down tables and the output re-channel path,
 * gain ramps, the silenced-output fades and the fade curve generators. Kernels that work on a
 * mixer use the TestEngine's single mixer and its current buffer of 256 samples per channel, which
 * the test fills before each call. The resampler test saves the mixer's scratch top before each
 * call and restores it afterwards.
 */
#include "AudioTestSupport.h"

#include "audio/core/kernels/FoldDownMapper.h"
#include "audio/core/kernels/Iir2.h"
#include "audio/core/kernels/Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace AudioTest;

// Returns start, start + step, and so on for n values.
std::vector<float> Ramp(unsigned n, float start = 0.0f, float step = 1.0f)
{
    std::vector<float> v(n);
    for (unsigned i = 0; i < n; ++i) {
        v[i] = start + step * float(i);
    }
    return v;
}

TEST(AudioResampler, UnitStepCopiesAndTheWeightUsesTheEngineScale)
{
    std::vector<float> in = Ramp(40, 1.0f);
    for (bool linear : {true, false}) {
        std::vector<float> out(20);
        // Position counts input samples, and fraction and step use 65536 for one sample, so a step
        // of 65536 copies and moves position on by one per output: 1 becomes 21 after 20.
        unsigned position = 1;
        unsigned fraction = 0;
        (linear ? LinearInterpolate : CubicInterpolate)(
            20, in.data(), out.data(), &position, &fraction, 65536);
        for (unsigned i = 0; i < 20; ++i) {
            EXPECT_EQ(out[i], in[1 + i]);
        }
        EXPECT_EQ(position, 21u);
    }
    const float ab[2] = {0.0f, 1.0f};
    float out = 0.0f;
    unsigned position = 0;
    // The upper 16 bits of the fraction are 65535, and a step of 0 keeps the position still.
    unsigned fraction = 0xFFFF0000u;
    LinearInterpolate(1, ab, &out, &position, &fraction, 0);
    EXPECT_FLOAT_EQ(out, 0.99993303f); // 65535 x 1.5258e-5, not 65535 / 65536
}

TEST(AudioResampler, AFrameAtTwiceTheRateYieldsThePartsCounts)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    Mixer* mixer = engine.mpMixer;
    for (unsigned c = 0; c < 2; ++c) {
        // Channel 1's ramp starts at 1, so it is always channel 0 plus one.
        std::vector<float> ramp = Ramp(256, float(c));
        std::copy(ramp.begin(), ramp.end(), mixer->mCurrent.Channel(c));
    }
    struct Case {
        bool mLinear;
        unsigned char mStride, mLookAhead, mStartOffset, mInitialHistory;
        unsigned mFirst, mHeld;
    };
    // A step of 32768 is half a sample, which doubles the rate. Each case's first call yields
    // fewer than 512 (509 linear, 507 cubic) and holds 2 or 4 input samples; the second call,
    // which carries on from that history and fraction, yields the full 512.
    for (const Case& c : {Case {true, 6, 2, 0, 0, 509, 2}, Case {false, 8, 4, 1, 1, 507, 4}}) {
        float history[16] = {};
        unsigned char held = c.mInitialHistory;
        unsigned fraction = 0;
        float* outputs[2];
        void* info[8] = {};
        uint8_t* top = mixer->GetScratchTop();
        unsigned n = OutputResample(mixer, outputs, info, &mixer->mCurrent, 2, true, 520, held,
            c.mStride, c.mLookAhead, 32768, fraction, history, c.mLinear, c.mStartOffset);
        EXPECT_EQ(n, c.mFirst);
        EXPECT_EQ(held, c.mHeld);
        // Both channels advanced alike: channel 1 is channel 0 plus one (past
        // the zero history the cubic path starts from).
        for (unsigned i = 2; i < n; ++i) {
            ASSERT_NEAR(outputs[1][i] - outputs[0][i], 1.0f, 1e-4f) << i;
        }
        // Restoring the scratch top lets the second call reuse the same space.
        mixer->SetScratchTop(top);
        n = OutputResample(mixer, outputs, info, &mixer->mCurrent, 2, true, 520, held, c.mStride,
            c.mLookAhead, 32768, fraction, history, c.mLinear, c.mStartOffset);
        EXPECT_EQ(n, 512u);
        EXPECT_EQ(held, c.mHeld);
        mixer->SetScratchTop(top);
    }
    float* outputs[2];
    void* info[8] = {};
    uint8_t* top = mixer->GetScratchTop();
    unsigned char held = 0;
    unsigned fraction = 0;
    // With resampling off, 256 samples come back, the outputs point straight at the mixer's
    // channels and no scratch is taken.
    EXPECT_EQ(OutputResample(mixer, outputs, info, &mixer->mCurrent, 2, false, 520, held, 6, 2,
                  32768, fraction, nullptr, true, 0),
        256u);
    EXPECT_EQ(outputs[1], mixer->mCurrent.Channel(1));
    EXPECT_EQ(mixer->GetScratchTop(), top);
}

TEST(AudioResampler, DeClickAddsADecayingOffsetToSixteenSamples)
{
    std::vector<float> samples(2 * 32, 0.0f);
    SampleBuffer buffer {nullptr, samples.data(), 32, 32, 2};
    float pending[2] = {1.0f, -2.0f};
    // The offsets 1 and -2 are added from 16/17 of their value at sample 0 down to 1/17 at sample
    // 15, and nothing from sample 16 on. Channel 1 starts at index 32, and both pending values are
    // cleared afterwards.
    DeClick(&buffer, pending, 2, 7);
    EXPECT_FLOAT_EQ(samples[0], 0.9411765f);
    EXPECT_FLOAT_EQ(samples[15], 0.05882353f);
    EXPECT_EQ(samples[16], 0.0f);
    EXPECT_FLOAT_EQ(samples[32], -2.0f * 0.9411765f);
    EXPECT_EQ(pending[0], 0.0f);
    EXPECT_EQ(pending[1], 0.0f);
}

TEST(AudioBiquad, PassThroughBlockSplitsAndEmptyCalls)
{
    // Only the middle feed-forward term is 1, so the output should follow the input.
    Iir2::FilterCoefficients pass {0, 0, 1, 0, 0};
    Iir2 state;
    std::vector<float> in = Ramp(16, -1.0f, 0.125f);
    std::vector<float> out(16, 5.0f);
    // A count of zero writes nothing.
    state.Filter(out.data(), in.data(), &pass, 0);
    EXPECT_EQ(out[0], 5.0f);
    EXPECT_EQ(state.x1, 0.0f);
    state.Filter(out.data(), in.data(), &pass, 16);
    for (unsigned i = 0; i < 16; ++i) {
        // The expected output is the input plus exactly 1e-18f.
        EXPECT_EQ(out[i], in[i] + 1e-18f);
    }
    // A low-pass over 256 samples in one call and in two calls agree.
    Iir2::FilterCoefficients lowPass {-1.8f, 0.81f, 0.0025f, 0.005f, 0.0025f};
    std::vector<float> signal(256);
    for (unsigned i = 0; i < 256; ++i) {
        signal[i] = float(std::sin(i * 0.3) + 0.2 * std::cos(i * 2.1));
    }
    std::vector<float> whole(256), split(256);
    Iir2 a, b;
    a.Filter(whole.data(), signal.data(), &lowPass, 256);
    // Splitting the run into 13 and 243 must match one call, so the filter state carries across
    // calls.
    b.Filter(split.data(), signal.data(), &lowPass, 13);
    b.Filter(split.data() + 13, signal.data() + 13, &lowPass, 243);
    for (unsigned i = 0; i < 256; ++i) {
        ASSERT_NEAR(whole[i], split[i], 1e-5f) << i;
    }
}

// Runs `map` on inputs whose channel c holds the value 10^c.
std::vector<float> Mapped(void (*map)(float**, float**, float, unsigned, unsigned, unsigned),
    unsigned inCh, unsigned outCh, float preset = 0.0f)
{
    // Each channel holds one sample, and the outputs are preset so the test can tell a cleared
    // output from an untouched one.
    std::vector<float> in(8), out(8, preset);
    float* ip[8];
    float* op[8];
    for (unsigned c = 0; c < 8; ++c) {
        in[c] = std::pow(10.0f, float(c));
        ip[c] = &in[c];
        op[c] = &out[c];
    }
    map(op, ip, 1.0f, outCh, inCh, 1);
    out.resize(outCh);
    return out;
}

TEST(AudioChannelMaps, GeneralAndSpeakerSetsFoldAsTheTablesSay)
{
    // The general set: 2 -> 1 is L + R; 5.1 -> 2: fronts and surrounds at 1, centre at 0.707, no
    // LFE.
    EXPECT_EQ(Mapped(ReChannelGainWrite, 2, 1), (std::vector<float> {11.0f}));
    std::vector<float> stereo = Mapped(ReChannelGainWrite, 6, 2);
    EXPECT_FLOAT_EQ(stereo[0], 1.0f + 0.707f * 10.0f + 1000.0f);
    EXPECT_FLOAT_EQ(stereo[1], 100.0f + 0.707f * 10.0f + 10000.0f);
    // Counts outside the tables copy and drop, or copy and clear.
    EXPECT_EQ(Mapped(ReChannelGainWrite, 3, 2), (std::vector<float> {1.0f, 10.0f}));
    // A third output is cleared from 7 to 0, and a mono input lands on output 1 alone.
    EXPECT_EQ(Mapped(ReChannelGainWrite, 2, 3, 7.0f), (std::vector<float> {1.0f, 10.0f, 0.0f}));
    EXPECT_EQ(Mapped(ReChannelGainWrite, 1, 6, 7.0f), (std::vector<float> {0, 1.0f, 0, 0, 0, 0}));
    // Mixing adds and leaves unnamed outputs alone.
    EXPECT_EQ(Mapped(ReChannelGainMix, 1, 6, 7.0f), (std::vector<float> {7, 8, 7, 7, 7, 7}));

    // The output path uses the speaker set.
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    Mixer* mixer = engine.mpMixer;
    for (unsigned c = 0; c < 6; ++c) {
        std::fill_n(mixer->mCurrent.Channel(c), 256, std::pow(10.0f, float(c)));
    }
    // The speaker set weights inputs 0 and 2 by 0.707, inputs 1, 3 and 4 by 0.5, and leaves input
    // 5 out.
    OutputReChannel(mixer, 6, 2, nullptr);
    EXPECT_FLOAT_EQ(mixer->mCurrent.Channel(0)[100], 0.707f * 1.0f + 0.5f * 10.0f + 0.5f * 1000.0f);
    EXPECT_FLOAT_EQ(
        mixer->mCurrent.Channel(1)[100], 0.707f * 100.0f + 0.5f * 10.0f + 0.5f * 10000.0f);
    std::fill_n(mixer->mCurrent.Channel(0), 256, 1.0f);
    std::fill_n(mixer->mCurrent.Channel(1), 256, 2.0f);
    OutputReChannel(mixer, 2, 1, nullptr);
    // Stereo folds to one channel as 0.707 × (1 + 2).
    EXPECT_FLOAT_EQ(mixer->mCurrent.Channel(0)[0], 0.707f * 3.0f);

    // A group naming only output 0 leaves output 1 silent.
    FoldDownGroup group {0, 0};
    const FoldDownMap map[1] = {FoldDownMap((0 << 5) | (1 << 2))};
    std::vector<float> a(4, 3.0f), b(4, 4.0f), o0(4, 9.0f), o1(4, 9.0f);
    float* ins[2] = {a.data(), b.data()};
    float* outs[2] = {o0.data(), o1.data()};
    // Two inputs of four samples each: output 0 receives b's 4, and output 1 is cleared from 9 to
    // 0.
    FoldDownMapper::Fold(outs, ins, 1.0f, 2, 4, &group, map);
    EXPECT_EQ(o0[3], 4.0f);
    EXPECT_EQ(o1[3], 0.0f);
}

TEST(AudioChannelMaps, GainRampsSilencingAndFadeCurves)
{
    std::vector<float> in(256, 1.0f), out(256, 0.0f);
    // The gain starts at 0.5, rises by 0.01 per sample and stops after 64 samples at 1.14, which
    // then holds to the end.
    MixWithGainRamp(out.data(), in.data(), 0.5f, 0.01f, 256);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_NEAR(out[63], 1.13f, 1e-5f);
    EXPECT_NEAR(out[64], 1.14f, 1e-5f);
    EXPECT_NEAR(out[255], 1.14f, 1e-5f);

    CountingAllocator allocator;
    TestEngine engine(&allocator);
    Mixer* mixer = engine.mpMixer;
    std::vector<float> seen;
    for (OutputSilencedState state : {kOutputFadingOut, kOutputSilent, kOutputFadingIn}) {
        std::fill_n(mixer->mCurrent.Channel(0), 256, 1.0f);
        // Fading out runs from 1 to 1/64 at sample 63 and is zero from 64. Silent gives zeros.
        // Fading in starts at 0, reaches 63/64 at sample 63 and is 1 from 64.
        OutputSilencedProcessing(1, state, mixer, nullptr);
        seen.insert(seen.end(), mixer->mCurrent.Channel(0), mixer->mCurrent.Channel(0) + 256);
    }
    EXPECT_EQ(seen[0], 1.0f);
    EXPECT_FLOAT_EQ(seen[63], 1.0f / 64.0f);
    EXPECT_EQ(seen[64], 0.0f);
    EXPECT_EQ(seen[256 + 100], 0.0f);
    EXPECT_EQ(seen[512], 0.0f);
    EXPECT_FLOAT_EQ(seen[512 + 63], 63.0f / 64.0f);
    EXPECT_EQ(seen[512 + 64], 1.0f);

    float fade[12];
    // Runs from 0 to 1 over 8 samples with no delay: fade[i] is sin((i + 1)π/16), and 1 holds
    // after that.
    GainVectorSine(fade, 12, 0.0f, 1.0f, 0, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(fade[i], std::sin((i + 1) * M_PI / 16.0), 1e-6) << i;
    }
    EXPECT_EQ(fade[10], 1.0f);
    // Runs from 1 to 0 over 4 samples with delay -3: the first three values hold 1, index 3 is
    // sqrt(0.75), and index 6 is zero.
    GainVectorLinearPower(fade, 12, 1.0f, 0.0f, -3, 4);
    EXPECT_EQ(fade[0], 1.0f); // the delay holds the start
    EXPECT_EQ(fade[2], 1.0f);
    EXPECT_NEAR(fade[3], std::sqrt(0.75), 1e-6); // the curve mirrored in time
    EXPECT_EQ(fade[6], 0.0f);
}

} // namespace
