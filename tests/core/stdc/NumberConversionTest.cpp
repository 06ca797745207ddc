/*
 * Checks the number conversions: the StrtoI32 and StrtoU32 parsers, with their clamped value,
 * errno and end pointer; I32toa into char and char16_t buffers; the EcvtBuf and FcvtBuf digit
 * strings, with decimal point position and sign; and FtoaEnglish text in a bounded char16_t
 * buffer. Each table row gives the input together with every expected output, so one loop per
 * function covers all cases.
 */
#include "core/stdc/FloatDigits.h"
#include "core/stdc/FtoaEnglish.h"
#include "core/stdc/IntegerConversion.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

using namespace Qorv::StdC;

namespace {

struct ParseCase {
    const char* text;
    int base;
    long long value;
    bool range; // ERANGE expected
    // 0 means nothing was parsed and the end pointer is the text itself.
    int end; // offset of the end pointer
};

TEST(IntegerConversionTest, StrtoI32)
{
    // Several rows check edge cases. "0x" with no hex digit after it parses only the 0 and ends at
    // offset 1. On overflow the value clamps with ERANGE, but the end pointer still passes every
    // digit. Bases 1, 37 and -1 parse nothing. The leading 0xA0 byte and tab are skipped as space
    // before the 5.
    const ParseCase cases[] = {
        {"  -0x1A", 0, -26, false, 7},
        {"3000000000", 10, INT_MAX, true, 10},
        {"-2147483648", 10, INT_MIN, false, 11},
        {"-2147483649", 10, INT_MIN, true, 11},
        {"99999999999999999999999x", 10, INT_MAX, true, 23},
        {"-99999999999999999999999", 10, INT_MIN, true, 24},
        {"077", 0, 63, false, 3},
        {"0x", 16, 0, false, 1},
        {"0xg", 0, 0, false, 1},
        {"Zz", 36, 35 * 36 + 35, false, 2},
        {"12", 1, 0, false, 0},
        {"12", 37, 0, false, 0},
        {"12", -1, 0, false, 0},
        {"abc", 10, 0, false, 0},
        {"  +", 10, 0, false, 0},
        {"\xA0\t5z", 10, 5, false, 3},
        {"101", 2, 5, false, 3},
    };
    for (const auto& c : cases) {
        // Cleared first, so an ERANGE left over from an earlier row cannot satisfy the check.
        errno = 0;
        char* end = nullptr;
        EXPECT_EQ(StrtoI32(c.text, &end, c.base), c.value) << c.text;
        EXPECT_EQ(errno == ERANGE, c.range) << c.text;
        EXPECT_EQ(end - c.text, c.end) << c.text;
    }
}

TEST(IntegerConversionTest, StrtoU32)
{
    // Unlike the value, a minus sign on a nonzero number makes it out of range and clamps it to
    // 0xFFFFFFFF, while "-0" is plain 0.
    const ParseCase cases[] = {
        {"-1", 10, 0xFFFFFFFF, true, 2},
        {"-0", 10, 0, false, 2},
        {"4294967295", 10, 0xFFFFFFFF, false, 10},
        {"4294967296", 10, 0xFFFFFFFF, true, 10},
        {"99999999999999999999999", 10, 0xFFFFFFFF, true, 23},
        {"-99999999999999999999999", 10, 0xFFFFFFFF, true, 24},
        {"0XfF", 0, 255, false, 4},
        {"", 10, 0, false, 0},
    };
    for (const auto& c : cases) {
        errno = 0;
        char* end = nullptr;
        EXPECT_EQ(StrtoU32(c.text, &end, c.base), c.value) << c.text;
        EXPECT_EQ(errno == ERANGE, c.range) << c.text;
        EXPECT_EQ(end - c.text, c.end) << c.text;
    }
    // A null end pointer is accepted.
    EXPECT_EQ(StrtoU32("12", nullptr, 10), 12u);
}

TEST(IntegerConversionTest, I32toa)
{
    struct Case {
        int value;
        int base;
        const char* expected;
    };
    // Outside base 10 a negative value prints its 32-bit two's complement bits: -255 is ffffff01
    // in hex, and -1 is thirty-two ones in base 2.
    const Case cases[] = {
        {-255, 16, "ffffff01"},
        {INT_MIN, 10, "-2147483648"},
        {INT_MAX, 10, "2147483647"},
        {0, 10, "0"},
        {-7, 10, "-7"},
        {99, 10, "99"},
        {100, 10, "100"},
        {1234567890, 10, "1234567890"},
        {5, 2, "101"},
        {35, 36, "z"},
        {-1, 2, "11111111111111111111111111111111"},
    };
    for (const auto& c : cases) {
        char buffer[40];
        EXPECT_STREQ(I32toa(c.value, buffer, c.base), c.expected);
        char16_t wide[40];
        std::string narrow;
        // The char16_t overload must give the same digits, which are narrowed one unit at a time
        // for the comparison.
        for (const char16_t* at = I32toa(c.value, wide, c.base); *at; ++at)
            narrow += char(*at);
        EXPECT_EQ(narrow, c.expected);
    }
}

// The result points into the local buffer, so it is copied into the returned string before the
// buffer goes away.
std::string Digits(char* (*convert)(double, int, int*, int*, char*), double value, int count,
    int& point, int& sign)
{
    char buffer[400];
    return convert(value, count, &point, &sign, buffer);
}

TEST(FloatDigitsTest, EcvtAndFcvt)
{
    struct Case {
        bool fixed;
        double value;
        int count;
        const char* digits;
        int point;
        int sign;
    };
    // In fixed rows, the count is the number of digits after the point, and the point is where the
    // decimal point falls in the digit string: 123.456 with 2 gives "12346" and 3, that is 123.46.
    // A value that rounds to nothing gives "" and 0, and a tiny negative gives sign 0. In exponent
    // rows, the count is the number of significant digits, and 99.96 rounds up to "100" with the
    // point moving to 3. Digits beyond the double's precision come out as zeros.
    const Case cases[] = {
        {true, 123.456, 2, "12346", 3, 0},
        {true, 0.001234, 5, "00123", 0, 0},
        {true, 9.999, 2, "1000", 2, 0},
        {true, 0.5, 0, "1", 1, 0},
        {true, 0.4, 0, "", 0, 0},
        {true, -0.001, 2, "00", 0, 0},
        {true, -1.5, 1, "15", 1, 1},
        {true, 0.1, 20, "10000000000000000000", 0, 0},
        {false, 0.001234, 3, "123", -2, 0},
        {false, 99.96, 3, "100", 3, 0},
        {false, 0.0, 3, "000", 1, 0},
        {false, -0.0, 2, "00", 1, 0},
        {false, -12345.0, 3, "123", 5, 1},
        {false, 1e300, 2, "10", 301, 0},
        {false, 5e-324, 3, "494", -323, 0},
        {false, std::numeric_limits<double>::infinity(), 3, "INF", 0, 0},
        {false, std::numeric_limits<double>::quiet_NaN(), 3, "NAN", 0, 0},
    };
    for (const auto& c : cases) {
        int point = -99, sign = -99;
        std::string digits = Digits(c.fixed ? FcvtBuf : EcvtBuf, c.value, c.count, point, sign);
        EXPECT_EQ(digits, c.digits) << c.value;
        EXPECT_EQ(point, c.point) << c.value;
        EXPECT_EQ(sign, c.sign) << c.value;
    }
}

TEST(FtoaEnglishTest, Texts)
{
    struct Case {
        double value;
        int capacity;
        int precision;
        bool exponent;
        const char* text;
        bool fits;
    };
    // The capacity includes the terminator. When the text does not fit, the function returns null
    // but leaves a cut prefix: 1.2345 in 5 units keeps "1.23", and 1.2005 keeps "1.2". In exponent
    // form the mantissa is cut when the exponent cannot follow it. Trailing fraction zeros are
    // dropped, and 123 needs no exponent while 1234 takes one.
    const Case cases[] = {
        {0.5, 20, 3, false, "0.5", true},
        {-0.0001, 20, 2, false, "0", true},
        {123.456, 20, 8, false, "123.456", true},
        {12.0, 20, 8, false, "12", true},
        {-3.25, 20, 8, false, "-3.25", true},
        {1e-5, 20, 8, false, "0.00001", true},
        {0.999, 20, 2, false, "1", true},
        {1.5e20, 20, 3, true, "1.5e+20", true},
        {2e-5, 20, 3, true, "2e-5", true},
        {123.0, 20, 3, true, "123", true},
        {1234.0, 20, 3, true, "1.234e+3", true},
        {0.0, 20, 3, true, "0", true},
        {1234.5, 4, 2, false, "123", false},
        {1.2005, 5, 4, false, "1.2", false},
        {1.2345, 5, 4, false, "1.23", false},
        {1.5e20, 6, 3, true, "1", false},
        {1.5e20, 3, 3, true, "", false},
        {5e-324, 20, 3, true, "4.941e-324", true},
        {std::numeric_limits<double>::quiet_NaN(), 20, 3, true, "NAN", true},
        {-std::numeric_limits<double>::infinity(), 20, 3, false, "-INF", true},
        {0.1, 20, 30, false, "0.1", true},
    };
    for (const auto& c : cases) {
        char16_t buffer[32];
        char16_t* result = FtoaEnglish(c.value, buffer, c.capacity, c.precision, c.exponent);
        EXPECT_EQ(result != nullptr, c.fits) << c.value;
        std::string text;
        for (const char16_t* at = buffer; *at; ++at)
            text += char(*at);
        EXPECT_EQ(text, c.text) << c.value;
    }
    char16_t buffer[4];
    // A capacity of 0 cannot even hold the terminator.
    EXPECT_EQ(FtoaEnglish(1.0, buffer, 0, 2, false), nullptr);
}

} // namespace
