/*
 * Tests the SndPlayer1 plug-in end to end on assets encoded by SndAssetWriter. PlayerRig builds a
 * voice of the player and a capture effect. It wraps the play, is-request-done and stop events,
 * each posted under the system lock, and adds a helper that mixes n frames. RampAsset encodes a
 * ramp that is the same on every channel, and RampValue gives the float each ramp sample should
 * decode to, so the tests compare captured output with RampValue sample by sample. The cases cover
 * both chunk formats, loops, start times, stop fades, handle wrap, a full queue, missing decoders,
 * format changes, voice ending, the kXas codec and damaged images.
 */
#include "AudioTestSupport.h"

#include "SndAssetWriter.h"
#include "audio/core/decoders/DecoderRegistry.h"
#include "audio/core/sndplayer/SndPlayer1.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace {

using namespace AudioTest;

// A voice [SndPlayer1, Capture] of `channels` channels, mixed frame by frame.
struct PlayerRig {
    // maxRequests is passed as the player's one constructor integer; channels sets the channel
    // count of both plug-ins.
    explicit PlayerRig(int maxRequests = 4, uint8_t channels = 2)
        : engine(&allocator)
    {
        System* system = engine.mpSystem;
        system->RegisterStandardRunTime();
        system->GetDecoderRegistry()->RegisterAllDecoders();
        SystemLock lock(system);
        Param ctor[1];
        ctor[0].SetInt(maxRequests);
        PlugInConfig1 configs[2] = {{ctor, SndPlayer1::GetPlugInDescRunTime(), channels},
            {nullptr, CaptureEffect::Desc(), channels}};
        voice = Voice::CreateInstance(system, 2, configs);
        player = static_cast<SndPlayer1*>(voice->GetPlugIn(0));
        capture = static_cast<CaptureEffect*>(voice->GetPlugIn(1));
    }
    float Play(const std::vector<uint8_t>& image, double startTime = 0.0, bool endVoice = false)
    {
        SystemLock lock(engine.mpSystem);
        Param p[10];
        InitEventParams(engine.mpSystem, player->mpDesc, SndPlayer1::kEventPlay, p);
        // The parameters are indexed by the player's named constants. The image goes in by
        // pointer, so the vector must outlive playback.
        p[SndPlayer1::kPlayImage].SetPointer(image.data());
        p[SndPlayer1::kPlayImageSize].SetUint(uint32_t(image.size()));
        p[SndPlayer1::kPlayStartTime].SetDouble(startTime);
        p[SndPlayer1::kPlayEndVoice].SetInt(endVoice ? 1 : 0);
        player->Event1(SndPlayer1::kEventPlay, p);
        // The handle comes back through kPlayHandle; on a fresh player the first one is 1.
        return p[SndPlayer1::kPlayHandle].GetFloat();
    }
    bool Done(float handle)
    {
        SystemLock lock(engine.mpSystem);
        Param p[2];
        InitEventParams(engine.mpSystem, player->mpDesc, SndPlayer1::kEventIsRequestDone, p);
        p[0].SetFloat(handle);
        player->Event1(SndPlayer1::kEventIsRequestDone, p);
        return p[1].GetBool();
    }
    void Stop()
    {
        SystemLock lock(engine.mpSystem);
        player->Event1(SndPlayer1::kEventStop, nullptr);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            engine.MixFrame();
        }
    }

    CountingAllocator allocator;
    TestEngine engine;
    Voice* voice = nullptr;
    SndPlayer1* player = nullptr;
    CaptureEffect* capture = nullptr;
};

// A ramp asset: sample i is (i % 1000) x 16 on every channel.
std::vector<uint8_t> RampAsset(uint32_t frames, uint32_t channels, SoundAsset::Codec codec,
    bool loop = false, uint8_t version = 0)
{
    // The samples are interleaved, so frame i of channel c sits at i × channels + c.
    std::vector<int16_t> samples(size_t(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        for (uint32_t c = 0; c < channels; ++c) {
            // The largest value, 999 × 16 = 15984, stays well inside int16.
            samples[size_t(i) * channels + c] = int16_t((i % 1000) * 16);
        }
    }
    SoundAsset::AssetSettings settings;
    settings.mCodec = codec;
    settings.mbLoop = loop;
    // Chunks hold 512 frames; version picks which of the two chunk formats the writer emits.
    settings.mChunkFrames = 512;
    settings.mVersion = version;
    SoundAsset::EncodedAsset asset;
    std::string error;
    SoundAsset::SndAssetWriter::Write(
        samples.data(), frames, channels, 22050, settings, &asset, &error);
    return asset.mImage;
}

float RampValue(uint32_t i)
{
    // Dividing by 32768 maps int16 onto [-1, 1); for example, i = 500 gives 8000 / 32768 ≈ 0.244.
    return float((i % 1000) * 16) / 32768.0f;
}

TEST(AudioSndPlayer, RawSamplesPassThroughUnchangedInEitherChunkFormat)
{
    for (uint8_t version : {0, 1}) {
        PlayerRig rig;
        std::vector<uint8_t> asset
            = RampAsset(3000, 2, SoundAsset::Codec::kPcm16Big, false, version);
        float handle = rig.Play(asset);
        EXPECT_EQ(handle, 1.0f);
        // Fourteen frames cover all 3000 ramp frames and leave a silent tail at index 3000.
        rig.Frames(14);
        const std::vector<float>& out = rig.capture->mCaptured;
        ASSERT_GE(out.size(), 3072u);
        for (uint32_t i = 0; i < 3000; ++i) {
            ASSERT_EQ(out[i], RampValue(i)) << i << " version " << int(version);
        }
        EXPECT_EQ(out[3000], 0.0f);
        EXPECT_TRUE(rig.Done(handle));
    }
}

TEST(AudioSndPlayer, ALoopRestartsAtItsStartAsAFreshChunk)
{
    PlayerRig rig;
    // The looping asset has 1024 mono frames, which makes two 512-frame chunks.
    std::vector<uint8_t> asset = RampAsset(1024, 1, SoundAsset::Codec::kPcm16Big, true);
    float handle = rig.Play(asset);
    rig.Frames(9);
    const std::vector<float>& out = rig.capture->mCaptured;
    // Nine 256-sample frames give 2304 samples, so the loop restarts twice; sample 2100 is
    // compared with ramp index 2100 % 1024 = 52.
    for (uint32_t i = 0; i < 9 * 256; ++i) {
        ASSERT_EQ(out[i], RampValue(i % 1024)) << i;
    }
    EXPECT_FALSE(rig.Done(handle));
    // After the restarts, attribute 1 reads less than the asset's length of 1024 / 22050 seconds.
    EXPECT_LT(rig.player->GetAttributeDouble(1), 1024.0 / 22050.0); // the position went back
}

TEST(AudioSndPlayer, AStartTimeDelaysWithSilenceThenDecodesInTheSameFrame)
{
    PlayerRig rig;
    std::vector<uint8_t> asset = RampAsset(2000, 1, SoundAsset::Codec::kPcm16Big);
    // One idle frame is mixed first so that mSystemTime has advanced before the start time is
    // taken from it.
    rig.Frames(1);
    double now = rig.engine.mpSystem->mSystemTime;
    // The start lies 100 samples, at 22050 Hz, into the next frame.
    rig.Play(asset, now + 100.0 / 22050.0);
    rig.Frames(1);
    const std::vector<float>& out = rig.capture->mCaptured;
    ASSERT_EQ(out.size(), 256u); // the idle frame before the Play produced nothing
    for (uint32_t i = 0; i < 100; ++i) {
        ASSERT_EQ(out[i], 0.0f) << i;
    }
    // Decoding begins in that same frame, so output sample 100 is ramp sample 0.
    for (uint32_t i = 100; i < 256; ++i) {
        ASSERT_EQ(out[i], RampValue(i - 100)) << i;
    }
}

TEST(AudioSndPlayer, StopFadesSixteenFramesToSilence)
{
    PlayerRig rig;
    std::vector<uint8_t> asset = RampAsset(20000, 1, SoundAsset::Codec::kPcm16Big);
    rig.Play(asset);
    rig.Frames(2);
    // last is the final sample of the second frame, the level the stop fade starts from.
    float last = rig.capture->mCaptured.back();
    rig.Stop();
    rig.Frames(2);
    const std::vector<float>& out = rig.capture->mCaptured;
    for (uint32_t k = 0; k < 16; ++k) {
        // Each sample is scaled by (15 - k) / 16, so sample 0 keeps 15/16 of last and sample 15 is
        // already zero.
        ASSERT_FLOAT_EQ(out[512 + k], last * float(15 - k) / 16.0f) << k;
    }
    for (uint32_t i = 512 + 16; i < out.size(); ++i) {
        ASSERT_EQ(out[i], 0.0f) << i;
    }
}

TEST(AudioSndPlayer, HandlesCountUpAndWrap)
{
    std::vector<uint8_t> asset
        = RampAsset(300, 1, SoundAsset::Codec::kPcm16Big); // outlives the commands
    PlayerRig rig;
    EXPECT_EQ(rig.Play(asset), 1.0f);
    EXPECT_EQ(rig.Play(asset), 2.0f);
    // With the last handle set to 4194304, which is 2^22, the next Play wraps back to handle 1.
    rig.player->mpClient->mLastHandleIssued = 4194304.0f;
    EXPECT_EQ(rig.Play(asset), 1.0f);
}

TEST(AudioSndPlayer, AFullQueueDropsAndTheDroppedHandleIsDoneWhenIdle)
{
    // With one request slot, the second Play arrives while the first still holds that slot and is
    // dropped.
    PlayerRig rig(1);
    std::vector<uint8_t> asset = RampAsset(1000, 1, SoundAsset::Codec::kPcm16Big);
    float first = rig.Play(asset);
    rig.Frames(1);
    float second = rig.Play(asset);
    rig.Frames(1);
    EXPECT_FALSE(rig.Done(first));
    EXPECT_FALSE(rig.Done(second));
    rig.Frames(5);
    // Once the player is idle, the dropped handle also reports done, just as the finished one
    // does.
    EXPECT_TRUE(rig.Done(first));
    EXPECT_TRUE(rig.Done(second));
    EXPECT_EQ(rig.capture->mCaptured[1000], 0.0f); // nothing more was played
}

TEST(AudioSndPlayer, ACodecWithoutADecoderNeverFinishesUntilStop)
{
    PlayerRig rig;
    std::vector<uint8_t> asset = RampAsset(500, 1, SoundAsset::Codec::kPcm16Big);
    asset[0] = uint8_t((asset[0] & 0xF0) | 3); // codec index 3: no decoder of its id exists
    float handle = rig.Play(asset);
    rig.Frames(10);
    // With no decoder, the request neither plays nor finishes; only Stop releases it.
    EXPECT_FALSE(rig.Done(handle));
    rig.Stop();
    rig.Frames(2);
    EXPECT_TRUE(rig.Done(handle));
}

TEST(AudioSndPlayer, AFormatChangeCostsOneEmptyPass)
{
    PlayerRig rig;
    std::vector<uint8_t> stereo = RampAsset(256, 2, SoundAsset::Codec::kPcm16Big);
    std::vector<uint8_t> mono = RampAsset(256, 1, SoundAsset::Codec::kPcm16Big);
    rig.Play(stereo);
    // Both requests are queued before any mix, so the switch from two channels to one falls inside
    // a single gathering pass.
    rig.Play(mono);
    rig.Frames(3);
    // Both played back to back: the format change produced no frames, the
    // gathering pass went on with the mono request.
    const std::vector<float>& out = rig.capture->mCaptured;
    for (uint32_t i = 0; i < 512; ++i) {
        // The first 512 captured samples are 256 from the stereo request and then 256 from the
        // mono one, each a ramp from 0.
        ASSERT_EQ(out[i], RampValue(i % 256)) << i;
    }
    EXPECT_EQ(rig.player->mFormatChannels, 1u);
}

TEST(AudioSndPlayer, AnEndedRequestEndsItsVoiceAndXasPlays)
{
    PlayerRig rig;
    std::vector<uint8_t> asset = RampAsset(700, 2, SoundAsset::Codec::kXas);
    // With endVoice set, the voice is expelled once its request ends.
    rig.Play(asset, 0.0, true);
    rig.Frames(8);
    EXPECT_EQ(rig.voice->GetState(), Voice::kStateExpelled);
    const std::vector<float>& out = rig.capture->mCaptured;
    double error = 0.0;
    for (uint32_t i = 0; i < 700; ++i) {
        error += std::fabs(out[i] - RampValue(i));
    }
    // kXas output is checked by mean absolute error below 0.01 rather than sample for sample.
    EXPECT_LT(error / 700.0, 0.01);
    SystemLock lock(rig.engine.mpSystem);
    rig.voice->Release();
}

TEST(AudioSndPlayer, ADamagedImageIsDroppedAndNeverReadPastItsEnd)
{
    PlayerRig rig;
    std::vector<uint8_t> asset = RampAsset(3000, 1, SoundAsset::Codec::kPcm16Big);
    // Halving the image cuts its chunks short, and the request must still come to an end as done.
    asset.resize(asset.size() / 2); // the chunks are cut short
    float handle = rig.Play(asset);
    rig.Frames(12);
    EXPECT_TRUE(rig.Done(handle));
    // Three bytes are shorter than any header UnpackHeader accepts, so this request is dropped as
    // well.
    std::vector<uint8_t> tiny = {0x04, 0x04, 0x56};
    handle = rig.Play(tiny);
    rig.Frames(2);
    EXPECT_TRUE(rig.Done(handle));
}

} // namespace
