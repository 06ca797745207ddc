/*
 * Tests the HRTF table and encoder: tap counts and delay ranges in the table, stereo mirror
 * symmetry with a delayed, time-reversed response, and surround centre and LFE handling. The
 * Encoder helper fills a table, builds the encoder in its own zeroed storage at 44100 Hz and loads
 * every targeted response. Impulse then writes a unit impulse into the engine mixer's current
 * buffer and encodes in place, so each test reads its results from the mixer's channels.
 */
#include "AudioTestSupport.h"

#include "audio/core/kernels/Hrtf.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace AudioTest;

// An encoder for `channels` at 44100 Hz loaded as the output loads it.
struct Encoder {
    explicit Encoder(unsigned channels)
    {
        table.Init();
        std::memset(static_cast<void*>(&storage), 0, sizeof(storage));
        encoder = HrtfEncoder::CreateInstance(
            nullptr, 44100, channels, reinterpret_cast<unsigned long>(&storage));
        HrtfFilterCurrent::HrirData* records[4];
        // Fetches up to four records for this rate and channel count.
        unsigned count = table.GetHrirPointers(44100.0f, channels, records);
        for (unsigned r = 0; r < count; ++r) {
            for (const auto& slot : records[r]->mSlots) {
                int target = slot.mTargetChannel;
                if (target == HrtfFilterCurrent::kNoTarget) {
                    continue;
                }
                // Below five channels, targets above 1 move down by one, so target 2 loads into
                // slot 1.
                encoder->SetResponse(unsigned(channels < 5 && target > 1 ? target - 1 : target),
                    slot.mCoefficients, slot.mDelay);
            }
        }
    }
    // Renders one frame with an impulse at sample 0 of `channel`.
    void Impulse(Mixer* mixer, unsigned channel, unsigned channels, unsigned device)
    {
        for (unsigned c = 0; c < 8; ++c) {
            // Clears eight channels of 256 samples before the impulse is written.
            std::memset(mixer->mCurrent.Channel(c), 0, 256 * sizeof(float));
        }
        (void)channels;
        mixer->mCurrent.Channel(channel)[0] = 1.0f;
        encoder->Encode(mixer, device);
    }

    HrtfFilterCurrent table;
    alignas(16) unsigned char storage[sizeof(HrtfEncoder)];
    HrtfEncoder* encoder;
};

TEST(AudioHrtf, TheTableHasTheTapCountsAndDelaysInRange)
{
    HrtfFilterCurrent table;
    table.Init();
    for (int r = 0; r < HrtfFilterCurrent::kRecords; ++r) {
        const auto& record = table.mRecords[r];
        // Records 0 to 6 have 48 taps, 7 to 13 have 32, and the rest have 24.
        EXPECT_EQ(record.mTaps, r < 7 ? 48 : r < 14 ? 32 : 24);
        // The record at angle 0 has one response; every other record has two.
        EXPECT_EQ(record.mResponses, record.mAngle == 0.0f ? 1 : 2);
        for (int s = 0; s < record.mResponses; ++s) {
            EXPECT_GE(record.mSlots[s].mDelay, 0.0f);
            EXPECT_LE(record.mSlots[s].mDelay, 96.0f);
        }
        if (record.mResponses == 2) {
            // The near ear hears a speaker on its side first.
            EXPECT_LT(record.mSlots[0].mDelay, record.mSlots[1].mDelay) << record.mAngle;
        }
    }
}

TEST(AudioHrtf, StereoEarsAreMirrorImagesAndFollowTheDelays)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    Mixer* mixer = engine.mpMixer;
    Encoder e(2);
    const unsigned taps = e.encoder->mTaps;
    e.Impulse(mixer, 0, 2, 2);
    // Copied now, because the next Impulse overwrites the shared mixer.
    std::vector<float> leftFromLeft(mixer->mCurrent.Channel(0), mixer->mCurrent.Channel(0) + 256);
    std::vector<float> rightFromLeft(mixer->mCurrent.Channel(1), mixer->mCurrent.Channel(1) + 256);
    Encoder f(2);
    f.Impulse(mixer, 1, 2, 2);
    // A right impulse through a fresh encoder must give the left result with the ears swapped.
    for (unsigned n = 0; n < 256; ++n) {
        ASSERT_FLOAT_EQ(mixer->mCurrent.Channel(1)[n], leftFromLeft[n]) << n;
        ASSERT_FLOAT_EQ(mixer->mCurrent.Channel(0)[n], rightFromLeft[n]) << n;
    }
    // Coefficient k reaches the ear delay + (taps - 1 - k) samples after the impulse.
    unsigned d = unsigned(e.encoder->mDelay[0]);
    for (unsigned n = 0; n < 256; ++n) {
        float expected = 0.0f;
        // The response arrives reversed, after the delay, at half scale; with delay 3 and 48 taps,
        // sample 3 holds coefficient 47, sample 50 holds coefficient 0, and later samples are
        // zero.
        if (n >= d && n < d + taps) {
            expected = 0.5f * e.encoder->mCoefficients[0][taps - 1 - (n - d)];
        }
        ASSERT_FLOAT_EQ(leftFromLeft[n], expected) << n;
    }
}

TEST(AudioHrtf, SurroundCentreIsCentredAndTheLfeIsNotHeard)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    Mixer* mixer = engine.mpMixer;
    Encoder centre(6);
    // A six-channel encoder with the impulse on input 1, rendered to a two-channel device.
    centre.Impulse(mixer, 1, 6, 2);
    float energy = 0.0f;
    for (unsigned n = 0; n < 256; ++n) {
        // The two ears must match exactly, and together they must carry some energy.
        ASSERT_EQ(mixer->mCurrent.Channel(0)[n], mixer->mCurrent.Channel(1)[n]) << n;
        energy += mixer->mCurrent.Channel(0)[n] * mixer->mCurrent.Channel(0)[n];
    }
    EXPECT_GT(energy, 0.0f);
    Encoder lfe(6);
    // Input 5 on a six-channel device must reach no output at all.
    lfe.Impulse(mixer, 5, 6, 6);
    for (unsigned c = 0; c < 6; ++c) {
        for (unsigned n = 0; n < 256; ++n) {
            ASSERT_EQ(mixer->mCurrent.Channel(c)[n], 0.0f) << c << " " << n;
        }
    }
}

} // namespace
