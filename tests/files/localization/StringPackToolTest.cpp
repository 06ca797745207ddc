// The string-pack builder: its source syntax and the exact bytes it writes.
#include "files/localization/StringPackFixtures.h"

#include <gtest/gtest.h>

namespace {

using LocalizationTest::Bytes;
using LocalizationTest::Format;
using LocalizationTest::MakePack;
using StringPack::SourceString;

TEST(StringPackSourceTest, ParsesIdsEscapesCommentsAndUtf8)
{
    // The source has a byte-order mark, a comment, a blank line, a CRLF ending, an upper-case
    // "0X", escapes, an empty text and a four-byte UTF-8 character. The comment and the blank line
    // produce no string.
    const std::string source = "\xEF\xBB\xBF# comment\n"
                               "\n"
                               "0x5bc2b44c\tPay \xC2\xA3"
                               "50\r\n"
                               "0X1\tTwo\\nlines\\tand \\\\ slash\n"
                               "0xFFFFFFFF\t\n"
                               "0x2\t\xF0\x9F\x8E\xB2 die";
    std::vector<SourceString> strings;
    std::string error;
    ASSERT_TRUE(StringPack::ParseSource(source, strings, error)) << error;
    ASSERT_EQ(strings.size(), 4u);
    EXPECT_EQ(strings[0].id, 0x5bc2b44cu);
    EXPECT_EQ(strings[0].text, u"Pay \u00A350");
    EXPECT_EQ(strings[1].id, 1u);
    EXPECT_EQ(strings[1].text, u"Two\nlines\tand \\ slash");
    EXPECT_EQ(strings[2].id, 0xFFFFFFFFu);
    EXPECT_EQ(strings[2].text, u"");
    EXPECT_EQ(strings[3].text, u"\U0001F3B2 die"); // a surrogate pair
}

TEST(StringPackSourceTest, RefusesBadLinesWithTheirNumber)
{
    struct Case {
        const char* source;
        const char* error;
    };
    // An id is "0x" plus one to eight hex digits, followed by a tab. Line numbers count comment
    // lines. "0x01" duplicates "0x1" because ids compare by value. A trailing backslash counts as
    // an unknown escape. Truncated, overlong and surrogate UTF-8 are all refused.
    const Case cases[] = {
        {"0x1 no tab", "line 1: expected 0xID<TAB>text"},
        {"1\tdecimal", "line 1: expected 0xID<TAB>text"},
        {"0x\tno digits", "line 1: expected 0xID<TAB>text"},
        {"0x123456789\tnine digits", "line 1: expected 0xID<TAB>text"},
        {"0xG\tnot hex", "line 1: expected 0xID<TAB>text"},
        {"#\n0x1\tbad \\q", "line 2: unknown escape (use \\n, \\t or \\\\)"},
        {"0x1\tends in \\", "line 1: unknown escape (use \\n, \\t or \\\\)"},
        {"0x1\t\xC3", "line 1: malformed UTF-8"},
        {"0x1\t\xC0\xAF", "line 1: malformed UTF-8"}, // overlong
        {"0x1\t\xED\xA0\x80", "line 1: malformed UTF-8"}, // surrogate
        {"0x1\ta\n0x01\tb", "line 2: duplicate id"},
    };
    for (const Case& c : cases) {
        std::vector<SourceString> strings;
        std::string error;
        EXPECT_FALSE(StringPack::ParseSource(c.source, strings, error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

TEST(StringPackWriterTest, WritesTheExactLayoutOfEachHeaderKind)
{
    struct Case {
        const char* name;
        StringPack::PackFormat format;
        SourceString string;
        Bytes expected;
    };
    const Case cases[] = {
        // version, order, wide, hashed, N (BE), T, id, u32 offset 18, "A", 0
        {"v5 little hashed", Format(5, true, true, true), {0x11223344, u"A"},
            {5, 1, 1, 1, 0, 1, 2, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 18, 0, 0, 0, 'A', 0, 0, 0}},
        {"v5 big hashed", Format(5, false, true, true), {0x11223344, u"A"},
            {5, 0, 1, 1, 0, 1, 0, 0, 0, 2, 0x11, 0x22, 0x33, 0x44, 0, 0, 0, 18, 0, 'A', 0, 0}},
        // version, order, wide, hashed, N, id, u16 big-endian offset 12
        {"v4 little narrow hashed", Format(4, true, false, true), {0x01020304, u"A"},
            {4, 1, 0, 1, 0, 1, 4, 3, 2, 1, 0, 12, 'A', 0, 0, 0}},
        // version, order, wide, N, u32 offset 9
        {"v3 big wide", Format(3, false, true, false), {0, u"hi"},
            {3, 0, 1, 0, 1, 0, 0, 0, 9, 0, 'h', 0, 'i', 0, 0}},
        // version, order, N, u16 big-endian offset 6 even in a little-endian pack
        {"v2 little", Format(2, true, false, false), {0, u"\u00E9"},
            {2, 1, 0, 1, 0, 6, 0xE9, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakePack({c.string}, c.format), c.expected) << c.name;
    }
}

TEST(StringPackWriterTest, IndexedPacksPlaceStringsAtTheirIds)
{
    // Strings are placed by id, not by the order in which they are listed, so N is 3.
    const Bytes pack = MakePack({{2, u"c"}, {0, u"a"}}, Format(2, false, false, false));
    // Three strings: "a", "" for the gap, "c"; offsets 10, 14, 16.
    const Bytes expected = {2, 0, 0, 3, 0, 10, 0, 14, 0, 16, 0, 'a', 0, 0, 0, 0, 0, 'c', 0, 0};
    EXPECT_EQ(pack, expected);
}

TEST(StringPackWriterTest, RefusesWhatTheVariantCannotHold)
{
    struct Case {
        const char* name;
        StringPack::PackFormat format;
        std::vector<SourceString> strings;
        const char* error;
    };
    // With two 40000-unit texts in a version 4 hashed pack, the second would start at 18 + 80002
    // bytes, which is beyond what a 16-bit offset can hold.
    const std::u16string longText(40000, u'x');
    const Case cases[] = {
        {"wide before v3", Format(2, true, true, false), {},
            "wide offsets need version 3 or later"},
        {"ids before v4", Format(3, true, true, true), {}, "hashed ids need version 4 or later"},
        {"indexed id too big", Format(5, true, true, false), {{70000, u"x"}},
            "indexed pack: id 70000 is not below 65535"},
        {"u16 offsets overflow", Format(4, true, false, true), {{1, longText}, {2, longText}},
            "text too long for u16 offsets"},
    };
    for (const Case& c : cases) {
        Bytes bytes;
        std::string error;
        EXPECT_FALSE(StringPack::WritePack(c.strings, c.format, bytes, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

} // namespace
