// Values as text, integer and floating point, escapes and \u sequences.

#include "files/json/JsonTrace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using JsonTest::TestAllocator;
using Qorv::Json::JsonReader;

// Limits that GetInteger clamps to when a value is out of range.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Reads `document` up to its first simple value and leaves the reader there.
int ReadToValue(JsonReader& reader, const std::string& document)
{
    // The input is copied, so the reader does not depend on the caller's string after this call.
    reader.SetString(document.data(), uint32_t(document.size()), true);
    for (;;) {
        const int event = reader.Read();
        // Stops at the first simple value event (integer through null), or at an error or the end,
        // so the loop always ends; names fall outside this range.
        if ((event >= JsonReader::kEventInteger && event <= JsonReader::kEventNull)
            || event == JsonReader::kEventError || event == JsonReader::kEventEndDocument)
            return event;
    }
}

TEST(JsonReaderValues, TextIntegerAndDouble)
{
    struct Case {
        const char* document;
        int event;
        const char* text;
        int64_t integer;
        double number;
        // Only GetInteger is checked for ERANGE; GetDouble is not checked for it.
        bool range; // errno set to ERANGE by the integer conversion
    };
    // The integer column follows the text: overflow clamps with ERANGE, e.g. 9223372036854775808
    // gives kMax, while doubles truncate toward zero (-27.5 gives -27) and clamp without ERANGE
    // (1e22 gives kMax); true gives 1, and strings convert from their leading number, so " -7x"
    // gives -7 and "1.5e3" gives 1 but 1500.0.
    const Case cases[] = {
        {"[12]", 2, "12", 12, 12.0, false},
        {"{\"a\":-7 }", 2, "-7 ", -7, -7.0, false},
        {"[-0]", 2, "-0", 0, 0.0, false},
        {"[9223372036854775807]", 2, "9223372036854775807", kMax, 9223372036854775807.0, false},
        {"[9223372036854775808]", 2, "9223372036854775808", kMax, 9223372036854775807.0, true},
        {"[-9223372036854775809]", 2, "-9223372036854775809", kMin, -9223372036854775808.0, true},
        {"[123456789012345678901234567890]", 2, "123456789012345678901234567890", kMax,
            9223372036854775807.0, true},
        {"[2.5]", 3, "2.5", 2, 2.5, false},
        {"[-2.75e1]", 3, "-2.75e1", -27, -27.5, false},
        {"[1.]", 3, "1.", 1, 1.0, false},
        {"[1.e5]", 3, "1.e5", 100000, 1e5, false},
        {"[1E+2]", 3, "1E+2", 100, 100.0, false},
        {"[0.125e-2]", 3, "0.125e-2", 0, 0.00125, false},
        {"[1e22]", 3, "1e22", kMax, 1e22, false},
        {"[-1e19]", 3, "-1e19", kMin, -1e19, false},
        {"[1e308]", 3, "1e308", kMax, 1e308, false},
        {"[1e400]", 3, "1e400", kMax, kInf, false},
        {"[-1e400]", 3, "-1e400", kMin, -kInf, false},
        {"[1e-400]", 3, "1e-400", 0, 0.0, false},
        {"[0.0e400]", 3, "0.0e400", 0, 0.0, false},
        {"[1e99999999999999999999]", 3, "1e99999999999999999999", kMax, kInf, false},
        {"[true ]", 4, "true", 1, 1.0, false},
        {"[false]", 4, "false", 0, 0.0, false},
        {"[null]", 6, "", 0, 0.0, false},
        {"[\"42\"]", 5, "42", 42, 42.0, false},
        {"[\" -7x\"]", 5, " -7x", -7, -7.0, false},
        {"[\"1.5e3\"]", 5, "1.5e3", 1, 1500.0, false},
        {"[\"abc\"]", 5, "abc", 0, 0.0, false},
        {"[\"99999999999999999999\"]", 5, "99999999999999999999", kMax, 1e20, true},
    };
    for (const Case& c : cases) {
        TestAllocator allocator;
        JsonReader reader(&allocator);
        ASSERT_EQ(ReadToValue(reader, c.document), c.event) << c.document;
        // Cleared first, so only this GetInteger call can set ERANGE.
        errno = 0;
        EXPECT_EQ(reader.GetInteger(), c.integer) << c.document;
        EXPECT_EQ(errno == ERANGE, c.range) << c.document;
        // Called between the two GetInteger calls, so a double conversion does not change the
        // integer result.
        EXPECT_DOUBLE_EQ(reader.GetDouble(), c.number) << c.document;
        EXPECT_EQ(reader.GetInteger(), c.integer) << c.document; // cached, same again
        EXPECT_STREQ(reader.GetString(), c.text) << c.document;
    }
}

TEST(JsonReaderValues, DoublesFollowTheDecimalParser)
{
    // Compared against exact products, not against strtod.
    struct Case {
        const char* document;
        double number;
    };
    // Exact equality with values built the way a digit-by-digit parser sums them, e.g. 3.25 as 3 +
    // 2*0.1 + 5*(0.1*0.1), and -4e-308 as -4 divided by 1e308.
    const Case cases[] = {
        {"[0.1]", 0.1},
        {"[3.25]", 3.0 + 2 * 0.1 + 5 * (0.1 * 0.1)},
        {"[15e-1]", 15.0 / 10.0},
        {"[1.5e300]", (1.0 + 5 * 0.1) * 1e300},
        {"[-4e-308]", -4.0 / 1e308},
    };
    for (const Case& c : cases) {
        TestAllocator allocator;
        JsonReader reader(&allocator);
        ASSERT_EQ(ReadToValue(reader, c.document), JsonReader::kEventDouble);
        // EXPECT_EQ rather than EXPECT_DOUBLE_EQ: these must match bit for bit.
        EXPECT_EQ(reader.GetDouble(), c.number) << c.document;
    }
}

TEST(JsonReaderValues, NonValueEventsGiveEmptyAndZero)
{
    TestAllocator allocator;
    JsonReader reader(&allocator);
    const std::string document = "{\"name\":[]}";
    reader.SetString(document.data(), uint32_t(document.size()), false);
    // Start, object start, name, array start, array end, object end, end document: none of them
    // carries a simple value.
    const int expected[] = {7, 9, 11, 12, 13, 10, 8};
    for (int event : expected) {
        ASSERT_EQ(reader.Read(), event);
        if (event == JsonReader::kEventName) {
            EXPECT_STREQ(reader.GetName(), "name");
            // A name has no number value, so the conversions give 0.
            EXPECT_EQ(reader.GetInteger(), 0);
            EXPECT_EQ(reader.GetDouble(), 0.0);
            // GetString has no text for a name and resets the current text.
            EXPECT_STREQ(reader.GetString(), "");
            EXPECT_STREQ(reader.GetName(), "");
        } else {
            EXPECT_STREQ(reader.GetString(), "");
            EXPECT_EQ(reader.GetInteger(), 0);
        }
    }
}

TEST(JsonReaderValues, HeldBackEndCarriesNoValue)
{
    TestAllocator allocator;
    JsonReader reader(&allocator);
    const std::string document = "[5]";
    reader.SetString(document.data(), uint32_t(document.size()), false);
    ASSERT_EQ(reader.Read(), 7);
    ASSERT_EQ(reader.Read(), 12);
    ASSERT_EQ(reader.Read(), 2);
    EXPECT_EQ(reader.GetInteger(), 5);
    // The held-back array end comes on the call after the value.
    ASSERT_EQ(reader.Read(), 13);
    // The value 5 is no longer reported once the end event has been read.
    EXPECT_EQ(reader.GetInteger(), 0);
    EXPECT_STREQ(reader.GetString(), "");
}

TEST(JsonReaderValues, EscapesAndUnicodeSequences)
{
    struct Case {
        const char* quoted; // the string's source between its quotes
        std::string bytes;
    };
    const Case cases[] = {
        {"\\\"\\\\\\/\\b\\f\\n\\r\\t", "\"\\/\b\f\n\r\t"},
        {"a\\tb", "a\tb"},
        {"\\u0041", "A"},
        {"\\u007F", "\x7f"},
        {"\\u0080", "\xc2\x80"},
        {"\\u00e9", "\xc3\xa9"},
        {"\\u07FF", "\xdf\xbf"},
        {"\\u0800", "\xe0\xa0\x80"},
        {"\\uAbCd", "\xea\xaf\x8d"},
        {"\\uFFFF", "\xef\xbf\xbf"},
        // Surrogate halves are encoded one by one, three bytes each.
        {"\\uD83D\\uDE00", "\xed\xa0\xbd\xed\xb8\x80"},
        {"x\\u00e9y\\n\xc3\xa9", "x\xc3\xa9y\n\xc3\xa9"},
        {"\\u0000z", std::string("\0z", 2)},
    };
    for (const Case& c : cases) {
        TestAllocator allocator;
        JsonReader reader(&allocator);
        ASSERT_EQ(
            ReadToValue(reader, std::string("[\"") + c.quoted + "\"]"), JsonReader::kEventString)
            << c.quoted;
        // The text runs to the closing quote: "z" follows the NUL of \u0000.
        const char* text = reader.GetString();
        // Compares exactly the expected byte count, because an embedded NUL would cut a
        // strlen-based comparison short.
        EXPECT_EQ(std::string(text, c.bytes.size()), c.bytes) << c.quoted;
        // The text must be NUL-terminated right after its last byte.
        EXPECT_EQ(text[c.bytes.size()], '\0') << c.quoted;
    }
}

} // namespace
