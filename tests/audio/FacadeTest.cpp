/*
 * Drives the audio facade end to end through a chosen platform sink: repeated start and shutdown
 * checked for leaked blocks, and playback through the offline sink, which the test pulls by hand
 * and whose captured samples it inspects. Each test selects its sink with SinkScope before Init,
 * and the earlier settings come back when the scope ends. After Init, and after a resume, the test
 * calls WaitForStart before it looks up the offline device.
 */
#include "AudioTestSupport.h"

#include "SndAssetWriter.h"
#include "audio/core/OutputCapabilities.h"
#include "audio/facade/QorvAudioCoreWrapper.h"
#include "core/thread/ThreadTime.h"
#include "platform/audio/AudioSink.h"
#include "platform/audio/OfflineAudioSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace AudioTest;
using Qorv::Audio::QorvAudioCoreWrapper;
using Qorv::Audio::SoundData;

// Selects a sink kind for the test's life.
class SinkScope {
public:
    explicit SinkScope(Platform::Audio::SinkKind kind)
        : mSaved(Platform::Audio::GetAudioSinkSettings())
    {
        Platform::Audio::SinkSettings settings;
        settings.mKind = kind;
        Platform::Audio::SelectAudioSink(settings);
        // Cached output capabilities are cleared on selection and again on restore, so no test
        // sees what another sink reported.
        OutputCapabilities::Clear();
    }
    ~SinkScope()
    {
        Platform::Audio::SelectAudioSink(mSaved);
        OutputCapabilities::Clear();
    }

private:
    Platform::Audio::SinkSettings mSaved;
};

void WaitForStart()
{
    // Polls until the command stamped at start has completed, sleeping between polls.
    while (!QorvAudioCoreWrapper::mQorvAudioCoreSystem->IsCommandComplete(
        QorvAudioCoreWrapper::mStartTimeStamp)) {
        Qorv::Thread::ThreadSleep({0, 1000000});
    }
}

// A stereo PCM asset: a 0.25 square wave for `frames` frames.
std::vector<uint8_t> SquareAsset(uint32_t frames)
{
    std::vector<int16_t> samples(frames * 2);
    for (uint32_t i = 0; i < frames * 2; ++i) {
        // The sign flips every 50 frames, giving a 100-frame period, and both channels match; 8192
        // is 0.25 of 32768.
        samples[i] = int16_t(((i / 2) / 50) % 2 ? 8192 : -8192);
    }
    SoundAsset::AssetSettings settings;
    settings.mCodec = SoundAsset::Codec::kPcm16Big;
    SoundAsset::EncodedAsset asset;
    std::string error;
    // The error text is ignored, and only the encoded image is returned.
    SoundAsset::SndAssetWriter::Write(samples.data(), frames, 2, 22050, settings, &asset, &error);
    return asset.mImage;
}

TEST(AudioFacade, StartsAndShutsDownAHundredTimes)
{
    SinkScope sink(Platform::Audio::SinkKind::kNull);
    CountingAllocator allocator;
    for (int i = 0; i < 100; ++i) {
        // The last argument alternates between 0 and 1 from round to round.
        QorvAudioCoreWrapper::Init(&allocator, 0, nullptr, i % 2);
        ASSERT_TRUE(QorvAudioCoreWrapper::mInitialized);
        if (i % 10 == 0) {
            // Every tenth round a voice is created and never released by the test.
            QorvAudioCoreWrapper::CreateVoice(); // left for the shutdown to release
        }
        QorvAudioCoreWrapper::Shutdown();
        ASSERT_FALSE(QorvAudioCoreWrapper::mInitialized);
        // The live count must be back to zero after every round, so shutdown frees everything,
        // that voice included.
        ASSERT_EQ(allocator.mLive.load(), 0) << i;
    }
    QorvAudioCoreWrapper::Shutdown(); // without a system: nothing
}

TEST(AudioFacade, PlaysEndsAndReleasesVoicesAndPausesOnce)
{
    SinkScope sink(Platform::Audio::SinkKind::kOffline);
    CountingAllocator allocator;
    // 2205 frames is 0.1 s at 22050 Hz.
    std::vector<uint8_t> image = SquareAsset(2205);
    SoundData sound {image.data(), uint32_t(image.size())};
    QorvAudioCoreWrapper::Init(&allocator, 0, nullptr, 0);
    WaitForStart();
    auto* device = Platform::Audio::OfflineAudioSink::GetCurrent();
    ASSERT_NE(device, nullptr);
    // With capture on, the pulled samples collect in Captured.
    device->SetCapture(true);

    Voice* loud = QorvAudioCoreWrapper::CreateVoice();
    Voice* muted = QorvAudioCoreWrapper::CreateVoice();
    float handle = QorvAudioCoreWrapper::Play(loud, &sound);
    float mutedHandle = QorvAudioCoreWrapper::Play(muted, &sound);
    // The second voice plays at zero volume.
    QorvAudioCoreWrapper::SetVolume(muted, 0.0f);
    EXPECT_TRUE(QorvAudioCoreWrapper::IsPlaying(loud, handle));
    int pulls = 0;
    // Pulls 512 frames at a time until neither voice plays; the cap of 400 pulls turns a voice
    // that never ends into a failure instead of a hang.
    while ((QorvAudioCoreWrapper::IsPlaying(loud, handle)
               || QorvAudioCoreWrapper::IsPlaying(muted, mutedHandle))
        && pulls < 400) {
        device->Pull(512);
        ++pulls;
    }
    EXPECT_LT(pulls, 400);
    // Only the loud voice was heard: a 0.25 square (its ramped edges aside).
    int loudSamples = 0;
    for (int16_t s : device->Captured()) {
        loudSamples += std::abs(s) > 7000 ? 1 : 0;
        // If the muted voice were heard, the sum would reach 16384; this bound sits just above one
        // voice's 8192.
        ASSERT_LE(std::abs(s), 8300);
    }
    // More than 4000 samples must be near full level.
    EXPECT_GT(loudSamples, 4000);
    // The voices end after their tails; Update releases them.
    for (int i = 0; i < 20; ++i) {
        device->Pull(512);
    }
    // A voice that has finished stays active until Update releases it.
    EXPECT_TRUE(QorvAudioCoreWrapper::IsActiveVoice(loud));
    QorvAudioCoreWrapper::Update();
    EXPECT_FALSE(QorvAudioCoreWrapper::IsActiveVoice(loud));
    EXPECT_FALSE(QorvAudioCoreWrapper::IsActiveVoice(muted));

    Voice* stopped = QorvAudioCoreWrapper::CreateVoice();
    QorvAudioCoreWrapper::Play(stopped, &sound);
    // Stop releases the voice at once, with no Update.
    QorvAudioCoreWrapper::Stop(stopped); // released at once
    EXPECT_FALSE(QorvAudioCoreWrapper::IsActiveVoice(stopped));

    QorvAudioCoreWrapper::ResumeSystem(); // not paused: nothing
    EXPECT_FALSE(QorvAudioCoreWrapper::mPaused);
    QorvAudioCoreWrapper::PauseSystem();
    EXPECT_TRUE(QorvAudioCoreWrapper::mPaused);
    // Pausing removes the offline device; after a resume it exists again only once the start
    // completes.
    EXPECT_EQ(Platform::Audio::OfflineAudioSink::GetCurrent(), nullptr);
    QorvAudioCoreWrapper::PauseSystem(); // twice: nothing
    QorvAudioCoreWrapper::ResumeSystem();
    EXPECT_FALSE(QorvAudioCoreWrapper::mPaused);
    WaitForStart();
    EXPECT_NE(Platform::Audio::OfflineAudioSink::GetCurrent(), nullptr);
    QorvAudioCoreWrapper::Shutdown();
    // Shutdown leaves no block live.
    EXPECT_EQ(allocator.mLive.load(), 0);
}

} // namespace
