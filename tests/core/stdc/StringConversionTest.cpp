/*
 * Checks the Strlcpy overloads that convert between UTF-8, 16-bit and 32-bit text, and
 * StrlenUTF8Encoded. Strlcpy takes a destination, a source, a capacity in destination units that
 * includes the terminator, and a source length, where kAll means up to the terminator. It returns
 * the units the full conversion needs, or -1 for invalid UTF-8, and writes only what fits. A null
 * destination with capacity 0 only counts.
 */
#include "core/stdc/StringConversion.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qorv::StdC;

namespace {

// Passed as the source length to mean reading until the terminator.
constexpr size_t kAll = size_t(-1);

struct Utf8Case {
    const char* source;
    size_t capacity;
    int result;
    std::u32string written;
};

// UTF-8 into 32-bit and 16-bit units: the same decoding and error handling.
TEST(StringConversionTest, FromUtf8)
{
    // A capacity of 2 holds one unit plus the terminator, so "h" is written while 2 is still
    // returned. An overlong or out-of-range sequence ends the text, and the units before it are
    // counted. A byte that cannot start a sequence, a cut sequence or a stray continuation byte
    // gives -1, and the units before it stay written.
    const Utf8Case cases[] = {
        {"h\xC3\xA9", 2, 2, U"h"},
        {"h\xC3\xA9", 3, 2, U"h\u00e9"},
        {"\xE2\x82\xAC!", 8, 2, U"\u20ac!"},
        {"a\xF0\x9F\x98\x80", 8, 2, U"a\U0001F600"},
        {"\xE0\x80\x80z", 8, 0, U""}, // overlong: the end of the text
        {"a\xF4\x90\x80\x80z", 8, 1, U"a"}, // above U+10FFFF
        {"\xED\xA0\x80", 8, 1, U"\xD800"}, // a surrogate decodes as itself
        {"\xC0\x80", 8, -1, U""},
        {"a\xC3", 8, -1, U"a"},
        {"a\xC3(", 8, -1, U"a"},
        {"ab\x80", 8, -1, U"ab"},
        {"\xF5\x80\x80\x80", 8, -1, U""},
        {"abc", 0, 3, U""},
    };
    for (const auto& c : cases) {
        // Only the first unit is set to '?'; the rest are zero, so the comparison below finds a
        // terminator.
        char32_t wide[8] = {U'?'};
        EXPECT_EQ(Strlcpy(wide, c.source, c.capacity, kAll), c.result) << c.source;
        // With capacity 0 nothing is written, so only the count is checked.
        if (c.capacity > 0) {
            EXPECT_EQ(std::u32string(wide), c.written) << c.source;
        }
        char16_t narrow[8] = {u'?'};
        EXPECT_EQ(Strlcpy(narrow, c.source, c.capacity, kAll), c.result) << c.source;
        std::u16string expected;
        for (char32_t unit : c.written)
            expected += char16_t(unit); // above U+FFFF only the low 16 bits stay
        if (c.capacity > 0) {
            EXPECT_EQ(std::u16string(narrow), expected) << c.source;
        }
    }
}

TEST(StringConversionTest, SourceLengthAndCounting)
{
    char16_t buffer[8];
    EXPECT_EQ(Strlcpy(buffer, "abcdef", 8, 3), 3);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    // Length 2 ends inside the two-byte sequence after a, and that counts as invalid.
    EXPECT_EQ(Strlcpy(buffer, "a\xC3\xA9", 8, 2), -1); // the length cuts the sequence
    // A null destination with capacity 0 counts the units: h, u00e9, l, l, o makes 5.
    EXPECT_EQ(Strlcpy(static_cast<char16_t*>(nullptr), "h\xC3\xA9llo", 0, kAll), 5);
    EXPECT_EQ(Strlcpy(static_cast<char*>(nullptr), u"\u20ac", 0, kAll), 3);
}

TEST(StringConversionTest, ToUtf8StopsAtWholeCharacters)
{
    struct Case {
        std::u16string source;
        size_t capacity;
        int result;
        const char* written;
    };
    // Only whole characters are written. With capacity 4 there is room for three bytes, but a plus
    // the three-byte u20ac would be four, so only a is written while 5 is returned. The last case
    // crosses the 0x7F/0x80 and 0x7FF/0x800 boundaries: 1 + 2 + 2 + 3 = 8.
    const Case cases[] = {
        {u"\u00e9", 2, 2, ""},
        {u"\u00e9", 3, 2, "\xC3\xA9"},
        {u"a\u20acb", 4, 5, "a"},
        {u"a\u20acb", 5, 5, "a\xE2\x82\xAC"},
        {u"\xD800", 8, 3, "\xED\xA0\x80"},
        {u"\x7F\x80\x7FF\x800", 16, 8, "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80"},
    };
    for (const auto& c : cases) {
        char buffer[16] = "?";
        EXPECT_EQ(Strlcpy(buffer, c.source.c_str(), c.capacity, kAll), c.result);
        EXPECT_STREQ(buffer, c.written);
    }
}

TEST(StringConversionTest, ThirtyTwoBitToUtf8)
{
    char buffer[32];
    // 0x1F600 and 0x110000 each take four bytes and 0x200000 becomes a three-byte sequence: 4 + 4
    // + 3 = 11.
    EXPECT_EQ(Strlcpy(buffer, U"\U0001F600\x110000\x200000", sizeof buffer, kAll), 11);
    EXPECT_STREQ(buffer, "\xF0\x9F\x98\x80\xF4\x90\x80\x80\xEF\xBF\xBD");
}

TEST(StringConversionTest, UnitCopies)
{
    char16_t narrow[8];
    // Copying units from 32 to 16 bits keeps the low 16 bits, so 0x1F600 becomes 0xF600.
    EXPECT_EQ(Strlcpy(narrow, U"a\U0001F600b", 8, kAll), 3);
    EXPECT_EQ(std::u16string(narrow),
        u"a\xF600"
        u"b");
    char32_t wide[8];
    // Capacity 2 fits a and the terminator, and the returned 2 is the source length.
    EXPECT_EQ(Strlcpy(wide, u"a\xD800", 2, kAll), 2);
    EXPECT_EQ(std::u32string(wide), U"a");
}

TEST(StringConversionTest, Utf8LengthOfSixteenBitText)
{
    EXPECT_EQ(StrlenUTF8Encoded(u""), 0u);
    // 1 + 2 + 3 + 3 bytes; a lone surrogate counts as a three-byte sequence.
    EXPECT_EQ(StrlenUTF8Encoded(u"a\u00e9\u20ac\xD800"), 9u);
}

} // namespace
