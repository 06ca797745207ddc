/*
 * Tests the send plug-in feeding a submix voice: a gain ramp, pause and resume fades, a fade-out
 * on disconnect, connection by name, and gain clipping. SendFixture builds a submix voice named
 * "bus" followed by a capture effect. It then builds a source voice whose sine source is held at a
 * constant 0.5, with its send's signal connected to the submix. Each MixFrame appends one
 * 256-sample frame of the submix output to the capture, and At indexes that by frame and sample.
 */
#include "AudioTestSupport.h"

#include "audio/core/plugins/Send.h"
#include "audio/core/plugins/SubMix.h"
#include "core/trace/TraceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace AudioTest;

// A constant 0.5 source sending into a named submix voice that captures its sum.
struct SendFixture {
    SendFixture()
        : engine(&allocator)
    {
        System* system = engine.mpSystem;
        system->RegisterStandardRunTime();
        SystemLock lock(system);
        Param name[1];
        // The submix is constructed with the name "bus", which the connect-by-name test later
        // looks up.
        name[0].SetPointer("bus");
        PlugInConfig1 bus[2]
            = {{name, SubMix::GetPlugInDescRunTime(), 2}, {nullptr, CaptureEffect::Desc(), 2}};
        subVoice = Voice::CreateInstance(system, 2, bus);
        PlugInConfig1 source[2]
            = {{nullptr, SineSource::Desc(), 2}, {nullptr, Send::GetPlugInDescRunTime(), 2}};
        sourceVoice = Voice::CreateInstance(system, 2, source);
        auto* sine = static_cast<SineSource*>(sourceVoice->GetPlugIn(0));
        // With zero amplitude and a 0.5 offset, every source sample is exactly 0.5, so any change
        // comes from the send.
        sine->mAmplitude = 0.0f;
        sine->mOffset = 0.5f;
        send = static_cast<Send*>(sourceVoice->GetPlugIn(1));
        // The signal is linked directly here, so each test starts connected; event 0 of the send
        // connects by name instead.
        send->GetSignal(0)->Connect(subVoice->GetPlugIn(0)->GetSignal(0));
    }
    const std::vector<float>& Captured() const
    {
        return static_cast<CaptureEffect*>(subVoice->GetPlugIn(1))->mCaptured;
    }
    // Sample k of frame `frame` of the submix's output.
    float At(unsigned frame, unsigned k) const { return Captured()[frame * 256 + k]; }

    CountingAllocator allocator;
    TestEngine engine;
    Voice* subVoice = nullptr;
    Voice* sourceVoice = nullptr;
    Send* send = nullptr;
};

TEST(AudioSend, GainOneCopiesAndAGainChangeRampsOverSixtyFourSamples)
{
    SendFixture f;
    f.engine.MixFrame();
    for (unsigned k = 0; k < 256; ++k) {
        // At unit gain the first frame is an exact copy of the source.
        ASSERT_EQ(f.At(0, k), 0.5f) << k;
    }
    {
        SystemLock lock(f.engine.mpSystem);
        // Gain 0.5 is set between frames, and the change ramps in during the next mixed frame.
        f.send->SetAttributeFloat(0, 0.5f);
    }
    f.engine.MixFrame();
    f.engine.MixFrame();
    for (unsigned k = 0; k < 64; ++k) {
        // The gain falls linearly from 1 to 0.5 over 64 samples; at k = 32 it is 0.75, giving
        // 0.375.
        ASSERT_NEAR(f.At(1, k), 0.5f * (1.0f - 0.5f * float(k) / 64.0f), 1e-6f) << k;
    }
    EXPECT_NEAR(f.At(1, 64), 0.25f, 1e-6f);
    EXPECT_NEAR(f.At(1, 255), 0.25f, 1e-6f);
    EXPECT_NEAR(f.At(2, 0), 0.25f, 1e-6f);
}

TEST(AudioSend, PausingFadesOutAndResumingFadesIn)
{
    SendFixture f;
    f.engine.MixFrame();
    f.sourceVoice->mPauseSubState = 1; // pausing
    f.engine.MixFrame();
    f.sourceVoice->mPauseSubState = 3; // resuming
    f.engine.MixFrame();
    // Frame 1 fades from 0.5 to silence, with 0.25 at sample 32 and zero by sample 100. Frame 2
    // fades back in at the same rate from zero.
    EXPECT_EQ(f.At(1, 0), 0.5f);
    EXPECT_NEAR(f.At(1, 32), 0.25f, 1e-6f);
    EXPECT_EQ(f.At(1, 100), 0.0f);
    EXPECT_EQ(f.At(2, 0), 0.0f);
    EXPECT_NEAR(f.At(2, 32), 0.25f, 1e-6f);
    EXPECT_NEAR(f.At(2, 100), 0.5f, 1e-6f);
}

TEST(AudioSend, ADisconnectedSendFadesOutOfTheSubmixInsteadOfStepping)
{
    SendFixture f;
    f.engine.MixFrame();
    {
        SystemLock lock(f.engine.mpSystem);
        // Connecting to nullptr disconnects the send from the submix.
        f.send->GetSignal(0)->Connect(nullptr);
    }
    f.engine.MixFrame();
    for (unsigned k = 0; k < 16; ++k) {
        // The fade steps by 1/17 over 16 samples. Sample 0 is 0.5 × 16/17, about 0.4706, and
        // sample 16 is exactly zero.
        ASSERT_NEAR(f.At(1, k), 0.5f * float(16 - k) / 17.0f, 1e-6f) << k;
    }
    EXPECT_EQ(f.At(1, 16), 0.0f);
    // With no sender left the submix voice stops producing.
    f.engine.MixFrame();
    f.engine.MixFrame();
    // Only two frames reached the capture, because the last two mixes add nothing once the submix
    // has no sender.
    EXPECT_EQ(f.Captured().size(), 2u * 256u);
}

TEST(AudioSend, ConnectsByNameAndClipsItsGain)
{
    SendFixture f;
    TraceTest::TraceCapture capture;
    Param name[1];
    {
        SystemLock lock(f.engine.mpSystem);
        // An unknown name leaves the send unconnected, and the send keeps working.
        name[0].SetPointer("nothing by that name");
        f.send->Event1(0, name);
    }
    f.engine.MixFrame();
    EXPECT_FALSE(f.send->GetSignal(0)->IsConnected());
    {
        SystemLock lock(f.engine.mpSystem);
        name[0].SetPointer("bus");
        f.send->Event1(0, name);
        // A gain of 5.0 lies outside ±2, so it reads back clipped to 2.0 and a warning is traced.
        f.send->SetAttributeFloat(0, 5.0f);
    }
    f.engine.MixFrame();
    EXPECT_TRUE(f.send->GetSignal(0)->IsConnected());
    EXPECT_EQ(f.send->GetAttributeFloat(0), 2.0f);
    EXPECT_NE(capture.Text().find(
                  "[Qorv::Audio::Core::Send] Warning - As currently configured, the supported "
                  "gain range is [-2.000000, 2.000000], but a gain with magnitude 5.000000"),
        std::string::npos);
}

} // namespace
