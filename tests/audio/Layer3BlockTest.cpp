#include "Layer3TestSupport.h"

#include "Layer3Encoder.h"
#include "SndAssetWriter.h"
#include "WavFile.h"
#include "audio/core/decoders/DecoderKinds.h"
#include "audio/core/decoders/DecoderRegistry.h"
#include "audio/core/decoders/layer3/Mp3CmnBlock.h"
#include "audio/core/decoders/layer3/QorvLayer3DecBase.h"
#include "audio/core/sndplayer/SndPlayerFileFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

using namespace AudioTest;
using SoundAsset::Layer3Encoder;

constexpr unsigned kRate = 22050;
constexpr int kDelay = 1105;

std::vector<float> Channel(const std::vector<int16_t>& pcm, unsigned channels, unsigned c)
{
    std::vector<float> out;
    for (size_t i = c; i < pcm.size(); i += channels) {
        out.push_back(pcm[i] / 32768.0f);
    }
    return out;
}

Layer3Encoder::Encoded Encode(
    const std::vector<int16_t>& pcm, unsigned channels, Layer3Encoder::Form form, unsigned bitRate)
{
    Layer3Encoder::Encoded encoded;
    Layer3Encoder::Settings settings;
    settings.mForm = form;
    settings.mBitRate = bitRate;
    EXPECT_TRUE(Layer3Encoder::Encode(
        pcm.data(), unsigned(pcm.size() / channels), channels, kRate, settings, &encoded));
    return encoded;
}

// A sweep coded by our encoder and decoded by each kind: QL31 drops the
// start-up delay itself, the version 2 kinds leave it in the stream.
TEST(Layer3Block, SineSweepRoundTrip)
{
    struct Case {
        DecoderDesc* mpDesc;
        Layer3Encoder::Form mForm;
        int mLag;
        unsigned mChannels;
        double mMinSnr;
    };
    const Case cases[] = {
        {QorvLayer31DecDesc(), Layer3Encoder::Form::kVersion1, 0, 1, 26.0},
        {QorvLayer31DecDesc(), Layer3Encoder::Form::kVersion1, 0, 2, 26.0},
        {QorvLayer32PcmDecDesc(), Layer3Encoder::Form::kVersion2, kDelay, 1, 26.0},
        {QorvLayer32SpikeDecDesc(), Layer3Encoder::Form::kVersion2, kDelay, 2, 26.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << IdText(c.mpDesc->mId) << " " << c.mChannels);
        unsigned frames = kRate * 2;
        std::vector<int16_t> pcm = ChirpSignal(frames, c.mChannels, kRate, 11);
        Layer3Encoder::Encoded coded = Encode(pcm, c.mChannels, c.mForm, 64000 * c.mChannels);
        Planar out = DecodeRecords(c.mpDesc, c.mChannels, {{&coded.mData, int(frames) + c.mLag}});
        for (unsigned ch = 0; ch < c.mChannels; ++ch) {
            ASSERT_EQ(out[ch].size(), size_t(frames) + c.mLag);
            std::vector<float> got(out[ch].begin() + c.mLag, out[ch].end());
            double snr = SnrDb(Channel(pcm, c.mChannels, ch), got, 0, frames);
            EXPECT_GT(snr, c.mMinSnr) << "channel " << ch;
        }
    }
}

// The bundle's music loops as the build stores them (96 kbit/s; the chunks
// of the asset, the first fresh and the others continuing): every sample
// comes back in place, at least 40 dB above the coding noise.
TEST(Layer3Block, BundleMusicLoops)
{
    for (const char* name :
        {"MU_Vantry_Gameplay_Lp", "MU_Vantry_Tension_Lp", "MU_Vantry_Trade_Lp"}) {
        SCOPED_TRACE(name);
        SoundAsset::WavData wav;
        std::string error;
        ASSERT_TRUE(SoundAsset::ReadWav(
            std::string(DAVIVOV_TEST_OUTPUT_DIR) + "/sound-wav/" + name + ".wav", &wav, &error))
            << error;
        uint32_t frames = uint32_t(wav.mSamples.size() / wav.mChannels);
        std::ifstream file(
            std::string(DAVIVOV_BUNDLE_DIR) + "/Sounds/" + name + ".snr", std::ios::binary);
        std::vector<uint8_t> image(
            (std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        SndHeader header;
        ASSERT_TRUE(
            SndPlayerFileFormat::UnpackHeader(image.data(), uint32_t(image.size()), &header));
        EXPECT_EQ(header.mCodecIndex, 5);
        EXPECT_EQ(header.mSampleCount, frames);
        std::vector<std::vector<uint8_t>> chunks;
        std::vector<int> chunkFrames;
        for (size_t at = header.mDataOffset; at + 8 <= image.size();) {
            const uint8_t* p = image.data() + at;
            uint32_t size = (uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]) & 0x7FFFFFFF;
            chunkFrames.push_back(int(uint32_t(p[4]) << 24 | p[5] << 16 | p[6] << 8 | p[7]));
            chunks.emplace_back(p + 8, p + size);
            at += size;
        }
        std::vector<Record> records;
        for (size_t i = 0; i < chunks.size(); ++i) {
            records.push_back({&chunks[i], chunkFrames[i], 0, i > 0});
        }
        Planar out = DecodeRecords(QorvLayer31DecDesc(), wav.mChannels, records);
        for (unsigned ch = 0; ch < wav.mChannels; ++ch) {
            ASSERT_EQ(out[ch].size(), frames);
            double snr = SnrDb(Channel(wav.mSamples, wav.mChannels, ch), out[ch], 0, frames);
            EXPECT_GT(snr, 40.0) << "channel " << ch;
        }
    }
}

} // namespace
