/*
 * Tests the stream readers that decode integers in a chosen byte order, and ReadLine, which splits
 * text at CR, LF or CRLF. The integer readers run over fixed memory streams; the line tests also
 * run over a file stream. Reads that lack bytes fail, and ReadLine reports a line's full length
 * even when the buffer keeps only part of it.
 */
#include "files/io/StreamReaders.h"
#include "files/io/FileStream.h"
#include "files/io/FixedMemoryStream.h"
#include "files/io/IOTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Qorv::IO;

TEST(StreamReaders, ValuesInEitherByteOrder)
{
    unsigned char bytes[] = {0x00, 0x00, 0x01, 0x02, 0xFF, 0xFE};
    struct Case {
        Endian endian;
        uint32_t u32;
        uint16_t u16;
        int16_t i16;
    };
    // Big-endian reads 00 00 01 02 as 0x00000102, and little-endian reverses it to 0x02010000. The
    // last two bytes FF FE give 0xFFFE or 0xFEFF, which as int16_t are -2 and -257.
    const Case cases[] = {
        {kEndianBig, 0x00000102, 0xFFFE, -2}, {kEndianLittle, 0x02010000, 0xFEFF, -257},
        {static_cast<Endian>(7), 0x00000102, 0xFFFE, -2}, // any other value swaps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.endian));
        FixedMemoryStream stream(bytes, sizeof(bytes));
        uint32_t u32 = 0;
        ASSERT_TRUE(ReadUint32(&stream, u32, c.endian));
        EXPECT_EQ(u32, c.u32);
        uint16_t u16 = 0;
        ASSERT_TRUE(ReadUint16(&stream, u16, c.endian));
        EXPECT_EQ(u16, c.u16);
        stream.SetPosition(-2, kPositionEnd);
        int16_t i16 = 0;
        ASSERT_TRUE(ReadInt16(&stream, i16, c.endian));
        EXPECT_EQ(i16, c.i16);
        // After seeking to two bytes before the end and reading one 16-bit value, the stream is
        // exhausted.
        EXPECT_FALSE(ReadUint16(&stream, u16, c.endian)); // at the end
    }
}

TEST(StreamReaders, ShortReadsFail)
{
    unsigned char bytes[] = {1, 2, 3};
    FixedMemoryStream stream(bytes, sizeof(bytes));
    uint32_t u32 = 0xAAAA;
    // Only three bytes exist, so the 32-bit read fails and the destination keeps its old value.
    EXPECT_FALSE(ReadUint32(&stream, u32, kEndianLittle));
    EXPECT_EQ(u32, 0xAAAAu);
    stream.SetPosition(0);
    uint16_t values[2] = {};
    // Two values need four bytes, one more than the stream holds.
    EXPECT_FALSE(ReadUint16(&stream, values, 2, kEndianBig));
    stream.SetPosition(0);
    ASSERT_TRUE(ReadUint16(&stream, values, 1, kEndianBig));
    EXPECT_EQ(values[0], 0x0102);
    // A null stream makes the read fail.
    EXPECT_FALSE(ReadUint16(nullptr, values[0], kEndianBig));
}

TEST(StreamReaders, ArrayOfValues)
{
    unsigned char bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    for (Endian endian : {kEndianBig, kEndianLittle}) {
        FixedMemoryStream stream(bytes, sizeof(bytes));
        uint16_t values[3] = {};
        // Three 16-bit values use all six bytes, each byte-swapped on its own, so 12 34 becomes
        // 0x1234 or 0x3412.
        ASSERT_TRUE(ReadUint16(&stream, values, 3, endian));
        const bool big = endian == kEndianBig;
        EXPECT_EQ(values[0], big ? 0x1234 : 0x3412);
        EXPECT_EQ(values[2], big ? 0x9ABC : 0xBC9A);
    }
}

using Lines = std::vector<std::pair<uint32_t, std::string>>;

// Reads lines until the end marker; each is (result, stored text).
Lines ReadAllLines(IStream& stream, uint32_t capacity)
{
    Lines lines;
    char buffer[64];
    // The guard caps the loop at 20 reads in case the end marker never arrives.
    for (int guard = 0; guard < 20; ++guard) {
        const uint32_t result = ReadLine(&stream, buffer, capacity);
        // The buffer is read only when the result is not the end marker.
        lines.emplace_back(result, result == kReadLineEnd ? "" : buffer);
        if (result == kReadLineEnd) {
            break;
        }
    }
    return lines;
}

TEST(StreamReaders, ReadLineEndsAtCrLfOrCrLf)
{
    const uint32_t kEnd = kReadLineEnd;
    struct Case {
        const char* input;
        uint32_t capacity;
        Lines expected;
    };
    // The result is the line's length without its ending, even when truncated: "abcdef" with
    // capacity 4 stores "abc" plus a terminator, returns 6 and skips the rest of the line, so the
    // next line is "x". A final line ending adds no empty line. "\r\r\n" yields two empty lines
    // because the first CR ends a line on its own.
    const Case cases[] = {
        {"ab\r\ncd", 64, {{2, "ab"}, {2, "cd"}, {kEnd, ""}}},
        {"ab\rcd", 64, {{2, "ab"}, {2, "cd"}, {kEnd, ""}}},
        {"ab\ncd\n", 64, {{2, "ab"}, {2, "cd"}, {kEnd, ""}}},
        {"\n\r\n\r", 64, {{0, ""}, {0, ""}, {0, ""}, {kEnd, ""}}},
        {"\r\r\n", 64, {{0, ""}, {0, ""}, {kEnd, ""}}},
        {"", 64, {{kEnd, ""}}},
        {"ab\r\ncd", 2, {{2, "a"}, {2, "c"}, {kEnd, ""}}},
        {"abcdef\nx", 4, {{6, "abc"}, {1, "x"}, {kEnd, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::string bytes = c.input;
        FixedMemoryStream memory(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(ReadAllLines(memory, c.capacity), c.expected);
        // The same through a file, where stepping back after a CR is a real seek.
        IOTest::ScratchDirectory scratch;
        FileStream file(scratch.WriteFile("lines.txt", bytes).c_str());
        ASSERT_TRUE(file.Open(kAccessRead, kOpenExisting, 1, 0));
        EXPECT_EQ(ReadAllLines(file, c.capacity), c.expected);
    }
}

TEST(StreamReaders, ReadLineLeavesThePositionAfterTheEnding)
{
    std::string bytes = "ab\rcd";
    FixedMemoryStream stream(bytes.data(), 5);
    char buffer[8];
    EXPECT_EQ(ReadLine(&stream, buffer, sizeof(buffer)), 2u);
    // The byte read after the lone CR was not LF, so it is given back and the next read starts at
    // 'c'.
    EXPECT_EQ(stream.GetPosition(), 3); // at 'c'
}

TEST(StreamReaders, ReadLineWithoutBufferMeasures)
{
    std::string bytes = "abc\r\nde";
    FixedMemoryStream stream(bytes.data(), 7);
    // A null buffer measures the line without moving the position.
    EXPECT_EQ(ReadLine(&stream, nullptr, 0), 3u);
    EXPECT_EQ(stream.GetPosition(), 0);
    char buffer[8];
    // Capacity 0 stores nothing but, unlike the null-buffer call, consumes the line and its CRLF,
    // reaching position 5.
    EXPECT_EQ(ReadLine(&stream, buffer, 0), 3u); // capacity 0 stores nothing
    EXPECT_EQ(ReadLine(&stream, nullptr, 0), 2u);
    EXPECT_EQ(stream.GetPosition(), 5);
}

} // namespace
