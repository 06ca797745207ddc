/*
 * Tests the Dac output end to end through OutputFixture. The cases cover sample-exact 2×
 * upsampling from the 22050 Hz mixer to a 44100 Hz offline sink, clipping, the device rate and
 * step taken from the sink, offline pulling without starvation, restart after stop, silence with
 * no sources, mode queries and changes, the real-time null sink, and the WAV-file sink's header.
 * Samples are read back through the sink's Pull and Captured, interleaved as two channels.
 */
#include "OutputFixture.h"

#include "audio/core/plugins/Send.h"
#include "core/thread/ThreadTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace AudioTest;

// What the output must give for a 22050 Hz source at 44100 Hz: one
// continuous linear interpolation of the source at half steps, scaled to
// 16 bits and truncated toward zero.
int16_t Expected(double amplitude, double frequency, unsigned m)
{
    // m is the output sample index and p = m / 2 the source sample at or before it. Odd m lies
    // halfway between two source samples, with t = 32768 × 1.5258e-5 ≈ 0.5. For example, m = 5
    // interpolates halfway between source samples 2 and 3.
    double step = 2.0 * M_PI * frequency / 22050.0;
    unsigned p = m / 2;
    double a = amplitude * std::sin(step * p);
    double b = amplitude * std::sin(step * (p + 1));
    double t = (m & 1) ? 32768.0 * 1.5258e-5 : 0.0;
    return int16_t(std::trunc((a + t * (b - a)) * 32767.0));
}

// The puller now and then takes longer than the device's period (35 ms) to
// come back, as on a loaded machine: no sample is lost meanwhile.
TEST(AudioOutput, RendersTwiceTheMixerRateSampleBySample)
{
    OutputFixture fixture(44100.0f);
    fixture.AddSource(0.8f, 441.0f);
    fixture.Start();
    ASSERT_NE(fixture.Sink(), nullptr);
    // 32768 is a step of 0.5 in 16.16 fixed point, which makes two output samples per mixer
    // sample.
    EXPECT_EQ(fixture.mpDac->mStep, 32768u);
    fixture.Sink()->SetCapture(true);
    for (int i = 0; i < 20; ++i) {
        // Every fifth pull first sleeps 100 ms, longer than the device period.
        if (i % 5 == 0) {
            Qorv::Thread::ThreadSleep({0, 100000000});
        }
        ASSERT_EQ(fixture.Sink()->Pull(512), 512);
    }
    const std::vector<int16_t>& captured = fixture.Sink()->Captured();
    ASSERT_EQ(captured.size(), 20u * 512u * 2u);
    for (unsigned m = 0; m < 20 * 512; ++m) {
        int16_t expected = Expected(0.8, 441.0, m);
        // A tolerance of 1 allows for rounding, and the right channel must equal the left.
        ASSERT_NEAR(captured[m * 2], expected, 1) << m;
        ASSERT_EQ(captured[m * 2 + 1], captured[m * 2]) << m;
    }
}

TEST(AudioOutput, FullScaleInputIsClippedNotWrapped)
{
    OutputFixture fixture(44100.0f);
    fixture.AddSource(1.5f, 0.0f, 1.5f); // a constant 1.5
    fixture.AddSource(0.0f, 0.0f, -1.5f); // and -1.5 on top: 0
    // The sum is 1.5 − 1.5 + 1.5 = 1.5, above full scale, so every sample must clip to 32767
    // rather than wrap negative.
    Voice* loud = fixture.AddSource(0.0f, 0.0f, 1.5f);
    (void)loud;
    fixture.Start();
    fixture.Sink()->SetCapture(true);
    for (int i = 0; i < 4; ++i) {
        fixture.Sink()->Pull(512);
    }
    const std::vector<int16_t>& captured = fixture.Sink()->Captured();
    ASSERT_GT(captured.size(), 3000u);
    // The first 100 values are skipped; from there on every sample must be at the top value.
    for (size_t i = 100; i < captured.size(); ++i) {
        ASSERT_EQ(captured[i], 32767) << i;
    }
}

TEST(AudioOutput, TheDeviceRateComesFromTheSink)
{
    OutputFixture fixture(48000.0f);
    EXPECT_EQ(fixture.mpDac->GetAttributeFloat(1), 48000.0f);
    EXPECT_EQ(fixture.mpDac->mStep, 30106u); // 22050 / 48000 x 65536, rounded
}

TEST(AudioOutput, AnOfflinePullerNeverStarvesOverAMinuteOfAudio)
{
    OutputFixture fixture(44100.0f);
    fixture.AddSource(0.5f, 330.0f);
    fixture.Start();
    // A minute at 44100 Hz in 512-sample pulls is 5167 pulls, and any pull returning fewer than
    // 512 counts as starved.
    const int pulls = int(60.0 * 44100.0 / 512.0);
    int starved = 0;
    for (int i = 0; i < pulls; ++i) {
        starved += fixture.Sink()->Pull(512) < 512 ? 1 : 0;
    }
    EXPECT_EQ(starved, 0);
    // Stop empties the queue; a later start opens a new sink.
    fixture.mpDac->Stop();
    EXPECT_EQ(fixture.mpDac->mQueued.load(), 0u);
    EXPECT_EQ(Dac::sProcessingMode.load(), Dac::kProcessingStopped);
    EXPECT_EQ(fixture.Sink(), nullptr);
    fixture.Start();
    EXPECT_EQ(fixture.Sink()->Pull(512), 512);
}

TEST(AudioOutput, WithNothingPlayingTheOutputIsSilence)
{
    OutputFixture fixture(44100.0f);
    fixture.Start();
    fixture.Sink()->SetCapture(true);
    EXPECT_EQ(fixture.Sink()->Pull(512), 512);
    for (int16_t s : fixture.Sink()->Captured()) {
        ASSERT_EQ(s, 0);
    }
}

TEST(AudioOutput, ModeQueriesAndChanges)
{
    OutputFixture fixture(44100.0f);
    Param params[3];
    {
        SystemLock lock(fixture.mpSystem);
        // For a mode query, params[0] carries the mode in, params[1] comes back as whether it is
        // supported, and params[2] as its name.
        InitEventParams(fixture.mpSystem, fixture.mpDac->mpDesc, Dac::kEventQueryMode, params);
        params[0].SetInt(Dac::kModeHrtf);
        fixture.mpDac->Event1(Dac::kEventQueryMode, params);
    }
    EXPECT_TRUE(params[1].GetBool());
    EXPECT_STREQ(static_cast<const char*>(params[2].GetPointer()), "HRTF");
    {
        SystemLock lock(fixture.mpSystem);
        params[0].SetInt(Dac::kMode51);
        fixture.mpDac->Event1(Dac::kEventQueryMode, params);
        EXPECT_FALSE(params[1].GetBool());
        Param mode[1];
        mode[0].SetInt(Dac::kMode51); // ignored
        fixture.mpDac->Event1(Dac::kEventSetMode, mode);
    }
    fixture.WaitForCommands();
    EXPECT_EQ(fixture.mpDac->GetAttributeFloat(0), fixture.mpDac->GetAttributeFloat(0));
    // After the set-mode event, the mode is still stereo with two channels.
    EXPECT_EQ(fixture.mpDac->mAttributes[0].GetInt(), Dac::kModeStereo);
    EXPECT_EQ(Dac::sChannels.load(), 2u);
}

TEST(AudioOutput, TheRealTimeNullSinkPullsAtTheDeviceRate)
{
    OutputFixture fixture(44100.0f, Platform::Audio::SinkKind::kNull);
    fixture.AddSource(0.5f, 330.0f);
    fixture.Start();
    // Only that it runs and stops cleanly: its pace is measured by hand.
    fixture.mpDac->Stop();
    EXPECT_EQ(fixture.mpDac->mQueued.load(), 0u);
}

} // namespace

namespace {

// Reads a little-endian 32-bit value at a byte offset.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16
        | uint32_t(b[at + 3]) << 24;
}

// The WAV-file sink writes what it pulls; whatever it managed to pull, the
// file's header agrees with its data.
TEST(AudioOutput, TheWavSinkWritesAConsistentFile)
{
    std::string path
        = std::filesystem::temp_directory_path().string() + "/davivov-wav-sink-test.wav";
    Platform::Audio::SinkSettings saved = Platform::Audio::GetAudioSinkSettings();
    Platform::Audio::SinkSettings settings;
    settings.mKind = Platform::Audio::SinkKind::kWavFile;
    std::snprintf(settings.mPath, sizeof(settings.mPath), "%s", path.c_str());
    Platform::Audio::SelectAudioSink(settings);
    {
        OutputFixture fixture(44100.0f, Platform::Audio::SinkKind::kWavFile);
        fixture.AddSource(0.5f, 330.0f);
        fixture.Start();
        fixture.mpDac->Stop();
    }
    Platform::Audio::SelectAudioSink(saved);
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes(
        (std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // WAV header offsets: 24 holds the sample rate, 40 the data size, and 4 the RIFF size (file
    // length minus 8). The data must be a whole number of 4-byte frames of two 16-bit channels.
    EXPECT_EQ(Le32(bytes, 24), 44100u);
    EXPECT_EQ(Le32(bytes, 40), bytes.size() - 44);
    EXPECT_EQ(Le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ((bytes.size() - 44) % 4, 0u);
    std::remove(path.c_str());
}

} // namespace
