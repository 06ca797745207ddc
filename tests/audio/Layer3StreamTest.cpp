/*
 * Checks the layer III decoder against streams made by the lame command-line encoder. Each stream
 * is decoded by libmpg123 and by the decoder under test, and the two outputs are compared per
 * channel by RMS and peak difference. Other tests feed fixed header words to the header parser,
 * damage or truncate frames to show that failed frames come out silent while the stream goes on,
 * and check that one decode call returns one frame. ShortGranules shows that the transient cases
 * really reach short blocks, and FrameOffsets, SetBits and GetBits find frames and rewrite
 * side-information bits in place.
 */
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
    // One input block holds the whole stream, with its end sample set to frames × samplesPerFrame,
    // so each DecodeImpl call below can take exactly one frame.
    Decoder* decoder
        = DecoderRegistry::DecoderFactory(Layer3DecDesc(), channels, 4, engine.mpSystem);
    DecoderInputBlock* block = decoder->NextFreeBlock();
    *block = {nullptr, nullptr, reinterpret_cast<uintptr_t>(stream.data()), 0, 0,
        int(frames * samplesPerFrame), int32_t(stream.size()), 0, 0};
    decoder->CommitBlock();
    // The scratch rows hold 1152 samples per channel, the larger frame size, so 576-sample frames
    // fit as well.
    std::vector<float> rows(size_t(channels) * 1152);
    SampleBuffer out {engine.mpSystem, rows.data(), 0, 1152, uint8_t(channels)};
    auto* layer3 = static_cast<Layer3Dec*>(decoder);
    unsigned count = 0;
    for (unsigned f = 0; f < frames; ++f) {
        // The granule state read just after this call belongs to the frame that was just decoded,
        // so it must be read before the next call.
        DecoderBaseModule::DecodeImpl(decoder, &out, int(samplesPerFrame));
        for (unsigned gr = 0; gr < 1152 / samplesPerFrame; ++gr) {
            // Only channel 0's entry is read; a granule counts when window switching is on with
            // block type 2, the short-block type, whether pure or mixed.
            const GranuleInfo& gi = layer3->mGranule[gr][0];
            count += gi.mWindowSwitching && gi.mBlockType == 2 ? 1 : 0;
        }
    }
    DestroyDecoder(decoder);
    return count;
}

// One encoding setup; mbTransient picks the burst signal instead of the chirp, so that the encoder
// switches to short blocks.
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
    // One 16-bit step at a full scale of 1.0 is 2^-15 ≈ 3.05e-5, and uniform rounding over one
    // step has an RMS of step / sqrt(12) ≈ 8.8e-6.
    const double rmsLimit = std::ldexp(1.0, -15) / std::sqrt(12.0);
    // 2^-14 ≈ 6.1e-5, which is two 16-bit steps.
    const double maxLimit = std::ldexp(1.0, -14);
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.mName);
        // 1.5 seconds of samples per channel, for example 44100 × 3 / 2 = 66150.
        unsigned frames = c.mRate * 3 / 2;
        std::vector<int16_t> pcm = c.mbTransient ? TransientSignal(frames, c.mChannels, c.mRate, 7)
                                                 : ChirpSignal(frames, c.mChannels, c.mRate, 7);
        std::vector<uint8_t> stream = LameEncode(pcm, c.mChannels, c.mRate, c.mOptions);
        ASSERT_FALSE(stream.empty());
        unsigned spf = 0;
        // spf is taken from the last header that parsed; more than 10 frames are required so that
        // the comparison covers real content.
        unsigned count = CountFrames(stream, &spf);
        ASSERT_GT(count, 10u);
        if (c.mbTransient) {
            // A transient case with no short granules would only repeat the long-block cases, so
            // it must show at least one.
            EXPECT_GT(ShortGranules(stream, c.mChannels, count, spf), 0u);
        }
        Planar reference = ReferenceDecode(stream);
        ASSERT_EQ(reference.size(), c.mChannels);
        // The end sample is the sum of all frames, so the output must be exactly count × spf
        // samples long, and the reference must match that length.
        Planar ours = DecodeRecords(Layer3DecDesc(), c.mChannels, {{&stream, int(count * spf)}});
        ASSERT_EQ(ours[0].size(), size_t(count) * spf);
        EXPECT_EQ(reference[0].size(), ours[0].size());
        for (unsigned ch = 0; ch < c.mChannels; ++ch) {
            double sum = 0.0, worst = 0.0;
            // Comparing over the shorter length keeps a length mismatch, which is already reported
            // above, from indexing past either vector.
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

// Header words: frame lengths after the four header bytes, samples per frame,
// and the headers that are refused.
TEST(Layer3Stream, HeaderCheck)
{
    // Expected lengths leave out the four header bytes: at 44.1 kHz and 128 kbit/s, 144 × 128000 /
    // 44100 rounds down to 417, and 417 − 4 = 413.
    struct Case {
        uint32_t mWord;
        bool mbValid;
        unsigned mFrameLength;
        unsigned mSamples;
        unsigned mSfIndex;
    };
    const Case cases[] = {
        {0xFFFB9000, true, 413, 1152, 0}, // 44.1 kHz, 128 kbit/s: 417 bytes
        {0xFFFB9200, true, 414, 1152, 0}, // with padding: 418 bytes
        {0xFFFA9000, true, 413, 1152, 0}, // with a CRC word
        {0xFFF39000, true, 257, 576, 3}, // MPEG-2, 22.05 kHz, 80 kbit/s
        {0xFFE31800, true, 68, 576, 8}, // MPEG-2.5, 8 kHz, 8 kbit/s
        {0xFFFB0000, false, 0, 0, 0}, // free format
        {0xFFFBF000, false, 0, 0, 0}, // bitrate index 15
        {0xFFFB9C00, false, 0, 0, 0}, // reserved sampling frequency
        {0xFFEB9000, false, 0, 0, 0}, // reserved version
        {0xFFFD9000, false, 0, 0, 0}, // layer II
        {0xFFDB9000, false, 0, 0, 0}, // no sync word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mWord);
        Layer3Header h;
        // The expected fields are checked only for accepted words. For the lower rates the factor
        // is 72: 72 × 80000 / 22050 → 261 − 4 = 257, and 72 × 8000 / 8000 = 72 − 4 = 68.
        ASSERT_EQ(Layer3HeaderDecBase::ProcessHeader(c.mWord, &h), c.mbValid);
        if (c.mbValid) {
            EXPECT_EQ(h.mFrameLength, c.mFrameLength);
            EXPECT_EQ(h.mSamplesPerFrame, c.mSamples);
            EXPECT_EQ(h.mSfIndex, c.mSfIndex);
        }
    }
}

// Frame offsets of a stream.
std::vector<size_t> FrameOffsets(const std::vector<uint8_t>& stream)
{
    // The walk goes from header to header and stops at the first word ProcessHeader refuses, or
    // when fewer than four bytes are left.
    std::vector<size_t> at;
    size_t p = 0;
    while (p + 4 <= stream.size()) {
        Layer3Header h;
        uint32_t w = uint32_t(stream[p]) << 24 | uint32_t(stream[p + 1]) << 16
            | uint32_t(stream[p + 2]) << 8 | stream[p + 3];
        if (!Layer3HeaderDecBase::ProcessHeader(w, &h)) {
            break;
        }
        at.push_back(p);
        // The next header lies 4 + mFrameLength bytes on, because the parsed length leaves out the
        // header itself.
        p += 4u + h.mFrameLength;
    }
    return at;
}

// Writes the low `width` bits of value, most significant first, starting at bit offset `bit`,
// where bit 0 is the top bit of byte 0; all other bits stay as they were. SetBits(b, 12, 4, 0)
// clears the low nibble of byte 1.
void SetBits(std::vector<uint8_t>& bytes, size_t bit, unsigned width, uint32_t value)
{
    for (unsigned i = 0; i < width; ++i) {
        size_t b = bit + i;
        uint8_t mask = uint8_t(0x80 >> (b % 8));
        bytes[b / 8]
            = uint8_t((value >> (width - 1 - i)) & 1 ? bytes[b / 8] | mask : bytes[b / 8] & ~mask);
    }
}

// The inverse of SetBits: it reads `width` bits, most significant first, from the same bit
// numbering.
uint32_t GetBits(const std::vector<uint8_t>& bytes, size_t bit, unsigned width)
{
    uint32_t v = 0;
    for (unsigned i = 0; i < width; ++i) {
        v = v << 1 | ((bytes[(bit + i) / 8] >> (7 - (bit + i) % 8)) & 1);
    }
    return v;
}

// The window is clipped to the row's size, so a window that lies wholly past the end counts as
// silent.
bool Silent(const std::vector<float>& row, size_t from, size_t count)
{
    for (size_t i = from; i < from + count && i < row.size(); ++i) {
        if (row[i] != 0.0f) {
            return false;
        }
    }
    return true;
}

// The frames that cannot be decoded come out as silence and the stream goes
// on: a main-data pointer before the reservoir's data (a fresh start in the
// middle of a stream, or a damaged pointer), big-value pairs past 576 lines,
// a part-2-3 length that runs past the bytes the reservoir holds, a frame cut
// short by the end of the record, a free-format stream.
TEST(Layer3Stream, FailedFramesAreSilent)
{
    std::vector<int16_t> pcm = ChirpSignal(44100, 2, 44100, 21);
    std::vector<uint8_t> stream = LameEncode(pcm, 2, 44100, "-m s -b 128");
    ASSERT_FALSE(stream.empty());
    std::vector<size_t> frames = FrameOffsets(stream);
    ASSERT_GT(frames.size(), 30u);
    // Every frame of this MPEG-1 stream yields 1152 samples, so frame f starts at sample f × 1152
    // in each channel.
    int total = int(frames.size()) * 1152;
    Planar whole = DecodeRecords(Layer3DecDesc(), 2, {{&stream, total}});
    ASSERT_EQ(whole[0].size(), size_t(total));
    // Side information of MPEG-1 stereo: main_data_begin at bit 32, then the
    // granule/channel fields at 52 + 59 x (2 granule + channel).
    auto field = [](size_t frame, unsigned gc, unsigned offset) {
        // Absolute bit position of a granule/channel field, with gc = 2 × granule + channel; for
        // granule 1, channel 1 (gc 3) at offset 0, that is frame × 8 + 52 + 177.
        return frame * 8 + 52 + 59 * gc + offset;
    };
    size_t k = 0;
    // Finds the first frame from index 5 on whose 9-bit main_data_begin is non-zero, meaning its
    // main data starts in the bytes of earlier frames; k stays 0 if there is none, and the loop
    // ends once it is set.
    for (size_t f = 5; f < frames.size() && !k; ++f) {
        k = GetBits(stream, frames[f] * 8 + 32, 9) > 0 ? f : 0;
    }
    ASSERT_GT(k, 0u);
    {
        SCOPED_TRACE("a fresh start whose main data lies before it");
        // Cutting at frame k leaves the decoder with an empty reservoir, so that frame's main data
        // cannot be reached and it must come out silent.
        std::vector<uint8_t> tail(stream.begin() + long(frames[k]), stream.end());
        int count = int(frames.size() - k) * 1152;
        Planar part = DecodeRecords(Layer3DecDesc(), 2, {{&tail, count}});
        EXPECT_TRUE(Silent(part[0], 0, 1152));
        EXPECT_TRUE(Silent(part[1], 0, 1152));
        // Only samples from the fourth frame of the tail on are compared, against the whole decode
        // shifted by k frames.
        for (size_t i = 4 * 1152; i < part[0].size(); ++i) {
            ASSERT_NEAR(part[0][i], whole[0][i + k * 1152], 1e-6f) << "sample " << i;
        }
    }
    // The part-2-3 length is damaged in the last frame: in the others the
    // reservoir may already hold the next frames' bytes.
    struct Damage {
        const char* mName;
        size_t mFrame;
        unsigned mGranuleChannel;
        int mOffset; // bit offset in the granule/channel fields; -1 main_data_begin
        unsigned mWidth;
        uint32_t mValue;
    };
    const size_t last = frames.size() - 1;
    // 511 is the largest 9-bit value; 289 big-value pairs make 578 lines, which is past 576; 4095
    // is the largest 12-bit length, put in gc 3 (granule 1, channel 1).
    const Damage damages[] = {
        {"main data beyond the reservoir", 12, 0, -1, 9, 511},
        {"big values past 576", 12, 0, 12, 9, 289},
        {"part 2-3 past the available bytes", last, 3, 0, 12, 4095},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.mName);
        std::vector<uint8_t> damaged = stream;
        // An offset of −1 selects main_data_begin at bit 32 of the frame instead of a
        // granule/channel field.
        size_t at = damage.mOffset < 0
            ? frames[damage.mFrame] * 8 + 32
            : field(frames[damage.mFrame], damage.mGranuleChannel, unsigned(damage.mOffset));
        SetBits(damaged, at, damage.mWidth, damage.mValue);
        Planar out = DecodeRecords(Layer3DecDesc(), 2, {{&damaged, total}});
        ASSERT_EQ(out[0].size(), size_t(total));
        size_t d = damage.mFrame;
        // Makes sure the damaged frame was audible in the clean decode, so that silence there
        // really comes from the failed frame.
        ASSERT_FALSE(Silent(whole[0], d * 1152, 1152));
        EXPECT_TRUE(Silent(out[0], d * 1152, 1152));
        EXPECT_TRUE(Silent(out[1], d * 1152, 1152));
        // Everything before the damaged frame must match bit for bit, so the damage must not reach
        // back into earlier output.
        for (size_t i = 0; i < d * 1152; ++i) {
            ASSERT_EQ(out[0][i], whole[0][i]) << "sample " << i;
        }
        if (d != last) {
            // Three frames later, the output must carry sound again.
            EXPECT_FALSE(Silent(out[0], (d + 3) * 1152, 1152)); // the stream goes on
        }
    }
    {
        SCOPED_TRACE("a record that ends inside a frame");
        // The record ends 100 bytes into frame 8 while 10 frames are asked for, so frames 8 and 9
        // must be silent and frame 7 must be unchanged.
        std::vector<uint8_t> cut(stream.begin(), stream.begin() + long(frames[8] + 100));
        Planar out = DecodeRecords(Layer3DecDesc(), 2, {{&cut, 10 * 1152}});
        ASSERT_EQ(out[0].size(), size_t(10 * 1152));
        EXPECT_TRUE(Silent(out[0], 8 * 1152, 2 * 1152));
        EXPECT_EQ(out[0][7 * 1152 + 500], whole[0][7 * 1152 + 500]);
    }
    {
        SCOPED_TRACE("an end sample inside the last frame");
        // The end sample falls 100 samples into the fourth frame, and the output must stop exactly
        // there.
        Planar out = DecodeRecords(Layer3DecDesc(), 2, {{&stream, 3 * 1152 + 100}});
        EXPECT_EQ(out[0].size(), size_t(3 * 1152 + 100));
    }
    {
        SCOPED_TRACE("free format");
        std::vector<uint8_t> free = stream;
        for (size_t f : frames) {
            // Bits 16–19 of the header are the bitrate index, and index 0 is the free-format word
            // that HeaderCheck shows is refused; the output must still have full length, all
            // silent.
            SetBits(free, f * 8 + 16, 4, 0);
        }
        Planar out = DecodeRecords(Layer3DecDesc(), 2, {{&free, total}});
        ASSERT_EQ(out[0].size(), size_t(total));
        EXPECT_TRUE(Silent(out[0], 0, size_t(total)));
    }
    {
        SCOPED_TRACE("a mono stream on a two-channel instance");
        std::vector<uint8_t> mono = LameEncode(ChirpSignal(11025, 1, 44100, 3), 1, 44100, "-b 64");
        // A mono stream sent to a two-channel instance must give silence for the four frames asked
        // for.
        Planar out = DecodeRecords(Layer3DecDesc(), 2, {{&mono, 4 * 1152}});
        EXPECT_TRUE(Silent(out[0], 0, 4 * 1152));
    }
}

// One call decodes one whole frame: 1152 samples at the MPEG-1 rates, 576 at
// the lower ones.
TEST(Layer3Stream, SamplesPerCall)
{
    for (unsigned rate : {44100u, 22050u, 11025u}) {
        SCOPED_TRACE(rate);
        std::vector<uint8_t> stream
            = LameEncode(ChirpSignal(rate / 4, 1, rate, 1), 1, rate, "-b 32");
        ASSERT_FALSE(stream.empty());
        CountingAllocator allocator;
        TestEngine engine(&allocator);
        Decoder* decoder = DecoderRegistry::DecoderFactory(Layer3DecDesc(), 1, 4, engine.mpSystem);
        DecoderInputBlock* block = decoder->NextFreeBlock();
        *block = {nullptr, nullptr, reinterpret_cast<uintptr_t>(stream.data()), 0, 0, 100000,
            int32_t(stream.size()), 0, 0};
        decoder->CommitBlock();
        // The stream is asked for 256 samples, but the call still returns a whole frame: 1152 at
        // 44.1 kHz and 576 at 22.05 and 11.025 kHz.
        EXPECT_EQ(
            Layer3Dec::DecodeEvent(decoder, decoder->Staging(), 256), rate == 44100 ? 1152 : 576);
        DestroyDecoder(decoder);
    }
}

} // namespace
