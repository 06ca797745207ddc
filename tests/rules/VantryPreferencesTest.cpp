/*
 * Checks how VantryPreferences stores each value inside an 8-byte frame in the preferences file: a
 * 4-byte CRC over the length field and payload, then the 4-byte payload length, then the payload.
 * PrefsFixture provides readPrefsFile and writePrefsFile to inspect or corrupt the raw file, and
 * restart() to reload it from disk. So a typical test saves, may alter bytes, restarts, then loads
 * and checks that bad lengths or CRCs are refused without touching the caller's buffer. Further
 * tests cover Group batching, where the file is written only when the outermost Group commits, and
 * g_PrefVersion 0, which reads raw, unframed values.
 */
#include "objects/PrefsFixture.h"

#include "rules/VantryPreferences.h"

#include <cstring>
#include <memory>

namespace {

using Bytes = std::vector<unsigned char>;

// Bitwise reflected CRC-32 from initial value 1 without final inversion,
// written independently of the table-driven one under test.
uint32_t ReferenceCrc(const unsigned char* p, size_t n)
{
    uint32_t crc = 1;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int bit = 0; bit < 8; ++bit) {
            // For each bit the value shifts right one place and is XORed with the reflected
            // polynomial when the dropped bit was set.
            crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0);
        }
    }
    return crc;
}

Bytes Pattern(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) {
        // Gives bytes 3, 10, 17, …; because 7 is odd, the pattern only repeats every 256 bytes.
        b[i] = static_cast<unsigned char>(i * 7 + 3);
    }
    return b;
}

uint32_t U32(const Bytes& b, size_t at)
{
    // Reads a little-endian 32-bit value; the top byte is widened to uint32_t first so the shift
    // by 24 is done unsigned.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

class VantryPreferencesTest : public PrefsFixture {
protected:
    // Offset of the stored frame in the one-record preferences file.
    static size_t FrameOffset(const char* key) { return 16 + std::strlen(key); }
};

TEST_F(VantryPreferencesTest, FramesThePayloadWithLengthAndCrc)
{
    const Bytes payload = Pattern(148);
    ASSERT_EQ(VantryPreferences::save("stats.x", payload.data(), 148), 1);

    const Bytes file = readPrefsFile();
    const size_t at = FrameOffset("stats.x");
    // 148 payload bytes plus the 8-byte frame header make 156, and nothing follows the frame.
    ASSERT_EQ(file.size(), at + 156);
    EXPECT_EQ(U32(file, at - 4), 156u); // stored value length
    EXPECT_EQ(U32(file, at + 4), 148u);
    // The CRC covers the length field and the payload (4+148=152 bytes) but not itself.
    EXPECT_EQ(U32(file, at), ReferenceCrc(file.data() + at + 4, 152));
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), file.begin() + at + 8));
}

TEST_F(VantryPreferencesTest, FixedLengthLoadNeedsTheExactLength)
{
    const Bytes payload = Pattern(148);
    ASSERT_EQ(VantryPreferences::save("k", payload.data(), 148), 1);
    restart();

    Bytes dst(148, 0xEE);
    // Asking for one byte fewer or more than stored fails, and the 0xEE fill shows nothing was
    // copied.
    EXPECT_EQ(VantryPreferences::load("k", dst.data(), 147), 0);
    EXPECT_EQ(dst, Bytes(148, 0xEE));
    EXPECT_EQ(VantryPreferences::load("k", dst.data(), 149), 0);
    EXPECT_EQ(VantryPreferences::load("k", dst.data(), 148), 1);
    EXPECT_EQ(dst, payload);

    unsigned char* out = nullptr;
    int outLen = 0;
    ASSERT_EQ(VantryPreferences::load("k", &out, &outLen), 1);
    // The allocating overload gives the caller a buffer made with new[], which the array form of
    // unique_ptr frees.
    std::unique_ptr<unsigned char[]> owned(out);
    EXPECT_EQ(Bytes(out, out + outLen), payload);
}

class VantryPreferencesFlipTest : public VantryPreferencesTest,
                                  public ::testing::WithParamInterface<size_t> { };

TEST_P(VantryPreferencesFlipTest, OneFlippedByteFailsBothLoadsCleanly)
{
    const Bytes payload = Pattern(20);
    ASSERT_EQ(VantryPreferences::save("k", payload.data(), 20), 1);
    Bytes file = readPrefsFile();
    // Flipping one bit at offsets 0–3 hits the CRC, 4–7 the length, and 8 and 27 the first and
    // last of the 20 payload bytes (8+20−1=27).
    file[FrameOffset("k") + GetParam()] ^= 0x40;
    writePrefsFile(file);
    restart();

    Bytes dst(20, 0xEE);
    EXPECT_EQ(VantryPreferences::load("k", dst.data(), 20), 0);
    EXPECT_EQ(dst, Bytes(20, 0xEE));
    // out and outLen are given non-null and −1 so the test can see that the failed load resets
    // them to nullptr and 0.
    unsigned char* out = reinterpret_cast<unsigned char*>(&dst);
    int outLen = -1;
    EXPECT_EQ(VantryPreferences::load("k", &out, &outLen), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(outLen, 0);
    // A corrupt value stays in the store; only loading it fails.
    EXPECT_EQ(VantryPreferences::exists("k"), 1);
}

// CRC, length field and payload bytes, first and last.
INSTANTIATE_TEST_SUITE_P(
    Positions, VantryPreferencesFlipTest, ::testing::Values(0u, 3u, 4u, 7u, 8u, 27u));

TEST_F(VantryPreferencesTest, PayloadSizeLimitIsTheFrameBuffer)
{
    // One byte over kMaxPayload, and a negative length, are both refused and store nothing;
    // exactly kMaxPayload survives a restart.
    const Bytes big = Pattern(VantryPreferences::kMaxPayload + 1);
    EXPECT_EQ(VantryPreferences::save("big", big.data(), VantryPreferences::kMaxPayload + 1), 0);
    EXPECT_EQ(VantryPreferences::exists("big"), 0);
    EXPECT_EQ(VantryPreferences::save("neg", big.data(), -1), 0);

    ASSERT_EQ(VantryPreferences::save("max", big.data(), VantryPreferences::kMaxPayload), 1);
    restart();
    Bytes dst(VantryPreferences::kMaxPayload);
    ASSERT_EQ(VantryPreferences::load("max", dst.data(), VantryPreferences::kMaxPayload), 1);
    EXPECT_TRUE(std::equal(dst.begin(), dst.end(), big.begin()));
}

TEST_F(VantryPreferencesTest, EraseRemovesTheKeyFromTheFile)
{
    const Bytes payload = Pattern(4);
    ASSERT_EQ(VantryPreferences::save("a", payload.data(), 4), 1);
    ASSERT_EQ(VantryPreferences::save("b", payload.data(), 4), 1);
    ASSERT_EQ(VantryPreferences::erase("a"), 1);
    restart();
    // The erase reached the file: after reloading only "b" is present, and a null key simply
    // reports 0.
    EXPECT_EQ(VantryPreferences::exists("a"), 0);
    EXPECT_EQ(VantryPreferences::exists("b"), 1);
    EXPECT_EQ(VantryPreferences::exists(nullptr), 0);
}

TEST_F(VantryPreferencesTest, ShortOrForeignValuesAreRefused)
{
    // A raw 8-byte value (frame header only) and an unframed one.
    for (const Bytes& raw : {Bytes {1, 0, 0, 0, 0, 0, 0, 0}, Pattern(12)}) {
        // The record is built by hand; 17 header bytes (12 leading, the 1-byte key, the 4-byte
        // length) plus the value mean the first field equals the file's total size.
        Bytes file {
            static_cast<unsigned char>(raw.size() + 17), 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'k'};
        file.insert(file.end(), {static_cast<unsigned char>(raw.size()), 0, 0, 0});
        file.insert(file.end(), raw.begin(), raw.end());
        writePrefsFile(file);
        restart();
        unsigned char* out = nullptr;
        int outLen = 0;
        EXPECT_EQ(VantryPreferences::load("k", &out, &outLen), 0);
        // Refused values are still reported as existing.
        EXPECT_EQ(VantryPreferences::exists("k"), 1);
    }
}

TEST_F(VantryPreferencesTest, VersionZeroReadsRawValuesAndClearsOnSave)
{
    const Bytes payload = Pattern(6);
    ASSERT_EQ(VantryPreferences::save("k", payload.data(), 6), 1);
    // With version 0, load copies the stored bytes as they are: 14 bytes are the 8-byte frame plus
    // the 6 payload bytes.
    VantryPreferences::g_PrefVersion = 0;
    Bytes dst(14);
    EXPECT_EQ(VantryPreferences::load("k", dst.data(), 14), 1); // the whole frame, unchecked
    EXPECT_EQ(VantryPreferences::save("k", payload.data(), 6), 1);
    // A save under version 0 leaves the key absent.
    EXPECT_EQ(VantryPreferences::exists("k"), 0);
    // The version is global, so it is reset to 1 for later tests.
    VantryPreferences::g_PrefVersion = 1;
}

} // namespace

TEST_F(VantryPreferencesTest, GroupWritesItsValuesTogetherWhenTheOutermostCloses)
{
    const int a = 1, b = 2;
    ASSERT_EQ(VantryPreferences::save("old", &a, 4), 1);
    const std::vector<unsigned char> before = readPrefsFile();
    {
        VantryPreferences::Group outer;
        EXPECT_EQ(VantryPreferences::save("a", &a, 4), 1);
        {
            VantryPreferences::Group inner;
            EXPECT_EQ(VantryPreferences::erase("old"), 1);
            EXPECT_EQ(VantryPreferences::save("b", &b, 4), 1);
            // Committing the inner group writes nothing, because the outer group is still open.
            EXPECT_EQ(inner.commit(), 1);
        }
        int seen = 0;
        EXPECT_EQ(VantryPreferences::load("b", &seen, 4), 1); // memory has it
        EXPECT_EQ(seen, 2);
        EXPECT_EQ(readPrefsFile(), before); // the file does not yet
        // Only the outermost commit writes "a", "b" and the erase of "old" to the file together.
        EXPECT_EQ(outer.commit(), 1);
    }
    restart();
    int seen = 0;
    EXPECT_EQ(VantryPreferences::load("a", &seen, 4), 1);
    EXPECT_EQ(VantryPreferences::load("b", &seen, 4), 1);
    EXPECT_EQ(VantryPreferences::exists("old"), 0);

    // A group that changes nothing leaves the file alone.
    std::filesystem::remove(prefsPath());
    {
        // A group that closes with no changes creates no file at all.
        VantryPreferences::Group idle;
    }
    EXPECT_FALSE(std::filesystem::exists(prefsPath()));
}
