// The token arena: texts keep their address while later texts grow into new
// blocks, bookmarks rewind, and code points become UTF-8.
#include "files/xml/XmlTokenBuffer.h"
#include "files/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Qorv::XML::XmlTokenBuffer;

// With a 64-byte first block, "first" fits and is closed. The open text "ab" plus 500 bytes then
// moves to a new block, leaving "first" where it was, so two blocks are live.
TEST(XmlTokenBuffer, ClosedTextsSurviveGrowthAndRewindFreesBlocks)
{
    XmlTest::CheckingAllocator allocator;
    {
        XmlTokenBuffer buffer(&allocator, 64);
        ASSERT_TRUE(buffer.Append("first", 5));
        const char* first = buffer.CloseText();
        std::string long1(500, 'x');
        ASSERT_TRUE(buffer.Append("ab", 2));
        ASSERT_TRUE(buffer.Append(long1.data(), long1.size())); // moves into a larger block
        const char* second = buffer.CloseText();
        EXPECT_STREQ(first, "first");
        EXPECT_EQ(std::string(second), "ab" + long1);
        EXPECT_EQ(allocator.Live(), 2u);

        // The 600 bytes after the bookmark take a third block. Rewinding frees only that one, and
        // the text closed before the mark stays readable.
        ASSERT_TRUE(buffer.PushBookmark());
        ASSERT_TRUE(buffer.Append(std::string(600, 'y').c_str(), 600));
        EXPECT_NE(buffer.CloseText(), nullptr);
        EXPECT_EQ(allocator.Live(), 3u);
        buffer.RestoreBookmark(); // back to the mark, the newer block freed
        EXPECT_EQ(allocator.Live(), 2u);
        EXPECT_EQ(std::string(second), "ab" + long1);

        // Reset leaves one block, which takes the next text.
        buffer.Reset(); // everything but the oldest block
        EXPECT_EQ(allocator.Live(), 1u);
        ASSERT_TRUE(buffer.Append("z", 1));
        EXPECT_STREQ(buffer.CloseText(), "z");
    }
    EXPECT_EQ(allocator.Live(), 0u);
    EXPECT_EQ(allocator.mnBadFrees, 0);
}

TEST(XmlTokenBuffer, SplitTextAndTruncate)
{
    XmlTest::CheckingAllocator allocator;
    XmlTokenBuffer buffer(&allocator, 32);
    // SplitText(10) closes the first 10 bytes as their own text and leaves the other 17 open.
    // Truncate(5) then keeps "abcde" of them.
    ASSERT_TRUE(buffer.Append("0123456789abcdefghijklmnopq", 27)); // one byte short of the block
    const char* head = buffer.SplitText(10);
    ASSERT_NE(head, nullptr);
    buffer.Truncate(5);
    const char* tail = buffer.CloseText();
    EXPECT_STREQ(head, "0123456789");
    EXPECT_STREQ(tail, "abcde");
}

TEST(XmlTokenBuffer, EncodedCharacters)
{
    // Each pair sits on a UTF-8 length boundary: 0x7FF is the last two-byte, 0x800 the first
    // three-byte, and 0xFFFF and 0x10000 straddle the four-byte form. 0x1FFFFF is the last
    // accepted value, and 0x200000 becomes EF BF BD, as &#x200000; does in the reference tests.
    const struct {
        uint32_t codepoint;
        const char* bytes;
    } cases[] = {
        {0x41, "A"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1FFFFF, "\xF7\xBF\xBF\xBF"},
        {0x200000, "\xEF\xBF\xBD"},
    };
    XmlTest::CheckingAllocator allocator;
    XmlTokenBuffer buffer(&allocator);
    for (const auto& c : cases) {
        ASSERT_TRUE(buffer.AppendEncodedChar(c.codepoint));
        EXPECT_STREQ(buffer.CloseText(), c.bytes) << std::hex << c.codepoint;
    }
}

TEST(XmlTokenBuffer, FailedBlockKeepsTheText)
{
    XmlTest::CheckingAllocator allocator;
    XmlTokenBuffer buffer(&allocator, 16);
    ASSERT_TRUE(buffer.Append("abc", 3));
    // Fails exactly the next allocation, the larger block the 40 bytes need. Append reports false,
    // yet the text already in the 16-byte block still closes intact.
    allocator.mnFailAt = allocator.mnCount;
    EXPECT_FALSE(buffer.Append(std::string(40, 'x').c_str(), 40));
    allocator.mnFailAt = -1;
    EXPECT_STREQ(buffer.CloseText(), "abc");
}

} // namespace
