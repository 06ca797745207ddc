/*
 * Reads sample.ini and small in-memory texts through IniFile to fix its lookup rules. Names match
 * without regard to case, values are trimmed, and the first section of a name wins. Bad UTF-8,
 * NULs and odd line breaks end a value but not the parse. IniTest::Take turns a whole file into a
 * Snapshot, which is compared with kSample or with a per-case list, both through a stream and
 * through a path. Later tests cover bounded buffers, 8-bit strings, hex binary values, formatted
 * scans, and when a path-backed file is closed.
 */
#include "IniTestSupport.h"
#include "files/ini/IniFile.h"
#include "files/io/IOTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Qorv::IO;
using IniTest::Entries;

// What every stored form of sample.ini reads as.
const IniTest::Snapshot kSample = {
    {u"A", {{u"y", u"2"}}},
    {u"b", {{u"x", u"1"}}},
    {u"c", {{u"Z", u"last"}}},
    {u"Main", {{u"key", u"some value"}, {u"Name", u"Caf\u00e9 \u20ac"}}},
};

TEST(IniFileRead, EveryStoredFormReadsTheSameThroughStreamAndPath)
{
    const std::string sample = IniTest::ReadFixture("sample.ini");
    for (const IniTest::Form& form : IniTest::AllForms()) {
        SCOPED_TRACE(form.mpLabel);
        const std::string bytes = IniTest::Encode(sample, form);
        auto stream = IniTest::MakeStream(bytes);
        IniFile overStream(stream.get());
        EXPECT_EQ(IniTest::Take(overStream), kSample);

        // Each form gets its own folder, so no file is left over from the form before.
        IOTest::ScratchDirectory scratch;
        IniFile overPath;
        ASSERT_TRUE(overPath.SetPath(scratch.WriteFile("sample.ini", bytes).c_str()));
        EXPECT_EQ(IniTest::Take(overPath), kSample);
        // Read after Take, this shows that opening by path ran detection and kept the result.
        EXPECT_EQ(overPath.GetEncodingValue(), form.mnEncoding);
    }
}

TEST(IniFileRead, ReadEntryLooksUpNamesWithoutRegardToCase)
{
    struct Case {
        const char16_t* section;
        const char16_t* entry;
        int length;
        const char16_t* value;
    };
    const Case cases[] = {
        {u"MAIN", u"Key", 10, u"some value"}, // spaces around '=' and at the ends dropped
        {u"main", u"NAME", 6, u"Caf\u00e9 \u20ac"}, {u"C", u"z", 4, u"last"},
        {u"main", u"comment", -1, u""}, // ';' line with '=' is no entry
        {u"main", u"no equals here", -1, u""},
        {u"main", u"orphan", -1, u""}, // lines before the first section are never read
        {u"c", u"w", -1, u""}, // "[]" ends section c
        {u"c", u"", -1, u""}, {u"", u"x", -1, u""}, {u"missing", u"x", -1, u""},
        {u"b", u"y", -1, u""}, // the next header ends the search
    };
    auto stream = IniTest::MakeStream(IniTest::ReadFixture("sample.ini"));
    IniFile ini(stream.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(IniTest::Label(std::u16string(c.section) + u"/" + c.entry));
        IniWString value;
        EXPECT_EQ(ini.ReadEntry(c.section, c.entry, value), c.length);
        EXPECT_EQ(std::u16string(value.c_str()), c.value);
    }
    // A second section of the same name is never read.
    IniWString value;
    EXPECT_EQ(ini.ReadEntry(u"main", u"key", value), 10);
    EXPECT_TRUE(ini.SectionExists(u"mAiN"));
    EXPECT_FALSE(ini.SectionExists(u"missing"));
}

TEST(IniFileRead, BoundedAndEightBitReads)
{
    auto stream = IniTest::MakeStream(IniTest::ReadFixture("sample.ini"));
    IniFile ini(stream.get());
    char16_t buffer[4] = {u'#', u'#', u'#', u'#'};
    // Four units hold "som" plus its terminator. The return is still the full length 10, so a
    // caller can see the value was cut.
    EXPECT_EQ(ini.ReadEntry(u"main", u"key", buffer, 4), 10);
    EXPECT_EQ(std::u16string(buffer), u"som");
    EXPECT_EQ(ini.ReadEntry(u"main", u"none", buffer, 4), -1);

    IniString8 value;
    // The 8-bit overload counts UTF-8 bytes: "Caf" is 3, the é is 2, the space 1 and the euro sign
    // 3, for 9 in all.
    EXPECT_EQ(ini.ReadEntry("Main", "name", value), 9);
    EXPECT_EQ(std::string(value.c_str()), "Caf\xC3\xA9 \xE2\x82\xAC");
    // A name that is not valid UTF-8 cannot match and reads as missing.
    EXPECT_EQ(ini.ReadEntry("Main", "bad\xFF", value), -1);
}

TEST(IniFileRead, EnumSectionsSortsByFoldedNameAndCountsAllWhenStopped)
{
    // Sorted by folded name, [A] comes before [b] and [c] even though it is second in the file.
    auto stream = IniTest::MakeStream("[b]\r\n[A]\r\n[c]\r\n");
    IniFile ini(stream.get());
    Entries seen;
    const auto stopAtFirst = [](const char16_t* name, const char16_t*, void* context) {
        static_cast<Entries*>(context)->emplace_back(name, u"");
        return false;
    };
    // The callback returns false, so only "A" is collected, yet the count still covers all 3
    // sections.
    EXPECT_EQ(ini.EnumSections(stopAtFirst, &seen), 3);
    EXPECT_EQ(seen, (Entries {{u"A", u""}}));
    // A missing section enumerates as 0 entries, not as the -1 that a missing file gives.
    EXPECT_EQ(ini.EnumEntries(u"missing", stopAtFirst, &seen), 0);
}

TEST(IniFileRead, LineBreakRunsAndMalformedTextAreSafe)
{
    struct Case {
        const char* label;
        std::string bytes;
        Entries entries; // of section S
    };
    // A bare CR, a bare LF and runs of either all count as line breaks, with empty lines skipped.
    // A bad byte or a NUL cuts the value at that point, and the next line is read normally. The
    // length argument keeps the NUL in the 8-bit string, and two zero bytes make one zero unit in
    // the 16-bit form. A header line with no ']' still ends section S, so y is not seen. The
    // 5000-unit value comes back whole.
    const Case cases[] = {
        {"runs of CR and LF", "\r\n\r[S]\n\n\r\ra = 1\r\r\r\nb = 2", {{u"a", u"1"}, {u"b", u"2"}}},
        {"malformed UTF-8 keeps the valid start",
            "[S]\r\nx = ab\xFF"
            "cd\r\ny = 2\r\n",
            {{u"x", u"ab"}, {u"y", u"2"}}},
        {"NUL inside a line", std::string("[S]\nx = a\0b\ny = 2\n", 18),
            {{u"x", u"a"}, {u"y", u"2"}}},
        {"NUL inside a 16-bit line",
            IniTest::Encode("[S]\nx = a", IniTest::AllForms()[2]) + std::string(2, '\0')
                + IniTest::Encode("b\ny = 2\n", IniTest::AllForms()[2]),
            {{u"x", u"a"}, {u"y", u"2"}}},
        {"tabs and spaces", "[S]\n\t x\t=\t v w \t\n", {{u"x", u"v w"}}},
        {"header with text after ']'", "[S] trailing\nx = 1\n", {{u"x", u"1"}}},
        {"no ']' ends the section", "[S]\nx = 1\n[S\ny = 2\n", {{u"x", u"1"}}},
        {"long line", "[S]\nx = " + std::string(5000, 'v') + "\n",
            {{u"x", std::u16string(5000, u'v')}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto stream = IniTest::MakeStream(c.bytes);
        IniFile ini(stream.get());
        // Every case must yield exactly one section, S, holding the listed entries in order.
        EXPECT_EQ(IniTest::Take(ini), (IniTest::Snapshot {{u"S", c.entries}}));
    }
}

TEST(IniFileRead, OddTrailingByteOfA16BitFileIsIgnored)
{
    const IniTest::Form& utf16 = IniTest::AllForms()[3];
    // The extra "Z" leaves half a 16-bit unit at the end, and the reader drops it.
    auto stream = IniTest::MakeStream(IniTest::Encode("[S]\r\nx = 1\r\n", utf16) + "Z");
    IniFile ini(stream.get());
    EXPECT_EQ(IniTest::Take(ini), (IniTest::Snapshot {{u"S", {{u"x", u"1"}}}}));
}

TEST(IniFileRead, BinaryValuesDecodeHexPairs)
{
    struct Case {
        const char16_t* entry;
        int result;
        std::string bytes; // what lands in a 2-byte buffer filled with '#'
    };
    // The result is the number of hex digits in the value, while at most the capacity's worth of
    // bytes is filled. "ABC" fills AB, and its lone last digit becomes the high nibble, giving C0.
    // "zz" is two digits that make one 0x00 byte, so only the first slot changes.
    const Case cases[] = {
        {u"lower", 4, "\x0A\xFF"},
        {u"odd", 3, "\xAB\xC0"},
        {u"long", 6, "\x01\x02"}, // at most the capacity is stored
        {u"junk", 2, std::string(1, '\0') + "#"}, // non-digits count as 0
        {u"missing", -1, "##"},
    };
    auto stream = IniTest::MakeStream("[B]\nlower = 0aff\nodd = ABC\nlong = 010203\njunk = zz\n");
    IniFile ini(stream.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(IniTest::Label(c.entry));
        char buffer[2] = {'#', '#'};
        EXPECT_EQ(ini.ReadBinary(u"b", c.entry, buffer, 2), c.result);
        EXPECT_EQ(std::string(buffer, 2), c.bytes);
    }
    char one = 0;
    // With capacity 1 only 0x0A is stored, yet the result still reports all 4 digits.
    EXPECT_EQ(ini.ReadBinary(u"b", u"lower", &one, 1), 4);
    EXPECT_EQ(one, '\x0A');
}

TEST(IniFileRead, FormattedReadsScanTheValue)
{
    auto stream = IniTest::MakeStream("[F]\nn = 42 7\nempty =\n");
    IniFile ini(stream.get());
    int a = 0;
    int b = 0;
    // The return counts converted fields, like scanf. Section "f" finds "[F]" regardless of case,
    // and 42 + 7 gives the 49 checked next.
    EXPECT_EQ(ini.ReadEntryFormatted(u"f", u"n", u"%d %d", &a, &b), 2);
    EXPECT_EQ(a + b, 49);
    EXPECT_EQ(ini.ReadEntryFormatted("f", "N", "%d", &a), 1);
    // An empty value converts nothing, and a missing entry also gives 0 rather than -1.
    EXPECT_EQ(ini.ReadEntryFormatted(u"f", u"empty", u"%d", &a), 0);
    EXPECT_EQ(ini.ReadEntryFormatted("f", "missing", "%d", &a), 0);
}

TEST(IniFileRead, WithoutKeepOpenEveryCallClosesItsOwnFile)
{
    IOTest::ScratchDirectory scratch;
    IniFile ini;
    ASSERT_TRUE(ini.SetPath(scratch.WriteFile("s.ini", "[S]\nx = 1\n").c_str()));
    IniWString value;
    EXPECT_EQ(ini.ReadEntry(u"s", u"x", value), 1);
    // The keep-open option defaults to on, so after a read by path the stream stays open with
    // nonzero access flags.
    EXPECT_NE(ini.GetStream()->GetAccessFlags(), 0);
    ini.SetOption(IniFile::kOptionKeepOpen, 0);
    // Turning the option off closes the stream at once.
    EXPECT_EQ(ini.GetStream()->GetAccessFlags(), 0);
    EXPECT_EQ(ini.GetOption(IniFile::kOptionKeepOpen), 0);
    EXPECT_EQ(ini.ReadEntry(u"s", u"x", value), 1);
    // With the option off, each later read or lookup opens the file and closes it again before
    // returning.
    EXPECT_EQ(ini.GetStream()->GetAccessFlags(), 0);
    EXPECT_TRUE(ini.SectionExists(u"S"));
    EXPECT_EQ(ini.GetStream()->GetAccessFlags(), 0);
}

TEST(IniFileRead, MissingFileFailsEveryRead)
{
    IOTest::ScratchDirectory scratch;
    IniFile ini;
    ASSERT_TRUE(ini.SetPath((scratch.Path() / "none.ini").c_str()));
    IniWString value;
    EXPECT_EQ(ini.ReadEntry(u"s", u"x", value), -1);
    EXPECT_EQ(ini.EnumSections(nullptr, nullptr), -1);
    EXPECT_EQ(ini.EnumEntries(u"s", nullptr, nullptr), -1);
    EXPECT_FALSE(ini.SectionExists(u"s"));
    // Failed reads of a missing path must not create the file.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "none.ini"));
}

} // namespace
