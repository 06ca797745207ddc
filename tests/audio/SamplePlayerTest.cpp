/*
 * Tests the sample player's request queue, a zero delay, and the stream pool's priority takeover.
 * A MemoryFactory constructs a MemoryReader in memory that the player supplies. The reader serves
 * the factory's whole buffer of 16-bit samples as one chunk and then returns 2 for every later
 * chunk. SampleRig builds a voice of two plug-ins, the player followed by a capture effect. Its
 * Play posts a play event under the system lock and returns the handle written back to the fifth
 * parameter, so later mix frames can be checked through the capture.
 */
#include "AudioTestSupport.h"

#include "audio/core/decoders/DecoderRegistry.h"
#include "audio/core/sampleplayer/SamplePlayer.h"
#include "audio/core/sampleplayer/StreamPool.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {

using namespace AudioTest;

// A reader of one chunk of 16-bit big-endian samples held by the factory.
class MemoryReader : public ISampleReader {
public:
    // The reader keeps a pointer to the factory's buffer, so the factory must outlive it. Its
    // frame count is bytes / 2 / channels, so the default 600 mono bytes give 300 frames.
    MemoryReader(const std::vector<uint8_t>* data, uint32_t channels, float rate)
        : mpData(data)
        , mChannels(channels)
        , mRate(rate)
    {
    }
    void Start(SamplePlayer*, float, float) override { }
    int GetAssetInfo(SampleAssetInfo* info) override
    {
        *info = {
            "memory", FourCc("P6B0"), mRate, int32_t(mpData->size() / 2 / mChannels), 0, mChannels};
        return 0;
    }
    // There are no sections: 2 is returned at once, the same code NextChunk returns once its one
    // chunk is gone.
    int NextSection(SampleSectionInfo*) override { return 2; }
    int NextChunk(EncodedChunkInfo* chunk) override
    {
        // Only the first call yields the chunk; after that mbGiven makes every call return 2.
        if (mbGiven) {
            return 2;
        }
        mbGiven = true;
        *chunk = {mpData->data(), int32_t(mpData->size() / 2 / mChannels), int32_t(mpData->size()),
            0, nullptr};
        return 0;
    }
    void ReleaseChunk(EncodedChunkInfo*) override { }
    void SetPriority(float) override { }
    int BufferLevel(bool* full) override
    {
        *full = true;
        return 0;
    }
    void QueueGoesOn() override { }
    // The storage belongs to the player's memory passed to CreateReader, so only the destructor
    // runs here, with no delete.
    void Release() override { this->~MemoryReader(); }

private:
    const std::vector<uint8_t>* mpData;
    uint32_t mChannels;
    float mRate;
    bool mbGiven = false;
};

class MemoryFactory : public ISampleReaderFactory {
public:
    ISampleReader* CreateReader(
        System*, SamplePlayer*, void* memory, unsigned, float, bool) override
    {
        // The reader is placement-constructed into the memory the player hands over.
        return new (memory) MemoryReader(&mData, mChannels, mRate);
    }
    std::vector<uint8_t> mData = std::vector<uint8_t>(600, 0x10);
    uint32_t mChannels = 1;
    float mRate = 22050.0f;
};

struct SampleRig {
    // slots is passed as the player's one integer constructor parameter; the queue test builds the
    // rig with 3 and its fourth Play finds no slot.
    explicit SampleRig(int slots)
        : engine(&allocator)
    {
        engine.mpSystem->RegisterStandardRunTime();
        engine.mpSystem->GetDecoderRegistry()->RegisterAllDecoders();
        // The runtime and decoders are registered first; the voice and its plug-ins are then
        // created under the system lock.
        SystemLock lock(engine.mpSystem);
        Param ctor[1];
        ctor[0].SetInt(slots);
        PlugInConfig1 configs[2] = {
            {ctor, SamplePlayer::GetPlugInDescRunTime(), 2}, {nullptr, CaptureEffect::Desc(), 2}};
        voice = Voice::CreateInstance(engine.mpSystem, 2, configs);
        player = static_cast<SamplePlayer*>(voice->GetPlugIn(0));
    }
    float Play(MemoryFactory* factory)
    {
        SystemLock lock(engine.mpSystem);
        Param p[5];
        // InitEventParams fills the defaults of the play event's parameters before the factory
        // pointer is placed in the first one.
        InitEventParams(engine.mpSystem, player->mpDesc, SamplePlayer::kEventPlay, p);
        p[0].SetPointer(factory);
        player->Event1(SamplePlayer::kEventPlay, p);
        return p[4].GetFloat();
    }

    CountingAllocator allocator;
    TestEngine engine;
    Voice* voice;
    SamplePlayer* player;
};

TEST(AudioSamplePlayer, QueueLimitsRefusedReadersAndIdleHandles)
{
    MemoryFactory good;
    MemoryFactory wide;
    wide.mChannels = 3; // more than the player's two
    MemoryFactory slow;
    slow.mRate = 2000.0f;
    SampleRig rig(3);
    rig.Play(&wide);
    rig.Play(&slow);
    float third = rig.Play(&good);
    float fourth = rig.Play(&good); // no slot left: never played
    Param details[4];
    {
        SystemLock lock(rig.engine.mpSystem);
        rig.player->Event1(SamplePlayer::kEventGetRequestQueueDetails, details);
    }
    // Of the four requests, two are refused and one finds no slot. The third detail reads 0 and
    // the fourth reads 3, the slot count.
    EXPECT_EQ(details[2].GetFloat(), 0.0f);
    EXPECT_EQ(details[3].GetFloat(), 3.0f);
    // Six mix frames give the one good request room to play all of its 300 frames.
    for (int i = 0; i < 6; ++i) {
        rig.engine.MixFrame();
    }
    // The refused requests played nothing; the good one its 300 frames.
    auto* capture = static_cast<CaptureEffect*>(rig.voice->GetPlugIn(1));
    int heard = 0;
    for (float v : capture->mCaptured) {
        // Only nonzero samples are counted, and every byte of the factory's data is 0x10, so each
        // played sample is nonzero.
        heard += v != 0.0f ? 1 : 0;
    }
    EXPECT_EQ(heard, 300);
    Param done[2];
    SystemLock lock(rig.engine.mpSystem);
    done[0].SetFloat(third);
    // done[0] carries the third handle in, and done[1] reports whether that request has finished.
    rig.player->Event1(SamplePlayer::kEventIsRequestDone, done);
    EXPECT_TRUE(done[1].GetBool());
    EXPECT_EQ(rig.player->GetAttributeFloat(0), fourth + 0.5f); // idle
}

TEST(AudioSamplePlayer, ADelayOfZeroStillPlaysOneSilentFrame)
{
    SampleRig rig(2);
    {
        SystemLock lock(rig.engine.mpSystem);
        Param p[2];
        p[0].SetFloat(0.0f);
        // Even a zero delay takes a request slot for one frame rather than being skipped.
        rig.player->Event1(SamplePlayer::kEventDelay, p);
    }
    rig.engine.MixFrame();
    rig.engine.MixFrame();
    EXPECT_EQ(rig.player->mpRequests[0].mSampleCount, 0); // freed after its one frame
    EXPECT_EQ(rig.player->mLastFreed, 1.0f);
}

TEST(AudioStreamPool, AcquisitionByPriority)
{
    StreamPoolEntry entries[2] = {};
    StreamPool pool(7, entries, 2);
    // These owners are only compared by address in these calls, so fake pointers serve.
    PlugIn* a = reinterpret_cast<PlugIn*>(0x10);
    PlugIn* b = reinterpret_cast<PlugIn*>(0x20);
    PlugIn* c = reinterpret_cast<PlugIn*>(0x30);
    // losses is static so that the lambda, which captures nothing, can count the loss callbacks.
    static int losses = 0;
    auto lost = [](void*) { ++losses; };
    // mClock stamps each acquisition: a gets its entry at 1.0 and b at 2.0, so a's entry is the
    // older one when priorities tie.
    pool.mClock = 1.0;
    ASSERT_NE(pool.AcquireStream(60.0f, lost, a), nullptr);
    pool.mClock = 2.0;
    ASSERT_NE(pool.AcquireStream(60.0f, lost, b), nullptr);
    EXPECT_EQ(pool.AcquireStream(50.0f, lost, c), nullptr); // all above
    EXPECT_EQ(pool.AcquireStream(60.0f, lost, a), &entries[0]); // shared by the same owner
    EXPECT_EQ(entries[0].mUsers, 2);
    // With both entries lowered to 10, c at 50 can take one over. The tie goes to the
    // earlier-acquired entry 0, and its owner's loss callback runs once.
    entries[0].mPriority = 10.0f;
    entries[1].mPriority = 10.0f;
    EXPECT_EQ(pool.AcquireStream(50.0f, lost, c), &entries[0]); // the earlier acquired
    EXPECT_EQ(losses, 1);
    entries[0].mPriority = 100.0f;
    entries[1].mPriority = 100.0f;
    EXPECT_EQ(pool.AcquireStream(150.0f, lost, a), nullptr); // 100 and more are never taken over
}

} // namespace
