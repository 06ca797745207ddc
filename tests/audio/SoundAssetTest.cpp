/*
 * Tests the sound-asset format readers against hand-made bytes and against output of
 * SndAssetWriter. Header unpacking is checked field by field, both bare and behind an "H" chunk
 * word. Its length depends on the loop, prefetch and loop-offset fields. Chunk parsers of both
 * versions are checked for their need-more, chunk and last results, and the packed column reader
 * for repeat and literal runs. The seek-table parser is checked for chunk lookup, pre-roll,
 * running past the end, and runs that claim more entries than the data holds. The encoder's
 * refusal of any rate but 22050 is checked last.
 */
#include "AudioTestSupport.h"

#include "SndAssetWriter.h"
#include "audio/core/sndplayer/SndPlayer1.h"
#include "audio/core/sndplayer/SndPlayerFileFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace AudioTest;
namespace Format = Qorv::Audio::Core::SndPlayerFileFormat;

TEST(AudioSoundAsset, HeaderFieldsAndLengths)
{
    const uint8_t bytes[] = {0x04, 0x04, 0x56, 0x22, 0x00, 0x00, 0x10, 0x00};
    SndHeader h;
    // All eight bytes are needed, so the data offset equals the header length, 8.
    ASSERT_TRUE(Format::UnpackHeader(bytes, sizeof(bytes), &h));
    EXPECT_EQ(h.mVersion, 0);
    EXPECT_EQ(h.mCodecIndex, 4);
    EXPECT_EQ(h.mChannels, 2);
    EXPECT_EQ(h.mSampleRate, 22050.0f);
    EXPECT_EQ(h.mPlayType, 0);
    EXPECT_FALSE(h.mbLoop);
    EXPECT_EQ(h.mSampleCount, 4096u);
    EXPECT_EQ(h.mLoopStart, -1);
    EXPECT_EQ(h.mDataOffset, 8u);
    // Seven bytes are one short of this header, so unpacking fails.
    EXPECT_FALSE(Format::UnpackHeader(bytes, 7, &h));

    struct Case {
        uint8_t mPlayType;
        bool mbLoop;
        uint32_t mLoopStart, mPrefetch;
        uint32_t mLength;
        uint32_t mLoopOffset;
    };
    // The lengths fit an 8-byte base plus 4 bytes each for a loop start, a prefetch count on play
    // type 2, and a loop offset. The fourth row has all three: 8 + 4 + 4 + 4 = 20.
    const Case cases[] = {
        {1, true, 0, 0, 16, 1234}, // a looping streamed asset
        {0, true, 256, 0, 12, 0}, // a looping memory asset: no loop offset
        {2, true, 256, 512, 16, 0}, // loop inside the prefetched part: no loop offset
        {2, true, 1024, 512, 20, 77},
        {2, false, 0, 512, 12, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> header = SoundAsset::SndAssetWriter::Header(
            0, 4, 1, 22050, c.mPlayType, c.mbLoop, 5000, c.mLoopStart, c.mPrefetch, c.mLoopOffset);
        ASSERT_EQ(header.size(), c.mLength);
        ASSERT_TRUE(Format::UnpackHeader(header.data(), uint32_t(header.size()), &h));
        EXPECT_EQ(h.mDataOffset, c.mLength);
        EXPECT_EQ(h.mLoopOffset, c.mLoopOffset);
        // A header that does not loop reads back a loop start of -1, whatever value was passed in.
        EXPECT_EQ(h.mLoopStart, c.mbLoop ? int32_t(c.mLoopStart) : -1);
        EXPECT_EQ(h.mPrefetchSamples, c.mPrefetch);
        // The same header behind an "H" chunk word reads the same.
        std::vector<uint8_t> chunked = {'H', 0, 0, uint8_t(header.size() + 4)};
        chunked.insert(chunked.end(), header.begin(), header.end());
        SndHeader again;
        ASSERT_TRUE(Format::UnpackHeader(chunked.data(), uint32_t(chunked.size()), &again));
        EXPECT_EQ(again.mSampleCount, h.mSampleCount);
        EXPECT_EQ(again.mDataOffset, c.mLength + 4);
    }
}

TEST(AudioSoundAsset, ChunkParsersReturnCodes)
{
    struct Case {
        int mVersion;
        std::vector<uint8_t> mBytes;
        int mResult;
        uint32_t mSize;
    };
    // Rows two and three differ only in the first byte, which turns a chunk into the last one.
    // Need-more rows leave size at 0, and so does the 'X' row even though it returns kParseLast.
    const Case cases[] = {
        {0, {0, 0, 0, 16, 0, 0, 0}, Format::kParseNeedMore, 0},
        {0, {0x80, 0, 0, 16, 0, 0, 0, 9, 1, 2, 3, 4, 5, 6, 7, 8}, Format::kParseLast, 16},
        {0, {0x00, 0, 0, 16, 0, 0, 0, 9, 1, 2, 3, 4, 5, 6, 7, 8}, Format::kParseChunk, 16},
        {0, {0x00, 0, 0, 16, 0, 0, 0, 9, 1, 2, 3, 4}, Format::kParseNeedMore, 0},
        {1, {'D', 0, 0, 12}, Format::kParseNeedMore, 0},
        {1, {'E', 0, 0, 4, 0, 0, 0, 0}, Format::kParseLast, 4},
        {1, {'X', 0, 0, 4, 0, 0, 0, 0}, Format::kParseLast, 0},
        {1, {'D', 0, 0, 12, 0, 0, 0, 4, 1, 2, 3, 4}, Format::kParseChunk, 12},
        {1, {'U', 0, 0, 12, 0, 0, 0, 4, 1}, Format::kParseNeedMore, 0},
    };
    for (const Case& c : cases) {
        uint32_t size = 0;
        int result = c.mVersion == 0
            ? Format::Format0ChunkParser(c.mBytes.data(), uint32_t(c.mBytes.size()), &size)
            : Format::SndPlayerFormat1ChunkParser(
                c.mBytes.data(), uint32_t(c.mBytes.size()), &size);
        EXPECT_EQ(result, c.mResult) << c.mVersion << " " << c.mBytes.size();
        EXPECT_EQ(size, c.mSize);
    }
}

TEST(AudioSoundAsset, PackedColumnsReadRepeatAndLiteralRuns)
{
    const uint8_t repeat[] = {0x00, 0x06};
    const uint8_t* cursor = repeat;
    Format::PackedColumnReader a(&cursor, repeat + sizeof(repeat));
    int32_t v = 0;
    ASSERT_TRUE(a.GetNextValue(&v));
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(a.GetNextValue(&v)); // the data ran out

    const uint8_t literal[] = {0x01, 0x02, 0x03};
    cursor = literal;
    Format::PackedColumnReader b(&cursor, literal + sizeof(literal));
    ASSERT_TRUE(b.GetNextValue(&v));
    EXPECT_EQ(v, 1);
    ASSERT_TRUE(b.GetNextValue(&v));
    EXPECT_EQ(v, -1);

    // Every length of the number code, written by the encoder and read back.
    std::vector<int32_t> values
        = {0, 95, -96, 96, 6239, -6240, 6240, 399455, 399456, -5000000, 2000000000, -2147483647};
    std::vector<std::vector<uint8_t>> runs;
    SoundAsset::SndAssetWriter::PackColumn(values, &runs);
    std::vector<uint8_t> bytes;
    // PackColumn returns the column as separate runs, which are joined into one buffer for a
    // single reader.
    for (auto& run : runs) {
        bytes.insert(bytes.end(), run.begin(), run.end());
    }
    cursor = bytes.data();
    Format::PackedColumnReader c(&cursor, bytes.data() + bytes.size());
    // Every value, including the extremes near ±2^31, must come back exactly and in order.
    for (int32_t expected : values) {
        ASSERT_TRUE(c.GetNextValue(&v));
        EXPECT_EQ(v, expected);
    }
}

TEST(AudioSoundAsset, RunCountsBeyondTheSectionEndTheColumn)
{
    struct Case {
        const char* mLabel;
        std::vector<uint8_t> mBytes;
    };
    const Case cases[] = {
        {"repeat run header INT32_MAX", {0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x02}},
        {"literal run header INT32_MIN", {0xFF, 0x80, 0x00, 0x00, 0x00, 0x02}},
        {"repeat run of 9 in 2 bytes", {0x10, 0x02}},
        {"literal run of 4 in 3 bytes", {0x05, 0x02, 0x02}},
    };
    for (const Case& c : cases) {
        const uint8_t* cursor = c.mBytes.data();
        Format::PackedColumnReader column(&cursor, c.mBytes.data() + c.mBytes.size());
        int32_t v = 0;
        // Each run claims more values than its bytes hold, so the very first read fails rather
        // than returning part of a run.
        EXPECT_FALSE(column.GetNextValue(&v)) << c.mLabel;
    }

    // A packed table whose four columns repeat a zero-frame entry 2^31 times
    // ends at once instead of walking every entry.
    std::vector<uint8_t> table = {0, 0x10, 0, 0, 0, 0, 0, 0};
    for (int column = 0; column < 4; ++column) {
        table.insert(table.end(), {0xFF, 0x7F, 0xFF, 0xFF, 0xFE, 0x00});
    }
    Format::SeekResult r;
    EXPECT_FALSE(Format::SeekTableParser(table.data(), uint32_t(table.size()), 1000, &r));
}

TEST(AudioSoundAsset, SeekTablesOfEveryFormFindTheChunk)
{
    // One second of constant samples at 22050 Hz in 1024-frame chunks makes 22 chunks, the last
    // one partial.
    std::vector<int16_t> samples(22050, 100);
    // Both seek-table forms, each with both section formats, must give the same lookup for sample
    // 5000.
    for (uint8_t form : {0, 1}) {
        for (uint8_t section : {0, 1}) {
            SoundAsset::AssetSettings settings;
            settings.mChunkFrames = 1024;
            settings.mSeekTableForm = form;
            settings.mSeekSectionFormat = section;
            SoundAsset::EncodedAsset asset;
            std::string error;
            ASSERT_TRUE(SoundAsset::SndAssetWriter::Write(
                samples.data(), 22050, 1, 22050, settings, &asset, &error));
            const std::vector<uint8_t>& t = asset.mSeekTable;
            Format::SeekResult r;
            ASSERT_TRUE(Format::SeekTableParser(t.data(), uint32_t(t.size()), 5000, &r))
                << int(form) << int(section);
            // Sample 5000 falls in the chunk that starts at 4 × 1024 = 4096, so 904 samples are
            // skipped.
            EXPECT_EQ(r.mChunkStart, 4096u);
            EXPECT_EQ(r.mSkip, 5000u - 4096u);
            // The expected data offset is four times 8 + 8 × 76, which is 2464 bytes.
            EXPECT_EQ(r.mDataOffset, 4u * (8u + 8u * 76u));
            EXPECT_TRUE(r.mbFreshStart);
            EXPECT_FALSE(
                Format::SeekTableParser(t.data(), uint32_t(t.size()), 30000, &r)); // past the end
            // Form 1 tables carry an embedded header whose sample count matches the asset.
            if (form == 1) {
                SndHeader embedded;
                ASSERT_TRUE(Format::SeekTableHeader(t.data(), uint32_t(t.size()), &embedded));
                EXPECT_EQ(embedded.mSampleCount, 22050u);
            }
        }
    }
    // A pre-roll larger than the start sample picks the first chunk with no skip.
    std::vector<uint8_t> table = {0, 0, 0, 64, 0, 0, 0, 0};
    // Each of the twelve words is written most significant byte first after the eight header
    // bytes.
    for (uint32_t w : {100u, 0u, 512u, 1u, 100u, 0u, 512u, 1u, 0u, 0u, 0x80000000u, 0u}) {
        table.insert(
            table.end(), {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w)});
    }
    Format::SeekResult r;
    // The start at sample 30 lies inside the pre-roll, so the result is chunk 0 with no skip, and
    // all 30 samples become pre-roll.
    ASSERT_TRUE(Format::SeekTableParser(table.data(), uint32_t(table.size()), 30, &r));
    EXPECT_EQ(r.mChunkStart, 0u);
    EXPECT_EQ(r.mSkip, 0u);
    EXPECT_EQ(r.mPreRoll, 30u);
    table[0] = 7; // an unknown form
    EXPECT_FALSE(Format::SeekTableParser(table.data(), uint32_t(table.size()), 30, &r));
}

TEST(AudioSoundAsset, TheEncoderRefusesOtherRates)
{
    std::vector<int16_t> samples(1000, 0);
    SoundAsset::EncodedAsset asset;
    std::string error;
    EXPECT_FALSE(
        SoundAsset::SndAssetWriter::Write(samples.data(), 1000, 1, 44100, {}, &asset, &error));
    EXPECT_NE(error.find("22050"), std::string::npos);
}

} // namespace
