/*
 * Checks the formatting functions Snprintf, Sprintf, Printf and Vcprintf for char and char16_t
 * output. The integer tests cover flags and size modifiers up to 128 bits. The float tests cover
 * the %g and %a forms, which differ from C's, and decimal half-up rounding. String conversions
 * turn UTF-8, UTF-16 and UTF-32 arguments into the output encoding, and invalid directives are
 * copied literally. Bounded buffers cut only at whole UTF-8 sequences and return the full length.
 * A writer callback receives a begin call, the pieces and an end call. The Format helpers also
 * check that the returned count equals the text actually written.
 */
#include "core/stdc/Printf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace Qorv::StdC;

namespace {

// Formats into a large buffer and checks that the result counts the text.
template <class... Args> std::string Format(const char* format, Args... args)
{
    // Large enough that no case is cut, so the returned count must equal the string length.
    char buffer[8192];
    int count = Snprintf(buffer, sizeof buffer, format, args...);
    EXPECT_EQ(count, int(std::strlen(buffer))) << format;
    return buffer;
}

template <class... Args> std::u16string Format16(const char16_t* format, Args... args)
{
    // The capacity is counted in char16_t units, not bytes.
    char16_t buffer[2048];
    int count = Snprintf(buffer, 2048, format, args...);
    std::u16string text(buffer);
    EXPECT_EQ(count, int(text.size()));
    return text;
}

template <class T> struct Case {
    const char* format;
    T value;
    const char* expected;
};

// Each case passes one argument, so a mismatch names the format that failed.
template <class T> void RunCases(const std::vector<Case<T>>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.format, c.value), c.expected) << c.format;
}

TEST(PrintfTest, IntConversions)
{
    // Some rows need care. "%.0d" prints nothing for 0. The ' flag groups decimals by thousands
    // but leaves hex alone. Zero padding counts the comma, so "%'08d" gives "0001,234". A
    // precision disables the 0 flag. The hh, I8 and I16 modifiers truncate first: 0x180 keeps its
    // low byte 0x80, which is -128 as signed.
    RunCases<int>({
        {"%d", 0, "0"},
        {"%i", -5, "-5"},
        {"%.0d", 0, ""},
        {"%.0d", -5, "-5"},
        {"%'d", 1234567, "1,234,567"},
        {"%'d", -1234, "-1,234"},
        {"%'d", 123, "123"},
        {"%05d", -42, "-0042"},
        {"%05d", 42, "00042"},
        {"%-05d", 42, "42   "},
        {"%+d", 5, "+5"},
        {"% d", 5, " 5"},
        {"%+ d", 5, "+5"},
        {"% +d", 5, "+5"},
        {"%5d", 42, "   42"},
        {"%.3d", 7, "007"},
        {"%08.3d", 7, "     007"},
        {"%+.3d", -7, "-007"},
        {"%x", 255, "ff"},
        {"%X", 255, "FF"},
        {"%#x", 255, "0xff"},
        {"%#X", 255, "0XFF"},
        {"%#010x", 255, "0x000000ff"},
        {"%05x", 255, "000ff"},
        {"%o", 8, "10"},
        {"%#o", 8, "010"},
        {"%#o", 0, "0"},
        {"%#.0o", 0, "0"},
        {"%b", 0, "0"},
        {"%#b", 5, "0b101"},
        {"%u", -1, "4294967295"},
        {"%hhd", 255, "-1"},
        {"%hhu", 256, "0"},
        {"%hd", 65535, "-1"},
        {"%I8d", 0x180, "-128"},
        {"%I16u", 0x12345, "9029"},
        {"%I32d", -3, "-3"},
        {"%Ld", 12, "12"},
        {"%'u", 1000, "1,000"},
        {"%'x", 0x12345, "12345"},
        {"%'08d", 1234, "0001,234"},
    });
}

TEST(PrintfTest, SixtyFourBitConversions)
{
    RunCases<long long>({
        {"%lld", LLONG_MIN, "-9223372036854775808"},
        {"%I64d", -1, "-1"},
        {"%qd", 123456789012345LL, "123456789012345"},
        {"%jd", LLONG_MAX, "9223372036854775807"},
        {"%llx", 0x123456789abcLL, "123456789abc"},
        {"%'lld", 1234567890123LL, "1,234,567,890,123"},
    });
    // Native long, size_t and ptrdiff_t are 64 bits wide here.
    RunCases<unsigned long long>({{"%llu", ULLONG_MAX, "18446744073709551615"}});
    // Native long, size_t and ptrdiff_t are 64 bits wide here.
    RunCases<long>({{"%ld", LONG_MAX, "9223372036854775807"}, {"%lx", -1L, "ffffffffffffffff"}});
    RunCases<size_t>({{"%zu", SIZE_MAX, "18446744073709551615"}});
    RunCases<ptrdiff_t>({{"%td", ptrdiff_t(-5000000000LL), "-5000000000"}});
}

TEST(PrintfTest, I128TakesSixteenBytes)
{
    unsigned __int128 big = static_cast<unsigned __int128>(1) << 100;
    // %I128 consumes a 16-byte argument, so the following %d still reads 7; 2^100 prints in full.
    EXPECT_EQ(Format("%I128u %d", big, 7), "1267650600228229401496703205376 7");
    EXPECT_EQ(Format("%I128d|%d", static_cast<__int128>(-5), 9), "-5|9");
}

TEST(PrintfTest, FloatConversions)
{
    double inf = std::numeric_limits<double>::infinity();
    double nan = std::numeric_limits<double>::quiet_NaN();
    // Infinity and NaN take the 0 flag and a sign only when negative. Negative values that round
    // to zero print no minus unless + is given. The %g rows show exponent form at 1e6 and 1e-5,
    // but fixed form for 100000 and 0.0001234.
    RunCases<double>({
        {"%e", 0.0, "0.000000e+00"},
        {"%5f", inf, "  inf"},
        {"%f", -inf, "-inf"},
        {"%+f", inf, "inf"},
        {"%F", nan, "NAN"},
        {"%e", -nan, "-nan"},
        {"%05f", inf, "00inf"},
        {"%-6f|", inf, "inf   |"},
        {"%f", -0.0, "0.000000"},
        {"%.2f", -0.001, "0.00"},
        {"%+.2f", -0.001, "+0.00"},
        {"%.0e", 12345.0, "1e+04"},
        {"%#.0e", 12345.0, "1.e+04"},
        {"%e", 1e100, "1.000000e+100"},
        {"%E", 1.5e-7, "1.500000E-07"},
        {"%'.2f", 1234567.891, "1,234,567.89"},
        {"%'.0f", 999.0, "999"},
        {"%#.0f", 3.0, "3."},
        {"%010.2f", -3.14159, "-000003.14"},
        {"% .1f", 2.0, " 2.0"},
        // Ties round half up on the decimal digits.
        {"%.2f", 0.125, "0.13"},
        {"%.0f", 2.5, "3"},
        // %g prints its precision as fraction digits in fixed form.
        {"%g", 123.4567891, "123.456789"},
        {"%g", 0.0001234, "0.000123"},
        {"%g", 100000.0, "100000"},
        {"%g", 1e6, "1e+06"},
        {"%g", 1e-5, "1e-05"},
        {"%G", 1.5e-10, "1.5E-10"},
        {"%.0g", 3.14, "3.1"},
        {"%#g", 1.5, "1.500000"},
        {"%g", 9.9999999, "10"},
        {"%'g", 123456.0, "123,456"},
        // %a prints as %G.
        {"%a", 1e20, "1E+20"},
        {"%a", 0.5, "0.5"},
        {"%A", nan, "NAN"},
        {"%.0a", 2.0, "2"},
    });
    EXPECT_EQ(Format("%Lf", 2.5L), "2.500000");
    // 1234.5 in three fraction digits is the tie 1.2345, which rounds up to 1.235.
    EXPECT_EQ(Format("%.3Le|%d", 1234.5L, 7), "1.235e+03|7"); // the tie rounds up
}

// Where the digits are exact in double arithmetic and no tie is rounded, the
// text matches the C library's.
TEST(PrintfTest, FloatsMatchCLibrary)
{
    const char* formats[] = {"%f", "%.2f", "%.0f", "%e", "%.3e", "%10.4f", "%-12.2e|", "%+f", "% f",
        "%010.3f", "%#.0f", "%E", "%F", "%.10f", "%.1f", "%.9e", "%12.3E"};
    const double values[] = {0.0, 1.0, -1.0, 0.1, 0.2, 0.3, 3.14159265358979, -2.71828, 123.456,
        1e10, 1e-5, 0.000123, 99.995, 9.9999999, 1e15, 1e20, 1e22, 1e-300, 5e-324, 2.675, 1.005,
        65536.0, 4294967296.0, 0.999999, 1234567.891, -7.26, 6.02214076e15};
    for (const char* format : formats) {
        for (double value : values) {
            char expected[512];
            // The host C library's snprintf supplies the expected text for each format and value
            // pair.
            std::snprintf(expected, sizeof expected, format, value);
            EXPECT_EQ(Format(format, value), expected) << format << " " << value;
        }
    }
    // %g agrees with C when both take the exponent form, and for exponent -1
    // where P fraction digits are also P significant digits.
    const double gValues[] = {0.5, 0.123456789, -0.25, 1e-5, 1e6, 1e300, -2.5e-7, 123456789.0};
    for (const char* format : {"%g", "%.3g", "%G", "%#g", "%12.4g"}) {
        for (double value : gValues) {
            char expected[512];
            std::snprintf(expected, sizeof expected, format, value);
            EXPECT_EQ(Format(format, value), expected) << format << " " << value;
        }
    }
}

TEST(PrintfTest, CharactersAndStrings)
{
    // A null string prints "(null)", and the precision cuts it too. The 0 flag pads strings with
    // spaces.
    RunCases<const char*>({
        {"%s", "abc", "abc"},
        {"%5s", nullptr, "(null)"},
        {"%.3s", nullptr, "(nu"},
        {"%.2s", "abcdef", "ab"},
        {"%-5s|", "ab", "ab   |"},
        {"%5s", "ab", "   ab"},
        {"%05s", "ab", "   ab"},
        {"%s", "", ""},
        {"%hs", "h\xC3\xA9", "h\xC3\xA9"},
    });
    // Wide strings are converted to UTF-8, and a lone surrogate is encoded as three bytes rather
    // than dropped. Width and precision count output bytes: "%4ls" of é adds two spaces to its two
    // bytes.
    RunCases<const char16_t*>({
        {"%ls", u"h\u00e9\u20ac", "h\xC3\xA9\xE2\x82\xAC"},
        {"%S", u"ab", "ab"},
        {"%I16s", u"\xD800", "\xED\xA0\x80"},
        {"%.1ls", u"xyz", "x"},
        {"%4ls", u"\u00e9", "  \xC3\xA9"},
        {"%ls", nullptr, "(null)"},
    });
    RunCases<const char32_t*>({{"%I32s", U"a\U0001F600", "a\xF0\x9F\x98\x80"}});
    // In narrow output, %c and %lc keep only the low byte of the int: 0x141 gives 0x41 and 0x1E9
    // gives 0xE9.
    RunCases<int>({
        {"%c", 'A', "A"},
        {"%5c", 'x', "    x"},
        {"%-3c|", 'x', "x  |"},
        {"%05c", 'x', "    x"},
        {"%lc", 0x141, "\x41"},
        {"%c", 0x1E9, "\xE9"},
    });
}

TEST(PrintfTest, ForeignStringLongerThanTheBufferIsWrittenLiterally)
{
    // 1031 units convert, even to 3093 bytes, but 1032 do not unless a precision limits how many
    // are read, so the limit is on source units rather than output bytes.
    std::u16string longText(1032, u'a');
    EXPECT_EQ(Format("<%ls>", longText.c_str()), "<%ls>");
    EXPECT_EQ(Format("%.4ls", longText.c_str()), "aaaa");
    std::u16string wide(1031, u'\u20ac'); // 3093 UTF-8 bytes
    EXPECT_EQ(Format("%ls", wide.c_str()).size(), 3093u);
}

TEST(PrintfTest, InvalidDirectivesAreWrittenAsTheyStand)
{
    // Widths and precisions of 2000 are rejected while 1024 is accepted. A size modifier that does
    // not suit its conversion makes the whole directive literal, as does an unfinished directive
    // at the end.
    RunCases<int>({
        {"%Z", 1, "%Z"},
        {"%2000d", 1, "%2000d"},
        {"%.2000d", 1, "%.2000d"},
        {"%I7d", 1, "%I7d"},
        {"%I%d", 4, "%I%d"},
        {"%hhs", 1, "%hhs"},
        {"%Lc", 65, "%Lc"},
        {"%qc", 65, "%qc"},
        {"a%5", 1, "a%5"},
        {"%1024d|", 1, std::string(1023, ' ').append("1|").c_str()},
    });
    // A %% directive still takes a width and the - and 0 flags.
    EXPECT_EQ(Format("%%|%5%|%-5%|%05%"), "%|    %|%    |0000%");
    // An invalid directive does not take an argument of its own.
    EXPECT_EQ(Format("%y%d", 3), "%y3");
}

TEST(PrintfTest, StarWidthAndPrecision)
{
    EXPECT_EQ(Format("%*d|", 5, 42), "   42|");
    // A negative star width left-aligns like the - flag.
    EXPECT_EQ(Format("%*d|", -5, 42), "42   |");
    EXPECT_EQ(Format("%.*f", 2, 3.14159), "3.14");
    EXPECT_EQ(Format("%.*d|", -3, 0), "|"); // a negative precision counts as 0
    // A star width of 2000 is rejected just like a written one.
    EXPECT_EQ(Format("%*d", 2000, 1), "%*d");
    EXPECT_EQ(Format("%.*s", 3, "abcdef"), "abc");
}

TEST(PrintfTest, PointerPrintsAllSixtyFourBits)
{
    void* pointer = reinterpret_cast<void*>(uintptr_t(0x123456789abcULL));
    EXPECT_EQ(Format("%p", pointer), "123456789abc");
    // The 0x prefix appears only with the # flag, and a null pointer prints "0".
    EXPECT_EQ(Format("%#p", pointer), "0x123456789abc");
    EXPECT_EQ(Format("%16p|", pointer), "    123456789abc|");
    EXPECT_EQ(Format("%p", static_cast<void*>(nullptr)), "0");
}

TEST(PrintfTest, CountStoredByN)
{
    int n = -1;
    signed char small = -1;
    short medium = -1;
    long long wide = -1;
    long native = -1;
    // Each %n stores the count written so far at the size its modifier names: 2 after "ab", 4
    // after "cd", and 9 after the padded "    1".
    EXPECT_EQ(
        Format("ab%ncd%hhn%5d%hn%lln%ln", &n, &small, 1, &medium, &wide, &native), "abcd    1");
    EXPECT_EQ(n, 2);
    EXPECT_EQ(small, 4);
    EXPECT_EQ(medium, 9);
    EXPECT_EQ(wide, 9);
    EXPECT_EQ(native, 9);
}

TEST(PrintfTest, BoundedBuffer)
{
    // With no buffer and capacity 0, only the length is computed.
    EXPECT_EQ(Snprintf(nullptr, 0, "%d", 12345), 5);
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    // The returned count is the full length even when cut. The capacity includes the terminator,
    // and bytes past it stay untouched.
    EXPECT_EQ(Snprintf(buffer, 4, "abcdef"), 6);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], 'x');
    EXPECT_EQ(Snprintf(buffer, 1, "abc"), 3);
    EXPECT_STREQ(buffer, "");
    // The buffer already holds "" from the call before, so this check cannot tell whether capacity
    // 0 wrote anything.
    EXPECT_EQ(Snprintf(buffer, 0, "abc"), 3);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(Snprintf(buffer, 4, "%s", "abc"), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(Snprintf(buffer, 8, "%s", ""), 0);
    EXPECT_STREQ(buffer, "");
}

// A piece that does not fit is cut at whole UTF-8 sequences (a four-byte
// sequence ends the copy) and nothing after it is kept.
TEST(PrintfTest, BoundedBufferKeepsWholeUtf8Sequences)
{
    struct BoundedCase {
        size_t capacity;
        const char* argument;
        const char* expected;
    };
    // There is room for capacity - 1 bytes. With capacity 4, "a" and one é fill the 3 bytes; with
    // capacity 3 only half of an é would fit, so it is dropped. With capacity 5 and "b😀", the
    // four-byte sequence does not fit after "ab", so the copy stops there.
    const BoundedCase cases[] = {
        {4, "\xC3\xA9\xC3\xA9", "a\xC3\xA9"},
        {3, "\xC3\xA9\xC3\xA9", "a"},
        {2, "\xC3\xA9", "a"},
        {5, "\xE2\x82\xAC\xE2\x82\xAC", "a\xE2\x82\xAC"},
        {4, "\xE2\x82\xAC", "a"},
        {10, "\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80"},
        {5, "b\xF0\x9F\x98\x80", "ab"},
    };
    for (const auto& c : cases) {
        char buffer[16];
        int count = Snprintf(buffer, c.capacity, "a%s", c.argument);
        EXPECT_EQ(count, int(1 + std::strlen(c.argument)));
        EXPECT_STREQ(buffer, c.expected) << c.capacity << " " << c.argument;
    }
    char buffer[16];
    // There is room for 5 bytes. "ab" and the first é use 4, and the second é would need 6, so the
    // copy stops; "c" would fit, but nothing after the cut is kept.
    EXPECT_EQ(Snprintf(buffer, 6, "%s%s%s", "ab", "\xC3\xA9\xC3\xA9", "c"), 7);
    EXPECT_STREQ(buffer, "ab\xC3\xA9");
}

TEST(PrintfTest, SixteenBitFormats)
{
    // In a char16_t format, %s takes a char16_t string, while %hs and %S take narrow strings that
    // are converted from UTF-8.
    EXPECT_EQ(Format16(u"%d|%s|%hs|%S", -12, u"\u0416\u0443\u043a", "h\xC3\xA9", "x"),
        u"-12|\u0416\u0443\u043a|h\u00e9|x");
    // %c keeps the low byte and %lc the whole unit, while %I32c keeps only the low 16 bits, so
    // 0x1F600 becomes U+F600 rather than a surrogate pair.
    EXPECT_EQ(Format16(u"%c%lc%C%I32c", 0x1E9, 0x1E9, 'a', 0x1F600), u"\u00e9\u01e9a\uf600");
    EXPECT_EQ(Format16(u"%I32s", U"a\U0001F600"), u"a\uf600");
    EXPECT_EQ(Format16(u"%ls", static_cast<const char16_t*>(nullptr)), u"(null)");
    EXPECT_EQ(Format16(u"%5.1f|%'d|%#x", 2.25, 1234, 255), u"  2.3|1,234|0xff");
    EXPECT_EQ(Format16(u"%hs", "ok\xC3("), u"ok"); // bad UTF-8 ends the text
    EXPECT_EQ(Format16(u"%Z%5%"), u"%Z    %");
    // A wide unit is no conversion, even when its low byte would be one.
    EXPECT_EQ(Format16(u"%\u0164|%\u0173", 1), u"%\u0164|%\u0173");

    char16_t buffer[8];
    // Here too the capacity counts units and includes the terminator, while the return value is
    // the full length.
    EXPECT_EQ(Snprintf(buffer, 4, u"abcdef"), 6);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(Snprintf(static_cast<char16_t*>(nullptr), 0, u"%d", 12345), 5);
}

TEST(PrintfTest, SprintfAndPrintf)
{
    char buffer[32];
    EXPECT_EQ(Sprintf(buffer, "x%dy%s", 5, "z"), 4);
    EXPECT_STREQ(buffer, "x5yz");

    // Printf writes to standard output and returns the same count that Sprintf would.
    testing::internal::CaptureStdout();
    int count = Printf("%d-%s|%3c", 5, "ab", 'q');
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "5-ab|  q");
    EXPECT_EQ(count, 8);
}

// Records every writer call: the state and the piece.
struct Recorder {
    std::vector<std::pair<int, std::string>> calls;
    int failAt = -1; // index of the call that returns -1

    // Returns count as if written, or -1 for the call chosen by failAt. Data may be null, so the
    // recorded piece is then empty.
    static int Write(const char* data, unsigned long count, void* context, WriteFunctionState state)
    {
        auto& self = *static_cast<Recorder*>(context);
        self.calls.emplace_back(int(state), data ? std::string(data, count) : std::string());
        return int(self.calls.size()) - 1 == self.failAt ? -1 : int(count);
    }
};

// Collects the variable arguments into a va_list for Vcprintf.
int Record(Recorder& recorder, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int count = Vcprintf(Recorder::Write, &recorder, format, args);
    va_end(args);
    return count;
}

TEST(PrintfTest, WriterReceivesPiecesBetweenBeginAndEnd)
{
    Recorder recorder;
    EXPECT_EQ(Record(recorder, "ab%3dc", 7), 6);
    std::vector<std::pair<int, std::string>> expected
        = {{0, ""}, {1, "ab"}, {1, " "}, {1, " "}, {1, "7"}, {1, "c"}, {2, ""}};
    EXPECT_EQ(recorder.calls, expected);

    Recorder empty;
    EXPECT_EQ(Record(empty, ""), 0);
    // An empty format still produces the begin and end calls.
    expected = {{0, ""}, {2, ""}};
    EXPECT_EQ(empty.calls, expected);
}

TEST(PrintfTest, WriterFailureStopsFormatting)
{
    Recorder recorder;
    recorder.failAt = 2;
    EXPECT_EQ(Record(recorder, "ab%dcd%d", 1, 2), -1);
    // The writer fails on "1", the third call. After that nothing more is formatted, but one end
    // call still follows, which makes four calls and a result of -1.
    ASSERT_EQ(recorder.calls.size(), 4u);
    EXPECT_EQ(recorder.calls.back().first, 2);

    Recorder atBegin;
    atBegin.failAt = 0;
    EXPECT_EQ(Record(atBegin, "abc"), -1);
    // A failure on the begin call skips all text, and only the end call follows.
    EXPECT_EQ(atBegin.calls.size(), 2u);
}

int Record16(std::u16string& out, const char16_t* format, ...)
{
    // The lambda captures nothing, so it converts to the plain function pointer that Vcprintf
    // takes. It ignores the begin and end calls and keeps only the pieces.
    auto writer
        = [](const char16_t* data, unsigned long count, void* context, WriteFunctionState state) {
              if (state == kWriteFunctionStateIntermediate)
                  static_cast<std::u16string*>(context)->append(data, count);
              return int(count);
          };
    va_list args;
    va_start(args, format);
    int count = Vcprintf(writer, &out, format, args);
    va_end(args);
    return count;
}

TEST(PrintfTest, SixteenBitWriter)
{
    std::u16string out;
    // %s takes a char16_t string here, and %04d zero-pads to 0042, giving six units.
    EXPECT_EQ(Record16(out, u"%s=%04d", u"k", 42), 6);
    EXPECT_EQ(out, u"k=0042");
}

} // namespace
