/*
 * Tests the global audio lock's recursion and its exclusion of other threads, and the legacy
 * sample player adapter: how its inputs land on voice and pan attributes, and what its outputs
 * report before and after the voice finishes. The player is created, set up and released under the
 * system lock, and the factory's shared instance is released last.
 */
#include "AudioTestSupport.h"

#include "SndAssetWriter.h"
#include "audio/core/legacy/LegacySamplePlayer.h"
#include "audio/lock/GlobalLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace AudioTest;

TEST(AudioGlobalLock, IsRecursiveAndMakesOtherThreadsWait)
{
    // Taken twice on this thread, so it must be released twice before the other thread can enter.
    Qorv::Audio::GlobalLock::Lock();
    Qorv::Audio::GlobalLock::Lock();
    std::atomic<bool> entered {false};
    std::thread other([&] {
        Qorv::Audio::GlobalLock::Lock();
        entered = true;
        Qorv::Audio::GlobalLock::Unlock();
    });
    // Releasing once of twice leaves the lock held, so the other thread must still be blocked
    // here.
    Qorv::Audio::GlobalLock::Unlock();
    EXPECT_TRUE(Qorv::Audio::GlobalLock::IsHeld());
    EXPECT_FALSE(entered.load()); // still held once
    Qorv::Audio::GlobalLock::Unlock();
    other.join();
    EXPECT_TRUE(entered.load());
    EXPECT_FALSE(Qorv::Audio::GlobalLock::IsHeld());
}

TEST(AudioLegacyAdapter, InputsMapOntoAttributesAndAFinishedVoiceAnswersTwo)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    engine.mpSystem->RegisterStandardRunTime();
    std::vector<int16_t> samples(512, 1000);
    SoundAsset::AssetSettings settings;
    settings.mCodec = SoundAsset::Codec::kXas; // the adapter registers only this decoder
    SoundAsset::EncodedAsset asset;
    std::string error;
    ASSERT_TRUE(
        SoundAsset::SndAssetWriter::Write(samples.data(), 512, 1, 22050, settings, &asset, &error));
    LegacySamplePlayer* player;
    {
        SystemLock lock(engine.mpSystem);
        // The test expects this first angle of 16384 to read back as 90 degrees on the pan's
        // attribute 0 after one mix frame.
        const int angles[6] = {16384, 0, 0, 0, 0, 0};
        player = LegacySamplePlayerFactory::sInstance.CreateInstance(
            asset.mImage.data(), 50, angles, "test", -3, nullptr);
        ASSERT_NE(player, nullptr);
        // 32767, the top of the 16-bit input range, is expected to give a master level of exactly
        // 1.0.
        player->SetInput(LegacySamplePlayer::kInputMasterLevel, 32767);
    }
    EXPECT_EQ(player->mMasterLevel, 1.0f);
    engine.MixFrame();
    EXPECT_EQ(player->mpVoice->mPriority, 0.5f);
    EXPECT_EQ(player->mpPan->GetAttributeFloat(0), 90.0f);
    int out[4];
    // While the voice plays, one output is reported and its value is 1. Once the voice is
    // expelled, two outputs are reported and both are 0.
    EXPECT_EQ(player->GetOutputs(4, out), 1);
    EXPECT_EQ(out[0], 1);
    // At most 12 frames are mixed for the 512-sample asset to end, and the loop stops as soon as
    // the voice is expelled.
    for (int i = 0; i < 12 && player->mpVoice->GetState() != Voice::kStateExpelled; ++i) {
        engine.MixFrame();
    }
    EXPECT_EQ(player->GetOutputs(4, out), 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    SystemLock lock(engine.mpSystem);
    player->Release();
    LegacySamplePlayerFactory::sInstance.Release();
}

} // namespace
