/*
 * Checks byte streams over a buffer the caller owns and file streams opened from disk. It covers
 * seek clamping, reads and writes cut short at the end, and the little-endian field readers. It
 * also checks the narrower seek window of file streams, where 0 means success, 1 means refused,
 * and writes are turned down.
 */
#include "engine/txfile/TXStream.h"
#include "engine/txfile/TXFileManager.h"

#include "engine/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace tarnex;

TEST(TXByteStreamTest, SeekClampsReadStopsAtTheEnd)
{
    uint8_t data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    TXByteStream s(data, 10, false);
    struct Case {
        int offset;
        TXStreamSeekType type;
        int position;
    };
    const Case cases[] = {
        {-5, kSeekBegin, 0},
        {20, kSeekBegin, 10},
        {4, kSeekBegin, 4},
        {3, kSeekCurrent, 7},
        {-100, kSeekCurrent, 0},
        {-2, kSeekEnd, 8},
        {5, kSeekEnd, 10},
        {1, static_cast<TXStreamSeekType>(7), 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.seek(c.offset, c.type), c.position) << c.offset << " " << c.type;
    uint8_t out[4];
    EXPECT_EQ(s.read(out, 4), 0u);
    s.seek(8, kSeekBegin);
    // From offset 8 only bytes 8 and 9 are left, so two bytes are read and out[1] is 9.
    EXPECT_EQ(s.read(out, 4), 2u);
    EXPECT_EQ(out[1], 9);

    // Writing past the capacity of a fixed stream keeps what fits.
    const uint8_t more[4] = {40, 41, 42, 43};
    s.seek(8, kSeekBegin);
    // Only two of the four bytes fit, and the size stays 10 because the stream does not grow.
    EXPECT_EQ(s.write(more, 4), 2u);
    EXPECT_EQ(data[9], 41);
    EXPECT_EQ(s.getSize(), 10u);
}

TEST(TXByteStreamTest, FieldReadersAreLittleEndian)
{
    // The bytes 00 00 80 3F are the IEEE-754 float 1.0 in little-endian order. The last byte,
    // 0xFF, is left over.
    uint8_t data[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x80, 0x3F, 0xFF};
    TXByteStream s(data, sizeof data, false);
    uint16_t a;
    uint32_t b;
    float f;
    uint16_t c;
    ASSERT_TRUE(s.readU16(a) && s.readU32(b) && s.readF32(f));
    EXPECT_EQ(a, 0x1234);
    EXPECT_EQ(b, 0x12345678u);
    EXPECT_EQ(f, 1.0f);
    EXPECT_FALSE(s.readU16(c)); // one byte left
}

TEST(TXFileStreamTest, SeekStaysInsideTheWindow)
{
    EngineTest::ScratchDirectory dir;
    const std::string path = dir.write("f.bin", "abcdefghij");
    int32_t size = -1;
    TXFileStream* s = TXFileManager::loadFileStreamFromSystem(path.c_str(), &size);
    ASSERT_NE(s, nullptr);
    s->addRef();
    // The size out-parameter is 0 for streams; the size is read from getSize instead.
    EXPECT_EQ(size, 0); // the size is not reported for streams
    EXPECT_EQ(s->getSize(), 10u);
    // Offset 10 equals the length, so it is refused, unlike the byte stream, which clamps to it.
    EXPECT_EQ(s->seek(10, kSeekBegin), 1); // the end itself is outside
    EXPECT_EQ(s->seek(-1, kSeekBegin), 1);
    EXPECT_EQ(s->seek(-1, kSeekEnd), 0);
    char c = 0;
    EXPECT_EQ(s->read(&c, 1), 1u);
    EXPECT_EQ(c, 'j');
    EXPECT_EQ(s->seek(2, kSeekBegin), 0);
    // Offset 2 plus 3 lands on byte 5, 'f'.
    EXPECT_EQ(s->seek(3, kSeekCurrent), 0);
    EXPECT_EQ(s->read(&c, 1), 1u);
    EXPECT_EQ(c, 'f');
    // The file stream accepts no writes.
    EXPECT_EQ(s->write("z", 1), 0u);
    s->release();
    EXPECT_EQ(
        TXFileManager::loadFileStreamFromSystem((dir.path() + "/none").c_str(), &size), nullptr);
}

} // namespace
