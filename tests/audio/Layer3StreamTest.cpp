#include "Layer3TestSupport.h"

#include "audio/core/decoders/DecoderKinds.h"
#include "audio/core/decoders/DecoderRegistry.h"
#include "audio/core/decoders/layer3/Layer3Dec.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace AudioTest;

// Granules of the stream that use short blocks (pure or mixed).
unsigned ShortGranules(const std::vector<uint8_t>& stream, unsigned channels, unsigned frames,
    unsigned samplesPerFrame)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    Decoder* decoder
        = DecoderRegistry::DecoderFactory(Layer3DecDesc(), channels, 4, engine.mpSystem);
    DecoderInputBlock* block = decoder->NextFreeBlock();
    *block = {nullptr, nullptr, reinterpret_cast<uintptr_t>(stream.data()), 0, 0,
        int(frames * samplesPerFrame), int32_t(stream.size()), 0, 0};
    decoder->CommitBlock();
    std::vector<float> rows(size_t(channels) * 1152);
    SampleBuffer out {engine.mpSystem, rows.data(), 0, 1152, uint8_t(channels)};
    auto* layer3 = static_cast<Layer3Dec*>(decoder);
    unsigned count = 0;
    for (unsigned f = 0; f < frames; ++f) {
        DecoderBaseModule::DecodeImpl(decoder, &out, int(samplesPerFrame));
        for (unsigned gr = 0; gr < 1152 / samplesPerFrame; ++gr) {
            const GranuleInfo& gi = layer3->mGranule[gr][0];
            count += gi.mWindowSwitching && gi.mBlockType == 2 ? 1 : 0;
        }
    }
    DestroyDecoder(decoder);
    return count;
}

struct StreamCase {
    const char* mName;
    unsigned mChannels;
    unsigned mRate;
    const char* mOptions;
    bool mbTransient;
};

// Streams of lame against libmpg123 on the same file: the "full accuracy"
// limits (RMS difference below 2^-15 / sqrt(12), no sample off by more than
// 2^-14 of full scale).
TEST(Layer3Stream, MatchesReferenceDecoding)
{
    const StreamCase cases[] = {
        {"mono 44.1 kHz CBR", 1, 44100, "-b 64", false},
        {"stereo 44.1 kHz CBR", 2, 44100, "-m s -b 128", false},
        {"joint 48 kHz VBR", 2, 48000, "-m j -V 2", false},
        {"joint 32 kHz CBR", 2, 32000, "-m j -b 96", false},
        {"joint 22.05 kHz CBR", 2, 22050, "-m j -b 64", false},
        {"mono 24 kHz CBR", 1, 24000, "-b 48", false},
        {"joint 16 kHz VBR", 2, 16000, "-m j -V 4", false},
        {"mono 8 kHz CBR", 1, 8000, "-b 16", false},
        {"joint 11.025 kHz CBR", 2, 11025, "-m j -b 32", false},
        {"stereo 12 kHz VBR", 2, 12000, "-m s -V 5", false},
        {"joint 44.1 kHz short blocks", 2, 44100, "-m j -b 192", true},
        {"mono 22.05 kHz short blocks", 1, 22050, "-b 64", true},
        {"mono 8 kHz short blocks", 1, 8000, "-b 24", true},
    };
    const double rmsLimit = std::ldexp(1.0, -15) / std::sqrt(12.0);
    const double maxLimit = std::ldexp(1.0, -14);
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.mName);
        unsigned frames = c.mRate * 3 / 2;
        std::vector<int16_t> pcm = c.mbTransient ? TransientSignal(frames, c.mChannels, c.mRate, 7)
                                                 : ChirpSignal(frames, c.mChannels, c.mRate, 7);
        std::vector<uint8_t> stream = LameEncode(pcm, c.mChannels, c.mRate, c.mOptions);
        ASSERT_FALSE(stream.empty());
        unsigned spf = 0;
        unsigned count = CountFrames(stream, &spf);
        ASSERT_GT(count, 10u);
        if (c.mbTransient) {
            EXPECT_GT(ShortGranules(stream, c.mChannels, count, spf), 0u);
        }
        Planar reference = ReferenceDecode(stream);
        ASSERT_EQ(reference.size(), c.mChannels);
        Planar ours = DecodeRecords(Layer3DecDesc(), c.mChannels, {{&stream, int(count * spf)}});
        ASSERT_EQ(ours[0].size(), size_t(count) * spf);
        EXPECT_EQ(reference[0].size(), ours[0].size());
        for (unsigned ch = 0; ch < c.mChannels; ++ch) {
            double sum = 0.0, worst = 0.0;
            size_t n = std::min(reference[ch].size(), ours[ch].size());
            size_t worstAt = 0;
            for (size_t i = 0; i < n; ++i) {
                double d = std::fabs(double(reference[ch][i]) - ours[ch][i]);
                sum += d * d;
                if (d > worst) {
                    worst = d;
                    worstAt = i;
                }
            }
            EXPECT_LT(std::sqrt(sum / double(n)), rmsLimit) << "channel " << ch;
            EXPECT_LE(worst, maxLimit) << "channel " << ch << " at " << worstAt;
        }
    }
}

} // namespace
