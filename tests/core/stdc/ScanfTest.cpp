/*
 * Drives Sscanf and Vsscanf through case tables and single calls, checking both the returned count
 * of stored conversions and what lands in each destination. Destinations start at a sentinel such
 * as 777 or '?' so a case can prove nothing was written. The cases cover integer bases and sizes,
 * %n, strings and scan sets, %c, floating point with rounding and keywords, UTF-8 decoding into
 * wide units, 16-bit input through Scan16, and how end of input between conversions is counted.
 */
#include "core/stdc/Scanf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

using namespace Qorv::StdC;

namespace {

// Packs its variadic arguments into a va_list so the char16_t form of Vsscanf can be called the
// way Sscanf is called for narrow input.
int Scan16(const char16_t* input, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = Vsscanf(input, format, args);
    va_end(args);
    return result;
}

struct IntCase {
    const char* input;
    const char* format;
    int result;
    int value; // 777 when nothing is stored
};

TEST(ScanfTest, IntegerConversions)
{
    // Each case scans one int, and result is the count Sscanf returns. For "09" with %i the
    // leading 0 picks octal, so 9 ends the number and 0 is stored. "99999999999" keeps its low 32
    // bits: 99999999999 - 23 * 4294967296 = 1215752191. "%2d" on "-12" stores -1 because the sign
    // uses one unit of the width. "0x" under %x fails because a prefix alone has no digits.
    const IntCase cases[] = {
        {"", "%d", 0, 777},
        {"   ", "%d", 0, 777},
        {"42", "%d", 1, 42},
        {"  -17", "%d", 1, -17},
        {"+8", "%d", 1, 8},
        {"0x1F", "%i", 1, 31},
        {"017", "%i", 1, 15},
        {"-0x10", "%i", 1, -16},
        {"0", "%i", 1, 0},
        {"09", "%i", 1, 0},
        {"0x", "%x", 0, 777},
        {"0x1f", "%x", 1, 31},
        {"FF", "%X", 1, 255},
        {"0", "%x", 1, 0},
        {"101", "%b", 1, 5},
        {"777", "%o", 1, 511},
        {"-1", "%u", 1, -1},
        {"12345", "%3d", 1, 123},
        {"-12", "%2d", 1, -1},
        {"abc", "%d", 0, 777},
        {"+", "%d", 0, 777},
        {"- 5", "%d", 0, 777},
        {"5 7", "%*d %d", 1, 7},
        {"99999999999", "%d", 1, 1215752191}, // wraps
        {"100%", "%d%%", 1, 100},
        {"100 %", "%d%%", 1, 100},
        {"a5", "b%d", 0, 777},
        {"x=5", "x=%d", 1, 5},
        {"x = 5", "x =%d", 1, 5},
        {"5", "%0d", 0, 777},
        {"5", "%*5d", 0, 777}, // '*' and a width together are invalid
        {"5", "%Ld", 0, 777},
        {"5", "%qd", 0, 777},
    };
    for (const auto& c : cases) {
        // Reset per case so a failed conversion shows as 777 rather than a value left by the
        // previous case.
        int value = 777;
        EXPECT_EQ(Sscanf(c.input, c.format, &value), c.result) << c.input << " " << c.format;
        EXPECT_EQ(value, c.value) << c.input << " " << c.format;
    }
}

TEST(ScanfTest, IntegerSizes)
{
    int8_t small = 0;
    int16_t medium = 0;
    long long wide = 0;
    long native = 0;
    size_t size = 0;
    void* pointer = nullptr;
    uint8_t tiny = 0;
    // Each destination is narrower than its text, so only the low bits are kept: 300 - 256 = 44
    // for %hhd, 70000 - 65536 = 4464 for %hd and 258 - 256 = 2 for %I8u. %p reads hex digits
    // without a 0x prefix. The %ld and %zu expectations need a 64-bit long and size_t.
    EXPECT_EQ(Sscanf("300 70000 -9223372036854775808 5000000000 18446744073709551615 "
                     "123456789abc 258",
                  "%hhd %hd %lld %ld %zu %p %I8u", &small, &medium, &wide, &native, &size, &pointer,
                  &tiny),
        7);
    EXPECT_EQ(small, 44);
    EXPECT_EQ(medium, 4464);
    EXPECT_EQ(wide, std::numeric_limits<long long>::min());
    EXPECT_EQ(native, 5000000000L);
    EXPECT_EQ(size, SIZE_MAX);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer), 0x123456789abcULL);
    EXPECT_EQ(tiny, 2);

    int64_t i64 = 0;
    uint16_t i16 = 0;
    // %I64d and %I16u name the size by bit count; 65537 keeps its low 16 bits, which is 1.
    EXPECT_EQ(Sscanf("-12345678901 65537", "%I64d %I16u", &i64, &i16), 2);
    EXPECT_EQ(i64, -12345678901LL);
    EXPECT_EQ(i16, 1);

    // I128 is accepted and stores nothing.
    unsigned char untouched[16] = {};
    int after = 0;
    EXPECT_EQ(Sscanf("5 7", "%I128d %d", untouched, &after), 1);
    EXPECT_EQ(after, 7);
    EXPECT_EQ(untouched[0], 0);
}

TEST(ScanfTest, CountOfConsumedCharacters)
{
    int n = -1, value = 0;
    // %n stores the count but is not a conversion, so the result stays 0 after matching "abc".
    EXPECT_EQ(Sscanf("abc", "abc%n", &n), 0);
    EXPECT_EQ(n, 3);
    signed char small = -1;
    long long wide = -1;
    // %hhn stores 4 for the two spaces and 12. The format space then skips one more, and %*c
    // consumes x, so %lln stores 6. Only %d counts toward the result.
    EXPECT_EQ(Sscanf("  12 x", "%d%hhn %*c%lln", &value, &small, &wide), 1);
    EXPECT_EQ(small, 4);
    EXPECT_EQ(wide, 6);
}

TEST(ScanfTest, StringsAndSets)
{
    struct TextCase {
        const char* input;
        const char* format;
        int result;
        const char* text;
    };
    // A ] right after [ is a member, and a - first or last is a literal. The reversed range c-a
    // takes c but not a, so "cab" yields "c". Sets do not skip leading white space, so "  x"
    // fails. A narrow 0xA0 is skipped before a %s field but is kept inside one.
    const TextCase cases[] = {
        {"a]b", "%[]a]", 1, "a]"},
        {"hello world,5", "%[^,]", 1, "hello world"},
        {"abcd", "%[a-c]", 1, "abc"},
        {"cab", "%[c-a]", 1, "c"},
        {"-a-b", "%[-a]", 1, "-a-"},
        {"ab-", "%[b-]", 0, "?"},
        {"-ab", "%[a-]", 1, "-a"},
        {"x", "%[a", 0, "?"},
        {"abcdef", "%3s", 1, "abc"},
        {"  word rest", "%s", 1, "word"},
        {"a\xA0z", "%s", 1, "a\xA0z"},
        {"\xA0z", "%s", 1, "z"},
        {"", "%s", 0, "?"},
        {"xyz", "%2[xyz]", 1, "xy"},
        {"  x", "%[x]", 0, "?"},
    };
    for (const auto& c : cases) {
        // Starts as "?" so a failed match shows as unchanged text.
        char text[32] = "?";
        EXPECT_EQ(Sscanf(c.input, c.format, text), c.result) << c.input << " " << c.format;
        EXPECT_STREQ(text, c.text) << c.input << " " << c.format;
    }
    int number = 0;
    char text[16] = {};
    // %d stops at the first non-digit, leaving abc for %s with no white space between.
    EXPECT_EQ(Sscanf("12abc", "%d%s", &number, text), 2);
    EXPECT_EQ(number, 12);
    EXPECT_STREQ(text, "abc");
    // A suppressed set that matches nothing stops scanning as well.
    EXPECT_EQ(Sscanf("x5", "%*[0-9]%d", &number), 0);
}

TEST(ScanfTest, Characters)
{
    char chars[4] = {'?', '?', '?', '?'};
    // %c does not skip white space, so the space itself is stored.
    EXPECT_EQ(Sscanf(" x", "%c", chars), 1);
    EXPECT_EQ(chars[0], ' ');
    // A width larger than the input stores the two units present and writes no terminator, so the
    // other sentinels remain.
    EXPECT_EQ(Sscanf("ab", "%3c", chars), 1);
    EXPECT_EQ(std::string(chars, 4), "ab??");
    // Empty input gives 0 here, not a negative count.
    EXPECT_EQ(Sscanf("", "%c", chars), 0);
    char16_t wide[2] = {};
    EXPECT_EQ(Sscanf("\xC3\xA9", "%2lc", wide), 1); // raw bytes, not decoded
    EXPECT_EQ(wide[0], 0xC3);
    EXPECT_EQ(wide[1], 0xA9);
}

TEST(ScanfTest, FloatingPoint)
{
    struct FloatCase {
        const char* input;
        const char* format;
        int result;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Cases with L are compared after conversion to double. 0.001e309 reaches 1e306 although its
    // exponent alone is past the double range, and 1.8e308 overflows to infinity. A width cuts the
    // text before parsing: 1.23456 read with %4lf is 1.23, while infinity read with %3lf still
    // reads inf. An incomplete keyword such as infin fails, as do a lone dot, a lone exponent and
    // the h size.
    const FloatCase cases[] = {
        {"3.25", "%lf", 1, 3.25},
        {"-.5", "%lf", 1, -0.5},
        {"5.", "%lf", 1, 5.0},
        {"1e3", "%lf", 1, 1000.0},
        {"1E-2", "%lf", 1, 0.01},
        {"1e+0005", "%lf", 1, 1e5},
        {"0.3", "%lf", 1, 0.3},
        {"123456.789e-3", "%lf", 1, 123.456789},
        {"1.5e-307", "%lf", 1, 1.5e-307},
        {"1.7976931348623157e308", "%lf", 1, 1.7976931348623157e308},
        {"1.8e308", "%lf", 1, inf},
        {"0.0000001e-305", "%lf", 1, 0.0},
        {"1e400", "%lf", 1, inf},
        {"-1e400", "%lf", 1, -inf},
        {"0.001e309", "%lf", 1, 1e306},
        {"123456789012345678901234567890", "%lf", 1, 1.23456789012345678901234e29},
        // The first 24 digits lie exactly halfway between two doubles: the dropped
        // 25th digit would round up, so the tie goes to the even neighbour.
        {"604462909807314654461952.1", "%lf", 1, 604462909807314587353088.0},
        {"6044629098073146544619521e-1", "%lf", 1, 604462909807314587353088.0},
        {"0.000", "%lf", 1, 0.0},
        {"1.23456", "%4lf", 1, 1.23},
        {"infinity", "%lf", 1, inf},
        {"INF", "%Lf", 1, inf},
        {"-Inf", "%le", 1, -inf},
        {"infinity", "%3lf", 1, inf},
        {"infin", "%lf", 0, 777},
        {"nax", "%lf", 0, 777},
        {".", "%lf", 0, 777},
        {"e5", "%lf", 0, 777},
        {"", "%lf", 0, 777},
        {"1.5", "%hf", 0, 777},
    };
    for (const auto& c : cases) {
        double value = 777;
        long double extended = 777;
        // Formats with L take a long double destination and the others a double, so the variadic
        // argument matches the size the format names.
        int result = std::string(c.format).find('L') != std::string::npos
            ? Sscanf(c.input, c.format, &extended)
            : Sscanf(c.input, c.format, &value);
        if (std::string(c.format).find('L') != std::string::npos)
            value = double(extended);
        EXPECT_EQ(result, c.result) << c.input;
        EXPECT_EQ(value, c.value) << c.input;
    }
}

TEST(ScanfTest, FloatingKeywordsLeaveTheNextCharacter)
{
    double value = 0;
    int number = 0;
    // After inf the scanner reads no further, so the comma still matches the format's literal.
    EXPECT_EQ(Sscanf("inf,2", "%lf,%d", &value, &number), 2);
    EXPECT_TRUE(std::isinf(value));
    EXPECT_EQ(number, 2);
    char rest[8] = {};
    // A parenthesised suffix after nan is consumed whole, leaving q. Without the closing
    // parenthesis, as in nan(ab, nothing is stored and 0 is returned.
    EXPECT_EQ(Sscanf("nan(xyz)q", "%lf%s", &value, rest), 2);
    EXPECT_TRUE(std::isnan(value));
    EXPECT_STREQ(rest, "q");
    EXPECT_EQ(Sscanf("-NaNx", "%lf%s", &value, rest), 2);
    EXPECT_TRUE(std::isnan(value) && std::signbit(value));
    EXPECT_STREQ(rest, "x");
    EXPECT_EQ(Sscanf("nan(ab", "%lf", &value), 0);
    // An e with no exponent digits after it is consumed but ignored, so the value is 1 and %s
    // receives only x.
    EXPECT_EQ(Sscanf("1ex", "%lf%s", &value, rest), 2);
    EXPECT_EQ(value, 1.0);
    EXPECT_STREQ(rest, "x");

    float single = 0;
    // 1e300 exceeds the float range and is stored as infinity; both fields reuse the same
    // destination.
    EXPECT_EQ(Sscanf("2.5 1e300", "%f %f", &single, &single), 2);
    EXPECT_TRUE(std::isinf(single));
}

TEST(ScanfTest, Utf8IntoWideUnits)
{
    char16_t wide[16] = {};
    // %ls decodes UTF-8 into char16_t units and stops at the space, so the three-byte sequence
    // after it is never read.
    EXPECT_EQ(Sscanf("h\xC3\xA9llo \xE2\x82\xAC", "%ls", wide), 1);
    EXPECT_EQ(std::u16string(wide), u"h\u00e9llo");
    char32_t wider[8] = {};
    // %I32s writes char32_t units, so the four-byte sequence becomes one unit.
    EXPECT_EQ(Sscanf("a\xF0\x9F\x98\x80", "%I32s", wider), 1);
    EXPECT_EQ(std::u32string(wider), U"a\U0001F600");
    // The width counts characters, not bytes.
    EXPECT_EQ(Sscanf("\xC3\xA9\xC3\xA9\xC3\xA9", "%2S", wide), 1);
    EXPECT_EQ(std::u16string(wide), u"\u00e9\u00e9");
    // Undecodable UTF-8 ends scanning with -1.
    int number = 0;
    // The -1 wins even though %d already stored a value, so a decoding error hides earlier
    // conversions from the count.
    EXPECT_EQ(Sscanf("5 h\xC3(", "%d %ls", &number, wide), -1);
    EXPECT_EQ(Sscanf("\x80", "%ls", wide), -1);
    EXPECT_EQ(Sscanf("\xC0\x80", "%ls", wide), -1);
    EXPECT_EQ(Sscanf("\xE2\x82", "%ls", wide), -1);
}

TEST(ScanfTest, SixteenBitInput)
{
    int number = 0;
    char16_t word[16] = {};
    char narrow[16] = {};
    // With char16_t input, %s stores char16_t units and %S stores narrow text, encoding u00e9 back
    // into two UTF-8 bytes.
    EXPECT_EQ(Scan16(u"12 \u0416\u0443\u043a h\u00e9", u"%d %s %S", &number, word, narrow), 3);
    EXPECT_EQ(number, 12);
    EXPECT_EQ(std::u16string(word), u"\u0416\u0443\u043a");
    EXPECT_STREQ(narrow, "h\xC3\xA9");
    // Units above 255 belong to negated sets only.
    EXPECT_EQ(Scan16(u"\u0416a,b", u"%[^,]", word), 1);
    EXPECT_EQ(std::u16string(word), u"\u0416a");
    // u0416 inside a plain set is not a member, so the field ends before it.
    EXPECT_EQ(Scan16(u"a\u0416", u"%[a-z\u0416]", word), 1);
    EXPECT_EQ(std::u16string(word), u"a");
    char16_t chars[2] = {};
    // %c copies a unit above 255 unchanged.
    EXPECT_EQ(Scan16(u"\u0416", u"%c", chars), 1);
    EXPECT_EQ(chars[0], u'\u0416');
    double value = 0;
    EXPECT_EQ(Scan16(u" -2.5e1", u"%lf", &value), 1);
    EXPECT_EQ(value, -25.0);
    EXPECT_EQ(Scan16(u"\u00a0 7", u"%d", &number), 1); // 0xA0 is white space
    EXPECT_EQ(number, 7);
    EXPECT_EQ(Scan16(u"\u20037", u"%d", &number), 0); // wider spaces are not
    // A wide unit is no conversion, even when its low byte would be one.
    EXPECT_EQ(Scan16(u"7", u"%\u0164", &number), 0);
    EXPECT_EQ(Scan16(u"7", u"%\u0141", &value), 0);
}

TEST(ScanfTest, EndOfInputBetweenConversions)
{
    int a = 0, b = 777;
    // A missing second field after one conversion returns 1, the stored count, and leaves b
    // untouched.
    EXPECT_EQ(Sscanf("5", "%d%d", &a, &b), 1);
    EXPECT_EQ(Sscanf("5 ", "%d %d", &a, &b), 1);
    EXPECT_EQ(b, 777);
    int n = -1;
    EXPECT_EQ(Sscanf("5", "%d%n", &a, &n), 1);
    EXPECT_EQ(n, 1);
    // When input ends before the first conversion, the result is 0 here.
    EXPECT_EQ(Sscanf("abc", "abc%d", &a), 0);
    EXPECT_EQ(Sscanf("abc", "", &a), 0);
}

} // namespace
