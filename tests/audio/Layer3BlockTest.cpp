/*
 * Tests the QL31 and QL32 Layer 3 block decoders on streams made by Layer3Encoder: the sub-block
 * head forms and extension modes, the drop of the start-up delay, skipping blocks through seek
 * data, channel pairing onto cores, damaged input and round trips against the source PCM.
 * GranuleRig works below DecodeEvent, calling DecodeGranule on core 0 with the delay zeroed, so it
 * sees each block's plain decoding. The other tests go through DecoderRegistry and DecodeEvent or
 * through DecodeRecords. Slice cuts single blocks from the encoded data by mBlockOffsets.
 */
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
// The lag, in samples, by which a version 2 decoding trails the input when the encoder keeps the
// delay. It equals 576 + 529: a whole first block plus 529 samples of the second.
constexpr int kDelay = 1105;

// Takes channel c out of interleaved PCM, scaled to floats by 1/32768.
std::vector<float> Channel(const std::vector<int16_t>& pcm, unsigned channels, unsigned c)
{
    std::vector<float> out;
    for (size_t i = c; i < pcm.size(); i += channels) {
        out.push_back(pcm[i] / 32768.0f);
    }
    return out;
}

// A failed encode is reported through EXPECT_TRUE, and whatever encoded then holds is still
// returned.
Layer3Encoder::Encoded Encode(const std::vector<int16_t>& pcm, unsigned channels,
    Layer3Encoder::Form form, unsigned bitRate, bool dropDelay = false)
{
    Layer3Encoder::Encoded encoded;
    Layer3Encoder::Settings settings;
    settings.mForm = form;
    settings.mbDropDelay = dropDelay;
    settings.mBitRate = bitRate;
    EXPECT_TRUE(Layer3Encoder::Encode(
        pcm.data(), unsigned(pcm.size() / channels), channels, kRate, settings, &encoded));
    return encoded;
}

// Channel c is a sine at 300(c+1) Hz with amplitude 9000, so channel 1 is at 600 Hz.
std::vector<int16_t> Tones(unsigned frames, unsigned channels)
{
    std::vector<int16_t> pcm(size_t(frames) * channels);
    for (unsigned i = 0; i < frames; ++i) {
        for (unsigned c = 0; c < channels; ++c) {
            double f = 300.0 * (c + 1);
            pcm[size_t(i) * channels + c]
                = int16_t(std::lround(9000.0 * std::sin(2 * 3.14159265358979 * f * i / kRate)));
        }
    }
    return pcm;
}

// One instance of a kind driven below DecodeEvent: sub-blocks go straight to
// DecodeGranule with the rows of a local buffer.
struct GranuleRig {
    GranuleRig(DecoderDesc* desc, unsigned channels)
        : engine(&allocator)
    {
        decoder = DecoderRegistry::DecoderFactory(desc, channels, 4, engine.mpSystem);
        self = static_cast<QorvLayer3DecBase*>(decoder);
        self->mCoresToReset = self->mCoreCount;
        // With no delay, DecodeGranule drops no start-up samples and the rows hold the whole
        // granule.
        self->mDelay = 0;
        // Two rows of 576 samples, enough for the one or two channels of core 0.
        rows.assign(2 * 576, 0.0f);
    }
    ~GranuleRig() { DestroyDecoder(decoder); }
    int Decode(const std::vector<uint8_t>& block, int* produced)
    {
        float* r[2] = {rows.data(), rows.data() + 576};
        int dropped = 0, skipped = 0;
        // Decodes on core 0 only, discards the dropped and skipped counts, and returns what
        // DecodeGranule returns, which the tests compare with the sub-block length.
        return self->DecodeGranule(block.data(), int32_t(block.size()), r, &self->mpCores[0],
            produced, &dropped, &skipped, decoder->mChannels);
    }

    CountingAllocator allocator;
    TestEngine engine;
    Decoder* decoder = nullptr;
    QorvLayer3DecBase* self = nullptr;
    std::vector<float> rows;
};

// Block i runs from offset i to offset i+1, so mBlockOffsets holds one entry more than the blocks
// read.
std::vector<uint8_t> Slice(const Layer3Encoder::Encoded& e, unsigned block)
{
    return std::vector<uint8_t>(
        e.mData.begin() + e.mBlockOffsets[block], e.mData.begin() + e.mBlockOffsets[block + 1]);
}

// A version 2 sub-block with an extension word around the granule of `plain`.
std::vector<uint8_t> Extended(const std::vector<uint8_t>& plain, unsigned mode, unsigned position,
    const std::vector<int16_t>& samples, bool withGranule)
{
    // Drops the two-byte plain head and keeps the granule bytes.
    std::vector<uint8_t> granule(plain.begin() + 2, plain.end());
    if (!withGranule) {
        granule.clear();
    }
    // The length counts the six head bytes, the granule and two bytes per sample.
    uint32_t length = uint32_t(6 + granule.size() + 2 * samples.size());
    // Mode in bits 30-31, position in bits 20-29, sample count in bits 10-19 and granule size in
    // bits 0-9.
    uint32_t ext
        = mode << 30 | position << 20 | uint32_t(samples.size()) << 10 | uint32_t(granule.size());
    // The high bit of the first byte marks the extension, and the length's upper bits share that
    // byte, so the length must fit in 15 bits; samples follow big-endian.
    std::vector<uint8_t> out = {uint8_t(0x80 | length >> 8), uint8_t(length), uint8_t(ext >> 24),
        uint8_t(ext >> 16), uint8_t(ext >> 8), uint8_t(ext)};
    out.insert(out.end(), granule.begin(), granule.end());
    for (int16_t v : samples) {
        out.push_back(uint8_t(uint16_t(v) >> 8));
        out.push_back(uint8_t(v));
    }
    return out;
}

// The sub-block forms: heads with and without extension, each mode, sample
// sections that replace decoded samples, granule-less sub-blocks.
TEST(Layer3Block, SubBlockForms)
{
    std::vector<int16_t> pcm = Tones(576 * 8, 1);
    Layer3Encoder::Encoded v2 = Encode(pcm, 1, Layer3Encoder::Form::kVersion2, 64000);
    Layer3Encoder::Encoded v1 = Encode(pcm, 1, Layer3Encoder::Form::kVersion1, 64000);
    const unsigned k = 4; // the block under test, after k warm-up blocks
    // The plain decoding of block k.
    std::vector<float> plain;
    {
        GranuleRig rig(QorvLayer32PcmDecDesc(), 1);
        int produced = 0;
        for (unsigned b = 0; b <= k; ++b) {
            // Blocks 0 to k, so the rows end up holding block k decoded with its real filter
            // history.
            rig.Decode(Slice(v2, b), &produced);
        }
        plain.assign(rig.rows.begin(), rig.rows.begin() + 576);
        Mp3CmnBlock head;
        // Read returns the sub-block's length from its head; a plain head has no extension and its
        // granule starts after two bytes.
        EXPECT_EQ(head.Read(Slice(v2, k).data(), 2), Slice(v2, k).size());
        EXPECT_EQ(head.mHasExtension, 0);
        EXPECT_EQ(head.GranuleOffset(), 2u);
    }
    const float s1 = 1000 / 32768.0f, s2 = -2000 / 32768.0f, s3 = 3000 / 32768.0f;
    struct Case {
        const char* mName;
        DecoderDesc* mpDesc;
        std::vector<uint8_t> mBlock;
        int mLength;
        int mProduced;
        // Expected row: the plain decoding from `mFrom`, with `mZeros` zeros in
        // front and `mSamples` written at `mAt` (after the move).
        int mFrom;
        int mZeros;
        int mAt;
        std::vector<float> mSamples;
        bool mbDecoded = true;
    };
    std::vector<uint8_t> marked = Slice(v1, k);
    marked[0] = 0xEE;
    std::vector<uint8_t> emptySection = marked;
    emptySection.insert(emptySection.end(), {0, 0, 0, 0, 0, 0, 0, 9});
    std::vector<uint8_t> section = marked;
    section.insert(section.end(), {0, 0, 0, 2, 0, 0, 0, 7, 0x03, 0xE8, 0xF8, 0x30});
    // Mode 0 at position 100 gives 576 - 100 = 476 samples taken from 100 on. Mode 2 zeroes the
    // first 50 samples. Granule-less sub-blocks yield only their section's samples. The version 1
    // section places s1 and s2 at sample 7.
    const Case cases[] = {
        {"mode 0 drops the front", QorvLayer32PcmDecDesc(),
            Extended(Slice(v2, k), 0, 100, {}, true), -1, 476, 100, 0, 0, {}},
        {"mode 1 replaces samples", QorvLayer32SpikeDecDesc(),
            Extended(Slice(v2, k), 1, 10, {1000, -2000, 3000}, true), -1, 576, 0, 0, 10,
            {s1, s2, s3}},
        {"mode 2 silences the front", QorvLayer32PcmDecDesc(),
            Extended(Slice(v2, k), 2, 50, {}, true), -1, 576, 0, 50, 0, {}},
        {"mode 3", QorvLayer32PcmDecDesc(), Extended(Slice(v2, k), 3, 0, {}, true), -1, 576, 0, 0,
            0, {}},
        {"mode 1 without a granule", QorvLayer32PcmDecDesc(),
            Extended(Slice(v2, k), 1, 0, {1000, -2000, 3000}, false), -1, 3, 0, 0, 0, {s1, s2, s3},
            false},
        {"mode 0 without a granule", QorvLayer32PcmDecDesc(),
            Extended(Slice(v2, k), 0, 0, {1000, -2000}, false), -1, 2, 0, 0, 0, {s1, s2}, false},
        {"version 1 plain", QorvLayer31DecDesc(), Slice(v1, k), int(Slice(v1, k).size()), 576, 0, 0,
            0, {}},
        {"version 1 empty section", QorvLayer31DecDesc(), emptySection, int(emptySection.size()),
            576, 0, 0, 0, {}},
        {"version 1 section", QorvLayer31DecDesc(), section, int(section.size()), 576, 0, 0, 7,
            {s1, s2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        bool version1 = c.mpDesc == QorvLayer31DecDesc();
        GranuleRig rig(c.mpDesc, 1);
        int produced = 0;
        // The same k warm-up blocks as the plain decoding, so block k starts from the same filter
        // state.
        for (unsigned b = 0; b < k; ++b) {
            rig.Decode(Slice(version1 ? v1 : v2, b), &produced);
        }
        int length = rig.Decode(c.mBlock, &produced);
        // -1 stands for the whole sub-block being consumed.
        EXPECT_EQ(length, c.mLength < 0 ? int(c.mBlock.size()) : c.mLength);
        ASSERT_EQ(produced, c.mProduced);
        for (int i = 0; i < produced; ++i) {
            // Granule-less cases expect nothing decoded, only the section's samples.
            float want = !c.mbDecoded || i < c.mZeros ? 0.0f : plain[size_t(c.mFrom + i)];
            if (i >= c.mAt && i < c.mAt + int(c.mSamples.size())) {
                want = c.mSamples[size_t(i - c.mAt)];
            }
            ASSERT_NEAR(rig.rows[size_t(i)], want, 1e-6f) << "sample " << i;
        }
    }
}

// A fresh QL31 stream: the first block is dropped whole and the second gives
// its last 47 samples, so the first call decodes two blocks for 47 samples.
TEST(Layer3Block, FreshStreamDropsTheStartUpDelay)
{
    std::vector<int16_t> pcm = Tones(576 * 6, 1);
    Layer3Encoder::Encoded v1 = Encode(pcm, 1, Layer3Encoder::Form::kVersion1, 64000);
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    Decoder* decoder = DecoderRegistry::DecoderFactory(QorvLayer31DecDesc(), 1, 4, engine.mpSystem);
    DecoderInputBlock* block = decoder->NextFreeBlock();
    *block = {nullptr, nullptr, reinterpret_cast<uintptr_t>(v1.mData.data()), 0, 0, 576 * 6,
        int32_t(v1.mData.size()), 0, 0};
    decoder->CommitBlock();
    auto* self = static_cast<QorvLayer3DecBase*>(decoder);
    // 1105 samples of delay are 576 + 529: the first block is dropped whole and the second gives
    // 576 - 529 = 47.
    EXPECT_EQ(QorvLayer3DecBase::DecodeEvent(decoder, decoder->Staging(), 576), 47);
    // Two blocks were consumed, so the input stands at block 2.
    EXPECT_EQ(self->mInput.mAddress - block->mData, v1.mBlockOffsets[2]);
    EXPECT_EQ(self->mDelay, 0);
    EXPECT_EQ(QorvLayer3DecBase::DecodeEvent(decoder, decoder->Staging(), 576), 576);
    DestroyDecoder(decoder);
}

// Start offsets skip whole blocks through the seek data as each kind counts
// them, and leave the rest to the start skip.
TEST(Layer3Block, SkipBlocksByKind)
{
    struct Case {
        DecoderDesc* mpDesc;
        int mOffset;
        int mDelay;
        int mStartSkip;
        unsigned mBlocks;
    };
    // The delay and offset are covered by whole blocks first. For QL31, offset 100 gives 1105 +
    // 100 = 1205 = 2 x 576 + 53. Offset 40 gives 1145, one block and 569 left: a delay of 529 and
    // a skip of 40. For L32P the delay does not count: offset 12000 = 20 x 576 + 480.
    const Case cases[] = {
        {QorvLayer31DecDesc(), 100, 0, 53, 2},
        {QorvLayer31DecDesc(), 40, 529, 40, 1},
        {QorvLayer31DecDesc(), 12000, 0, 433, 22},
        {QorvLayer32PcmDecDesc(), 100, 0, 100, 0},
        {QorvLayer32PcmDecDesc(), 12000, 0, 480, 20},
        {QorvLayer32SpikeDecDesc(), 100, 0, 53, 2},
        {QorvLayer32SpikeDecDesc(), 40, 529, 40, 1},
        {QorvLayer32SpikeDecDesc(), 2000, 0, 225, 5},
    };
    std::vector<int16_t> pcm = ChirpSignal(576 * 30, 2, kRate, 5);
    Layer3Encoder::Encoded v1 = Encode(pcm, 2, Layer3Encoder::Form::kVersion1, 96000);
    // L32P counts plain blocks, L32S blocks whose first two drop the delay.
    Layer3Encoder::Encoded v2 = Encode(pcm, 2, Layer3Encoder::Form::kVersion2, 96000);
    Layer3Encoder::Encoded v2s = Encode(pcm, 2, Layer3Encoder::Form::kVersion2, 96000, true);
    std::vector<uint8_t> seek1 = Layer3Encoder::SeekData(v1, Layer3Encoder::Form::kVersion1);
    std::vector<uint8_t> seek2 = Layer3Encoder::SeekData(v2, Layer3Encoder::Form::kVersion2);
    std::vector<uint8_t> seek2s = Layer3Encoder::SeekData(v2s, Layer3Encoder::Form::kVersion2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << IdText(c.mpDesc->mId) << " at " << c.mOffset);
        bool version1 = c.mpDesc == QorvLayer31DecDesc();
        bool spike = c.mpDesc == QorvLayer32SpikeDecDesc();
        const Layer3Encoder::Encoded& coded = version1 ? v1 : spike ? v2s : v2;
        const std::vector<uint8_t>& seek = version1 ? seek1 : spike ? seek2s : seek2;
        DecoderInputBlock block {nullptr, nullptr, reinterpret_cast<uintptr_t>(coded.mData.data()),
            reinterpret_cast<uintptr_t>(seek.data()), c.mOffset, 576 * 30,
            int32_t(coded.mData.size()), 0, 0};
        {
            GranuleRig rig(c.mpDesc, 2);
            QorvLayer3DecBase& self = *rig.self;
            self.mFresh = 1;
            // Every kind starts with the start-up delay, and the L32P cases show it cleared.
            self.mDelay = QorvLayer3DecBase::kStartUpDelay;
            self.mStartSkip = c.mOffset;
            self.mInput.Begin(&block);
            self.SkipBlocks(&block);
            EXPECT_EQ(self.mDelay, c.mDelay);
            EXPECT_EQ(self.mStartSkip, c.mStartSkip);
            EXPECT_EQ(self.mInput.mAddress - block.mData, coded.mBlockOffsets[c.mBlocks]);
            EXPECT_EQ(self.mInput.mBytesLeft,
                int32_t(coded.mData.size() - coded.mBlockOffsets[c.mBlocks]));
        }
        // Decoded from the offset, the stream is the whole decoding less the
        // offset: the same samples once the skipped blocks' filter state has
        // run out (two granules).
        Planar whole = DecodeRecords(c.mpDesc, 2, {{&coded.mData, 576 * 30}});
        Record from {&coded.mData, 576 * 30, c.mOffset, false, &seek};
        Planar part = DecodeRecords(c.mpDesc, 2, {from});
        ASSERT_EQ(part[0].size(), size_t(576 * 30 - c.mOffset));
        for (unsigned ch = 0; ch < 2; ++ch) {
            // Comparison starts at 1152, once the two granules of filter state lost with the
            // skipped blocks have run out.
            for (size_t i = 1152; i < part[ch].size(); ++i) {
                ASSERT_NEAR(part[ch][i], whole[ch][i + size_t(c.mOffset)], 1e-6f) << "sample " << i;
            }
        }
    }
}

// Channels go to the cores in pairs; an odd count leaves the last core one
// channel (three channels: the second core decodes staging row 2 alone).
TEST(Layer3Block, ChannelPairs)
{
    for (unsigned channels : {1u, 2u, 3u, 6u}) {
        SCOPED_TRACE(testing::Message() << channels << " channels");
        unsigned frames = 576 * 12;
        std::vector<int16_t> pcm = Tones(frames, channels);
        Layer3Encoder::Encoded coded
            = Encode(pcm, channels, Layer3Encoder::Form::kVersion1, 64000 * channels);
        {
            GranuleRig rig(QorvLayer31DecDesc(), channels);
            // Channels pair onto cores: (channels + 1) / 2 cores, so 3 channels need 2 and 6 need
            // 3.
            ASSERT_EQ(rig.self->mCoreCount, (channels + 1) / 2);
            EXPECT_EQ(
                rig.self->mpCores[rig.self->mCoreCount - 1].mChannelCount, channels % 2 ? 1 : 2);
        }
        Planar out = DecodeRecords(QorvLayer31DecDesc(), channels, {{&coded.mData, int(frames)}});
        for (unsigned ch = 0; ch < channels; ++ch) {
            ASSERT_EQ(out[ch].size(), frames);
            EXPECT_GT(SnrDb(Channel(pcm, channels, ch), out[ch], 0, frames), 30.0)
                << "channel " << ch;
        }
    }
}

// Damaged blocks are decoded as they stand, but never read past the record:
// a stream cut in the middle of a block, or with its bytes scrambled, gives
// finite samples and the record's sample count, then silence once its
// bytes run out.
TEST(Layer3Block, DamagedRecordsStayInside)
{
    std::vector<int16_t> pcm = ChirpSignal(576 * 10, 2, kRate, 9);
    for (DecoderDesc* desc : {QorvLayer31DecDesc(), QorvLayer32PcmDecDesc()}) {
        SCOPED_TRACE(IdText(desc->mId));
        bool version1 = desc == QorvLayer31DecDesc();
        Layer3Encoder::Encoded coded = Encode(pcm, 2,
            version1 ? Layer3Encoder::Form::kVersion1 : Layer3Encoder::Form::kVersion2, 96000);
        std::vector<uint8_t> cut(
            coded.mData.begin(), coded.mData.begin() + coded.mBlockOffsets[5] + 7);
        std::vector<uint8_t> scrambled = coded.mData;
        uint32_t state = 3;
        // Every third byte is replaced by the top byte of a linear congruential sequence.
        for (size_t i = 0; i < scrambled.size(); i += 3) {
            state = state * 1664525u + 1013904223u;
            scrambled[i] = uint8_t(state >> 24);
        }
        for (const std::vector<uint8_t>* data : {&cut, &scrambled}) {
            Planar out = DecodeRecords(desc, 2, {{data, 576 * 10}});
            // Even damaged, the record yields its full sample count.
            ASSERT_EQ(out[0].size(), size_t(576 * 10));
            for (const std::vector<float>& row : out) {
                for (float v : row) {
                    ASSERT_TRUE(std::isfinite(v));
                }
            }
            if (data == &cut) {
                // Past the last whole block and the cut one, nothing is left: silence.
                for (size_t i = 576 * 8; i < out[0].size(); ++i) {
                    ASSERT_EQ(out[0][i], 0.0f) << "sample " << i;
                }
            }
        }
    }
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
        bool mbDropDelay = false;
    };
    const Case cases[] = {
        {QorvLayer31DecDesc(), Layer3Encoder::Form::kVersion1, 0, 1, 26.0},
        {QorvLayer31DecDesc(), Layer3Encoder::Form::kVersion1, 0, 2, 26.0},
        {QorvLayer32PcmDecDesc(), Layer3Encoder::Form::kVersion2, kDelay, 1, 26.0},
        {QorvLayer32SpikeDecDesc(), Layer3Encoder::Form::kVersion2, kDelay, 2, 26.0},
        {QorvLayer32SpikeDecDesc(), Layer3Encoder::Form::kVersion2, 0, 2, 26.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << IdText(c.mpDesc->mId) << " " << c.mChannels);
        unsigned frames = kRate * 2;
        std::vector<int16_t> pcm = ChirpSignal(frames, c.mChannels, kRate, 11);
        Layer3Encoder::Encoded coded
            = Encode(pcm, c.mChannels, c.mForm, 64000 * c.mChannels, c.mbDropDelay);
        // Asking for frames + lag samples keeps the delayed tail, and the first lag samples are
        // skipped before comparing.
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
        // Each chunk starts with an 8-byte head: a big-endian size with its top bit masked off,
        // counting the head itself, then a big-endian frame count. The loop ends when fewer than 8
        // bytes remain.
        for (size_t at = header.mDataOffset; at + 8 <= image.size();) {
            const uint8_t* p = image.data() + at;
            uint32_t size = (uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]) & 0x7FFFFFFF;
            chunkFrames.push_back(int(uint32_t(p[4]) << 24 | p[5] << 16 | p[6] << 8 | p[7]));
            chunks.emplace_back(p + 8, p + size);
            at += size;
        }
        std::vector<Record> records;
        for (size_t i = 0; i < chunks.size(); ++i) {
            // Only the first chunk starts fresh; each later one continues the previous decoder
            // state.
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
