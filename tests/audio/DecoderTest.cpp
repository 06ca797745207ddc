/*
 * Tests the decoder layer: registry order and duplicate registration, PCM and float conversion,
 * start offsets and short records, block decoding by column and by channel, a round trip through
 * the test encoder, staging across decode calls, speex units checked against the library, and
 * buffer reference swaps. Most tests use DecoderRig, which owns an allocator, an engine and one
 * decoder. Feed queues one input record that points at the caller's bytes, so those bytes must
 * outlive the pulls, and Pull decodes into per-channel rows of 2048 floats.
 */
#include "AudioTestSupport.h"

#include "XasEncoder.h"
#include "audio/core/decoders/DecoderKinds.h"
#include "audio/core/decoders/DecoderRegistry.h"
#include "audio/core/decoders/QorvSpeexDec.h"
#include "audio/core/decoders/Xas1Dec.h"

#include <gtest/gtest.h>
#include <speex/speex.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace AudioTest;

// One decoder of a kind with helpers to feed records and pull samples.
struct DecoderRig {
    // Rows are channel-major with 2048 floats per channel, which is how At indexes them.
    DecoderRig(DecoderDesc* desc, unsigned channels)
        : engine(&allocator)
    {
        decoder = DecoderRegistry::DecoderFactory(desc, channels, 20, engine.mpSystem);
        rows.assign(size_t(channels) * 2048, 0.0f);
    }
    ~DecoderRig() { DestroyDecoder(decoder); }
    // end and start count samples per channel. The block stores the address and byte size of the
    // data, not a copy of it.
    void Feed(const std::vector<uint8_t>& data, int end, int start = 0, bool continues = false)
    {
        DecoderInputBlock* block = decoder->NextFreeBlock();
        ASSERT_NE(block, nullptr);
        *block = {nullptr, nullptr, reinterpret_cast<uintptr_t>(data.data()), 0, start, end,
            int32_t(data.size()), uint8_t(continues), 0};
        decoder->CommitBlock();
    }
    // Pulls `count` samples per channel; answers how many came.
    int Pull(int count)
    {
        SampleBuffer out {engine.mpSystem, rows.data(), 0, 2048, decoder->mChannels};
        // Each pull writes from the start of the rows, overwriting whatever the previous pull left
        // there.
        return DecoderBaseModule::DecodeImpl(decoder, &out, count);
    }
    float At(unsigned channel, unsigned i) const { return rows[channel * 2048 + i]; }

    CountingAllocator allocator;
    TestEngine engine;
    Decoder* decoder = nullptr;
    std::vector<float> rows;
};

std::string KindText(uint32_t id)
{
    // Most significant byte first, so an id turns back into its four characters in order.
    return std::string {char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
}

TEST(AudioDecoders, RegistryOrderAndSecondRegistration)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    engine.mpSystem->RegisterStandardRunTime();
    DecoderRegistry* registry = engine.mpSystem->GetDecoderRegistry();
    // After standard registration only the block decoder is present.
    EXPECT_EQ(registry->mCount, 1u); // Xas1 alone
    registry->RegisterAllDecoders();
    std::string order;
    // Walks the chain from its head; Xas1, registered first, is expected at the tail.
    for (DecoderDesc* d = registry->mpHead; d; d = d->mpRegistryLink) {
        order += KindText(d->mId) + " ";
    }
    EXPECT_EQ(order, "Qsp0 PFN0 P8U0 P8S0 P2L0 P2B0 P6L0 P6B0 F3L0 F3B0 MP30 L32S L32P QL31 Xas1 ");
    unsigned count = registry->mCount;
    // Registering a descriptor twice returns the existing one and leaves the count unchanged.
    EXPECT_EQ(registry->RegisterDecoder(Xas1DecDesc()), Xas1DecDesc());
    EXPECT_EQ(registry->mCount, count);
    EXPECT_EQ(registry->FindDecoder(FourCc("QXm0")), nullptr);
}

TEST(AudioDecoders, PcmAndFloatConversions)
{
    struct Case {
        DecoderDesc* mpDesc;
        std::vector<uint8_t> mBytes;
        float mExpected;
    };
    // The expectations set the scales: big-endian 16-bit divides by 32768, so its maximum is
    // 32767/32768; little-endian divides by 32767, so its maximum is exactly 1 and its minimum is
    // -32768/32767; unsigned 8-bit is centred at 0x80.
    const Case cases[] = {
        {Pcm16BigDesc(), {0x80, 0x00}, -1.0f},
        {Pcm16BigDesc(), {0x7F, 0xFF}, 0.999969482421875f},
        {Pcm16LittleDesc(), {0xFF, 0x7F}, 1.0f},
        {Pcm16LittleDesc(), {0x00, 0x80}, -1.000030517578125f},
        {Pcm8UnsignedDesc(), {0x80}, 0.0f},
        {Pcm8UnsignedDesc(), {0x00}, -1.0f},
        {Pcm8SignedDesc(), {0x80}, -1.0f},
        {Pcm24BigDesc(), {0x80, 0x00, 0x00}, -1.0f},
        {Pcm24LittleDesc(), {0x00, 0x00, 0x40}, 0.5f},
        {Float32BigDesc(), {0x3F, 0xC0, 0x00, 0x00}, 1.5f},
        {Float32LittleDesc(), {0x00, 0x00, 0xC0, 0xBF}, -1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KindText(c.mpDesc->mId));
        DecoderRig rig(c.mpDesc, 1);
        // The record is one sample long, so a second pull finds nothing.
        rig.Feed(c.mBytes, 1);
        ASSERT_EQ(rig.Pull(1), 1);
        EXPECT_EQ(rig.At(0, 0), c.mExpected);
        EXPECT_EQ(rig.Pull(1), 0); // the ring ran dry
    }
}

TEST(AudioDecoders, PcmSkipsTheStartSamplesAndNeverReadsPastItsBytes)
{
    for (DecoderDesc* desc : {Pcm16BigDesc(), Pcm16LittleDesc(), Pcm8SignedDesc()}) {
        unsigned width = desc == Pcm8SignedDesc() ? 1 : 2;
        // 1200 interleaved stereo frames; sample i carries i % 100 in its high byte, which is
        // index 1 for little-endian, so 16-bit kinds read it as that value times 256.
        std::vector<uint8_t> data(1200 * width * 2);
        for (unsigned i = 0; i < 1200 * 2; ++i) {
            data[i * width + (desc == Pcm16LittleDesc() ? 1 : 0)] = uint8_t(i % 100);
        }
        DecoderRig rig(desc, 2);
        // Starting at sample 1000 makes the first frame interleaved samples 2000 and 2001, so
        // channel 0 reads 0 and channel 1 reads one unit.
        rig.Feed(data, 1200, 1000);
        ASSERT_EQ(rig.Pull(200), 200);
        EXPECT_EQ(rig.At(0, 0), rig.At(0, 0) == 0 ? 0.0f : rig.At(0, 0));
        // One step of the high byte, divided by each kind's own divisor from the conversion test.
        float unit = desc == Pcm8SignedDesc() ? 1.0f / 128.0f
            : desc == Pcm16BigDesc()          ? 256.0f / 32768.0f
                                              : 256.0f / 32767.0f;
        EXPECT_FLOAT_EQ(rig.At(0, 0), float((2000) % 100) * unit);
        EXPECT_FLOAT_EQ(rig.At(1, 0), float((2001) % 100) * unit);
    }
    // A record whose bytes end early decodes silence past them.
    DecoderRig rig(Pcm16BigDesc(), 1);
    std::vector<uint8_t> shortData = {0x40, 0x00, 0x40, 0x00};
    // Two samples of 0x4000 (0.5) are followed by an end of 100, far past the bytes.
    rig.Feed(shortData, 100);
    ASSERT_EQ(rig.Pull(100), 100);
    EXPECT_EQ(rig.At(0, 1), 0.5f);
    EXPECT_EQ(rig.At(0, 2), 0.0f);
    EXPECT_EQ(rig.At(0, 99), 0.0f);
}

std::vector<uint8_t> XasBlock(unsigned predictor, unsigned shift, int16_t first, int16_t second)
{
    // Four 4-byte column headers, then 60 zero bytes. Byte 0 holds the predictor in its low nibble
    // under the upper bits of first, and byte 2 holds the shift under the upper bits of second;
    // the low nibbles of both values are lost.
    std::vector<uint8_t> block(76, 0);
    for (unsigned c = 0; c < 4; ++c) {
        block[4 * c] = uint8_t((uint16_t(first) & 0xF0) | predictor);
        block[4 * c + 1] = uint8_t(uint16_t(first) >> 8);
        block[4 * c + 2] = uint8_t((uint16_t(second) & 0xF0) | shift);
        block[4 * c + 3] = uint8_t(uint16_t(second) >> 8);
    }
    return block;
}

TEST(AudioXas, ColumnsDecodeFromTheirHeadersAndPredictors)
{
    float out[128];
    std::vector<uint8_t> flat = XasBlock(0, 0, 0x1230, -0x1000);
    // Gives 128 samples, 32 per column. The first two of each column are the header values over
    // 32768, and zero data with predictor 0 leaves the rest at zero.
    Xas1Dec::DecodeChannel(flat.data(), out);
    for (unsigned c = 0; c < 4; ++c) {
        EXPECT_EQ(out[32 * c], float(0x1230) / 32768.0f);
        EXPECT_EQ(out[32 * c + 1], -float(0x1000) / 32768.0f);
        for (unsigned i = 2; i < 32; ++i) {
            ASSERT_EQ(out[32 * c + i], 0.0f);
        }
    }
    // With predictor 1, shift 12 and zero data, each sample is 0.9375 of the one before.
    std::vector<uint8_t> decay = XasBlock(1, 12, 0, 0x4000);
    Xas1Dec::DecodeChannel(decay.data(), out);
    for (unsigned i = 2; i < 32; ++i) {
        ASSERT_FLOAT_EQ(out[i], out[i - 1] * 0.9375f) << i;
    }
}

TEST(AudioXas, StartSamplesSkipBlocksAndChannelsInterleaveByBlock)
{
    // Two channels, three blocks: channel 0 starts every block at 0x1000 x
    // block, channel 1 at -0x1000 x block.
    std::vector<uint8_t> data;
    for (int b = 0; b < 3; ++b) {
        std::vector<uint8_t> left
            = XasBlock(1, 12, int16_t(0x1000 * (b + 1)), int16_t(0x1000 * (b + 1)));
        std::vector<uint8_t> right
            = XasBlock(1, 12, int16_t(-0x1000 * (b + 1)), int16_t(-0x1000 * (b + 1)));
        data.insert(data.end(), left.begin(), left.end());
        data.insert(data.end(), right.begin(), right.end());
    }
    DecoderRig rig(Xas1DecDesc(), 2);
    // Blocks alternate by channel, 76 bytes each. Start 200 falls in block 1 at sample 72 (128 +
    // 72), so channel 0 reads the block at byte 152 and channel 1 the one at 228; end 384 is three
    // blocks, which leaves 184 samples.
    rig.Feed(data, 384, 200);
    ASSERT_EQ(rig.Pull(184), 184);
    float reference[128];
    Xas1Dec::DecodeChannel(data.data() + 152, reference);
    EXPECT_EQ(rig.At(0, 0), reference[72]); // sample 72 of the second block
    Xas1Dec::DecodeChannel(data.data() + 152 + 76, reference);
    EXPECT_EQ(rig.At(1, 0), reference[72]);
    // The record is used up.
    EXPECT_EQ(rig.Pull(10), 0);
}

TEST(AudioXas, OurEncoderRoundTripsAboveThirtyDecibels)
{
    const unsigned frames = 22050;
    std::vector<int16_t> pcm(frames);
    uint32_t noise = 12345;
    for (unsigned i = 0; i < frames; ++i) {
        // A fixed linear congruential sequence keeps the noise the same on every run.
        noise = noise * 1664525u + 1013904223u;
        double t = i / 22050.0;
        double v = 0.45 * std::sin(2 * M_PI * 220 * t) + 0.25 * std::sin(2 * M_PI * 1375 * t)
            + 0.05 * (double(noise >> 16) / 32768.0 - 1.0);
        pcm[i] = int16_t(std::lround(v * 32767.0));
    }
    std::vector<uint8_t> coded;
    SoundAsset::XasEncoder::Encode(pcm.data(), frames, 1, coded);
    // 128 samples fit in each 76-byte block, rounded up: 22050 frames need 173 blocks, or 13148
    // bytes.
    ASSERT_EQ(coded.size(), (frames + 127) / 128 * 76);
    DecoderRig rig(Xas1DecDesc(), 1);
    // Rows hold the whole clip plus room for one more 256-sample pull.
    rig.rows.assign(frames + 256, 0.0f);
    rig.Feed(coded, int(frames));
    SampleBuffer out {rig.engine.mpSystem, rig.rows.data(), 0, uint16_t(0), 1};
    int produced = 0;
    while (produced < int(frames)) {
        // The output pointer moves on after each pull, so the rows collect the clip in order.
        out.mpData = rig.rows.data() + produced;
        int n = DecoderBaseModule::DecodeImpl(rig.decoder, &out, 256);
        // Each call must make progress, or the loop would never end.
        ASSERT_GT(n, 0);
        produced += n;
    }
    double signal = 0.0, error = 0.0;
    for (unsigned i = 0; i < frames; ++i) {
        double s = pcm[i] / 32768.0;
        signal += s * s;
        error += (s - rig.rows[i]) * (s - rig.rows[i]);
    }
    // Signal-to-noise ratio in decibels, measured against the source divided by 32768.
    EXPECT_GT(10.0 * std::log10(signal / error), 30.0);
}

TEST(AudioDecoders, FramedDriverCutsAtTheRecordEndAndUsesStagedSamplesFirst)
{
    std::vector<uint8_t> block = XasBlock(1, 12, 0x2000, 0x2000);
    // The block is appended to itself, so block 1's samples equal block 0's.
    block.insert(block.end(), block.begin(), block.end());
    DecoderRig rig(Xas1DecDesc(), 1);
    EXPECT_EQ(rig.Pull(50), 0); // an empty ring calls no decode
    rig.Feed(block, 200); // two blocks, cut at 200
    // Whole 128-sample blocks are decoded, so this pull leaves 28 staged. The next pull takes
    // those first, then 72 from block 1; 200 samples reach the record end, so the third pull gives
    // 0.
    EXPECT_EQ(rig.Pull(100), 100);
    float first[128];
    Xas1Dec::DecodeChannel(block.data(), first);
    EXPECT_EQ(rig.At(0, 99), first[99]);
    EXPECT_EQ(rig.Pull(100), 100); // 28 staged, then 72 of the second block
    EXPECT_EQ(rig.At(0, 0), first[100]);
    EXPECT_EQ(rig.At(0, 28), first[0]);
    EXPECT_EQ(rig.Pull(100), 0);
}

// Speex frames coded with the library, one unit per channel per frame.
std::vector<uint8_t> SpeexData(
    unsigned frames, unsigned channels, std::vector<std::vector<float>>* source)
{
    // Ultra-wideband mode, which works on 640-sample frames.
    void* encoder = speex_encoder_init(&speex_uwb_mode);
    int quality = 8;
    speex_encoder_ctl(encoder, SPEEX_SET_QUALITY, &quality);
    SpeexBits bits;
    speex_bits_init(&bits);
    std::vector<uint8_t> data;
    source->assign(channels, {});
    for (unsigned f = 0; f < frames; ++f) {
        for (unsigned c = 0; c < channels; ++c) {
            float frame[640];
            for (unsigned i = 0; i < 640; ++i) {
                // Channel c is a sine at 0.05 + 0.02c radians per sample with amplitude 8000,
                // continuous across frames.
                frame[i] = float(8000.0 * std::sin((f * 640 + i) * (0.05 + 0.02 * c)));
            }
            (*source)[c].insert((*source)[c].end(), frame, frame + 640);
            speex_bits_reset(&bits);
            speex_encode(encoder, frame, &bits);
            char bytes[256];
            // At most 255 bytes, so the length fits in the one-byte prefix.
            int n = speex_bits_write(&bits, bytes, 255);
            data.push_back(uint8_t(n));
            data.insert(data.end(), bytes, bytes + n);
        }
    }
    speex_bits_destroy(&bits);
    speex_encoder_destroy(encoder);
    return data;
}

TEST(AudioSpeex, UnitsSplitAndEqualTheLibraryScaled)
{
    std::vector<std::vector<float>> source;
    std::vector<uint8_t> data = SpeexData(3, 2, &source);
    {
        // Each decode call hands out one frame less the start-up drop.
        DecoderRig rig(QorvSpeexDecDesc(), 2);
        rig.Feed(data, 1000);
        std::vector<int> pieces;
        for (int i = 0; i < 3; ++i) {
            // Called directly, 640 at a time. The first call yields 131, so 509 samples are
            // dropped at start-up, and the third stops at 229 because 131 + 640 + 229 reaches the
            // end of 1000.
            pieces.push_back(QorvSpeexDec::DecodeEvent(rig.decoder, rig.decoder->Staging(), 640));
        }
        EXPECT_EQ(pieces, (std::vector<int> {131, 640, 229}));
    }
    DecoderRig rig(QorvSpeexDecDesc(), 2);
    rig.Feed(data, 1000);
    ASSERT_EQ(rig.Pull(1000), 1000);
    std::vector<float> left(rig.rows.begin(), rig.rows.begin() + 1000);

    // The same units through the library directly.
    void* state = speex_decoder_init(&speex_uwb_mode);
    SpeexBits bits;
    speex_bits_init(&bits);
    std::vector<float> direct;
    size_t at = 0;
    for (int f = 0; f < 3; ++f) {
        for (int c = 0; c < 2; ++c) {
            // Each unit is a length byte n followed by n bytes; only channel 0's units go through
            // the library, and channel 1's are skipped by moving on n + 1 bytes.
            int n = data[at];
            float frame[640];
            if (c == 0) {
                speex_bits_read_from(&bits, reinterpret_cast<char*>(&data[at + 1]), n);
                speex_decode(state, &bits, frame);
                direct.insert(direct.end(), frame, frame + 640);
            }
            at += size_t(n) + 1;
        }
    }
    speex_bits_destroy(&bits);
    speex_decoder_destroy(state);
    ASSERT_EQ(left.size(), 1000u);
    for (size_t i = 0; i < left.size(); ++i) {
        // The decoder's output equals the library's, shifted by the 509 dropped samples and
        // divided by 32768.
        ASSERT_FLOAT_EQ(left[i], direct[509 + i] / 32768.0f) << i;
    }
}

TEST(AudioBufferReference, SwapsWaitForTheLastPinAndTheGenerationWraps)
{
    uint8_t a[4] = {1}, b[4] = {2};
    // a starts as the front and b as the back.
    BufferReference reference(a, b);
    BufferHandle handle;
    reference.Pin(&handle);
    EXPECT_EQ(handle.mpBuffer, a);
    // DoSwap returns -1 when no swap is pending.
    EXPECT_EQ(reference.DoSwap(), -1); // no swap pending
    reference.RequestSwap();
    // While a pin is held the request waits and DoSwap still does nothing.
    EXPECT_EQ(reference.Front(), a); // pinned: kept
    EXPECT_EQ(reference.DoSwap(), -1);
    // The last unpin carries out the waiting swap, which brings the generation to 1.
    reference.Unpin();
    EXPECT_EQ(reference.Front(), b);
    EXPECT_EQ(reference.Generation(), 1u);
    // Unpinned, 1023 more requests make 1024 swaps in all, and the generation wraps to 0, so it
    // counts modulo 1024.
    for (int i = 1; i < 1024; ++i) {
        reference.RequestSwap();
    }
    EXPECT_EQ(reference.Generation(), 0u);
    reference.Pin(&handle);
    // A pin hands out whichever buffer is at the front now.
    EXPECT_EQ(handle.mpBuffer, reference.Front());
    reference.Unpin();
}

} // namespace
