/*
 * Tests the UTF-16 string helpers: a printf-style formatter writing char16_t, float formatting
 * with width and precision, conversion to and from UTF-8, and bounded copy, append, compare,
 * duplicate and replace. Output buffers are compared by turning them into std::u16string through
 * text.
 */
#include "engine/txutility/TXUString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tarnex::TXUString;

// Reads up to the terminator, so every buffer passed in must be terminated.
std::u16string text(const char16_t* s)
{
    return s;
}

TEST(TXUStringTest, FormatterCases)
{
    char16_t out[64];
    struct Case {
        unsigned size;
        int value;
        const char16_t* expected;
        int result;
    };
    // The smallest int must format without overflow: 11 characters plus the terminator return 12.
    const Case cases[] = {
        {4, 12345, u"123", 3}, // cut: returns size - 1
        {4, 42, u"42", 3}, // fits: units written with the terminator
        {64, -2147483647 - 1, u"-2147483648", 12},
        {64, 0, u"0", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TXUString::_snprintf(out, c.size, u"%d", c.value), c.result);
        EXPECT_EQ(text(out), c.expected);
    }
    TXUString::_snprintf(
        out, 64, u"%ld%% %X|%c|%s|%2s|%.5s", 7, 255, 0x141, u"abc", u"abc", u"xyz");
    EXPECT_EQ(text(out), u"7% 255|A|abc|ab|");
    TXUString::_snprintf(out, 64, u"%f|%6.1f|%.2f|%3f|%g", 1.5, -2.0, 3.05, 7.6, 0.25);
    EXPECT_EQ(text(out), u"1.50000|  -2.0|3.05|  8|0.25000");
    // An over-long width fills the 64-unit buffer and returns 63.
    EXPECT_EQ(TXUString::_snprintf(out, 64, u"%12345678901234567d", 1), 63);
    // A zero-size buffer writes nothing and returns 0.
    EXPECT_EQ(TXUString::_snprintf(out, 0, u"%d", 1), 0);
}

TEST(TXUStringTest, FloatToStringCases)
{
    struct Case {
        float value;
        int width;
        int precision;
        const char16_t* expected;
    };
    // Rounding carries into the integer part (9.99 to one place gives 10.0, and 0.5 to none gives
    // 1). Width pads on the left and never truncates, as 123 in width 2 shows.
    const Case cases[] = {
        {3.05f, 0, 2, u"3.05"},
        {0.5f, 0, 0, u"1"},
        {-2.0f, 6, 1, u"  -2.0"},
        {0.0f, 4, 1, u" 0.0"},
        {-0.25f, 6, 2, u" -0.25"},
        {0.05f, 5, 2, u" 0.05"},
        {9.99f, 5, 1, u" 10.0"},
        {123.0f, 2, 0, u"123"},
        {0.001f, 0, 3, u"0.001"},
    };
    for (const Case& c : cases) {
        char16_t out[TXUString::kMaxFloatText];
        const int n = TXUString::floatToString(c.value, out, c.width, c.precision);
        EXPECT_EQ(text(out), c.expected) << c.value;
        // The return value counts the terminator.
        EXPECT_EQ(n, TXUString::strlen(out) + 1);
    }
}

TEST(TXUStringTest, Utf8Conversions)
{
    char out[16];
    const char16_t in[] = {0x41, 0x7FF, 0x800, 0xFFFF, 0x20AC, 0};
    // The count limits how many code units are converted, and the output is terminated either way.
    TXUString::convertToUTF8(out, in, 5);
    EXPECT_EQ(std::string(out), "A\xDF\xBF\xE0\xA0\x80\xE2\x82\xAC");
    TXUString::convertToUTF8(out, in, 2);
    EXPECT_EQ(std::string(out), "A\xDF\xBF");

    char16_t units[16];
    char16_t* end = TXUString::utf8ncpy(units, "A\xDF\xBF\xE2\x82\xAC\xF0\x9F\x98\x80Z", 10);
    EXPECT_EQ(text(units), u"A\u07FF\u20AC"); // stops at the four-byte sequence
    EXPECT_EQ(end, units + 3);
    end = TXUString::utf8ncpy(units, "ab\xE2\x82\xAC", 3);
    EXPECT_EQ(text(units), u"ab"); // a three-byte character needs two free units
    // A limit of 2 copies two units and still writes a terminator.
    end = TXUString::utf8ncpy(units, "abc", 2);
    EXPECT_EQ(text(units), u"ab");
}

TEST(TXUStringTest, BoundedCopiesAndComparisons)
{
    char16_t buffer[8] = {};
    TXUString::strncpy(buffer, u"hello", 3);
    EXPECT_EQ(text(buffer), u"hel"); // terminated at n
    // This overload copies narrow char text into the UTF-16 buffer.
    TXUString::strncpy(buffer, "hi", 7);
    EXPECT_EQ(text(buffer), u"hi");
    // At most three units of "there" are appended.
    TXUString::strncat(buffer, u"there", 3);
    EXPECT_EQ(text(buffer), u"hithe");
    EXPECT_EQ(TXUString::strlen(buffer), 5);
    EXPECT_EQ(TXUString::strlen(nullptr), 0);
    // Returns the difference of the first differing units, with the terminator counted as 0: 'c' -
    // 'd' is -1, and a shorter string gives minus the longer string's unit.
    EXPECT_EQ(TXUString::strncmp(u"abc", u"abd", 3), -1);
    EXPECT_EQ(TXUString::strncmp(u"abc", u"abd", 2), 0);
    EXPECT_EQ(TXUString::strncmp(u"ab", u"abc", 5), -static_cast<int>(u'c'));
    EXPECT_EQ(TXUString::strncmp(u"x", u"y", 0), 0);
    char16_t* copy = TXUString::strdup(u"copy");
    EXPECT_EQ(text(copy), u"copy");
    delete[] copy;
    // strdup of null gives null; other copies are freed with delete[].
    EXPECT_EQ(TXUString::strdup(nullptr), nullptr);
    char16_t s[] = u"a.b.c";
    // Only the first three units are examined, so the second dot is kept.
    TXUString::nReplace(s, u'.', u'-', 3);
    EXPECT_EQ(text(s), u"a-b.c");
}

} // namespace
