/*
 * Covers the narrow and char16_t forms of the C-style string helpers: their copy, compare, search,
 * case and token rules. It also covers the character class and UTF-8 lead-byte tables from
 * CharTables. Each check pins one boundary, such as capacity 0, padding, the signedness of units
 * or which characters fold.
 */
#include "core/stdc/StringFunctions.h"
#include "core/stdc/CharTables.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qorv::StdC;

namespace {

TEST(StringFunctionsTest, BoundedCopies)
{
    char buffer[8] = "xxxxxxx";
    // Strlcpy returns the full source length, 6, and writes at most capacity - 1 units plus a
    // terminator. With capacity 0 it writes nothing, so abc survives.
    EXPECT_EQ(Strlcpy(buffer, "abcdef", 4), 6u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(Strlcpy(buffer, "ab", 0), 2u);
    EXPECT_STREQ(buffer, "abc");
    char16_t wide[4];
    EXPECT_EQ(Strlcpy(wide, u"abcdef", 4), 6u);
    EXPECT_EQ(std::u16string(wide), u"abc");

    char padded[6] = "zzzzz";
    // Strncpy pads the rest of the count with zeros. When the source is longer, as below, it
    // writes exactly the count and no terminator, leaving the fourth z.
    Strncpy(padded, "ab", 5);
    EXPECT_EQ(std::string(padded, 5), std::string("ab\0\0\0", 5));
    char16_t padded16[4] = {u'z', u'z', u'z', u'z'};
    Strncpy(padded16, u"abcdef", 3);
    EXPECT_EQ(std::u16string(padded16, 4), u"abcz");

    char joined[16] = "ab";
    EXPECT_STREQ(Strcat(joined, "cd"), "abcd");
    char16_t copy[8];
    EXPECT_EQ(std::u16string(Strcpy(copy, u"hey")), u"hey");
    EXPECT_EQ(Strlen(u"hey"), 3u);
}

TEST(StringFunctionsTest, Comparisons)
{
    EXPECT_GT(Strcmp("\xE9", "a"), 0); // unsigned units
    EXPECT_EQ(Strcmp("abc", "abc"), 0);
    EXPECT_LT(Strcmp("ab", "abc"), 0);
    EXPECT_GT(Strcmp(u"\xFFFF", u"a"), 0);
    EXPECT_EQ(Strncmp("abcx", "abcy", 3), 0);
    EXPECT_LT(Strncmp("abcx", "abcy", 4), 0);

    EXPECT_EQ(Stricmp("HeLLo", "hello"), 0);
    // The result is the difference of the first unequal units after folding: 'c' - 'd' = -1.
    EXPECT_EQ(Stricmp("abc", "ABD"), -1);
    EXPECT_NE(Stricmp("\xC9", "\xE9"), 0); // only ASCII letters fold
    EXPECT_EQ(Stricmp(u"Ab\u0416", u"aB\u0416"), 0);
    // Letters outside ASCII do not fold, so the raw difference of the units is returned.
    EXPECT_EQ(Stricmp(u"\u0416", u"\u0436"), 0x416 - 0x436);
    EXPECT_EQ(Strnicmp("ABCx", "abcY", 3), 0);
    // Within 4 units, x and Y differ even after folding.
    EXPECT_NE(Strnicmp("ABCx", "abcY", 4), 0);
}

TEST(StringFunctionsTest, Searches)
{
    const char* text = "a\xE9"
                       "b\xE9";
    EXPECT_EQ(Strchr(text, 0xE9), nullptr); // bytes read as signed values
    EXPECT_EQ(Strchr(text, -23), text + 1);
    EXPECT_EQ(Strrchr(text, -23), text + 3);
    // Searching for 0 finds the terminator.
    EXPECT_EQ(Strchr(text, 0), text + 4);
    EXPECT_EQ(Strchr("abc", 'z'), nullptr);
    const char16_t* wide = u"a\u0416b";
    EXPECT_EQ(Strchr(wide, u'\u0416'), wide + 1);

    const char* hay = "Hello World";
    EXPECT_EQ(Strstr(hay, "World"), hay + 6);
    EXPECT_EQ(Strstr(hay, "world"), nullptr);
    // An empty needle matches at the start.
    EXPECT_EQ(Strstr(hay, ""), hay);
    EXPECT_EQ(Stristr(hay, "WORLD"), hay + 6);
    EXPECT_EQ(Stristr(hay, "worlds"), nullptr);
    const char16_t* wideHay = u"xx\u0416y";
    EXPECT_EQ(Strstr(wideHay, u"\u0416y"), wideHay + 2);
}

TEST(StringFunctionsTest, InPlaceAndTokens)
{
    char lower[] = "AbC\xC9";
    // Strlwr changes only ASCII letters, works in place and returns its argument.
    EXPECT_STREQ(Strlwr(lower), "abc\xC9");
    char16_t lower16[] = u"AbC\u0416";
    EXPECT_EQ(std::u16string(Strlwr(lower16)), u"abc\u0416");

    char text[] = ",,a,bc;;d,";
    char* context = nullptr;
    std::string tokens;
    // Delimiters in runs, at the start and at the end produce no empty tokens; context carries the
    // position between calls.
    for (char* token = Strtok(text, ",;", &context); token; token = Strtok(nullptr, ",;", &context))
        tokens += std::string(token) + "|";
    EXPECT_EQ(tokens, "a|bc|d|");
    // Once the tokens are used up, further calls keep returning nullptr.
    EXPECT_EQ(Strtok(nullptr, ",;", &context), nullptr);

    unsigned short units[4] = {};
    // Memset16 fills exactly the count of 16-bit units and returns the destination.
    EXPECT_EQ(Memset16(units, 0xABCD, 3), units);
    EXPECT_EQ(units[2], 0xABCD);
    EXPECT_EQ(units[3], 0);
}

TEST(CharTablesTest, ClassesAndLengths)
{
    struct Case {
        int c;
        uint8_t classes;
    };
    // Each entry gives the full class mask for one code: 0xA0 is blank like the space, 0x85 and
    // 0xAD are controls, 0xD7 has no class, and 0xC0, 0xDF and 0xFF are letters.
    const Case cases[] = {
        {0, kCharControl},
        {'\t', kCharSpace},
        {' ', kCharBlank},
        {0xA0, kCharBlank},
        {'!', kCharPunct},
        {'7', kCharDigit},
        {'b', kCharHex | kCharLower},
        {'G', kCharUpper},
        {127, kCharControl},
        {0x85, kCharControl},
        {0xAD, kCharControl},
        {0xA1, kCharPunct},
        {0xD7, 0},
        {0xF7, kCharPunct},
        {0xDF, kCharLower},
        {0xC0, kCharUpper},
        {0xFF, kCharLower},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QORVSTDC_WCTYPE_MAP[c.c], c.classes) << c.c;
    EXPECT_EQ(QORVSTDC_WLOWER_MAP['Q'], 'q');
    // The case maps leave 0xC9 and 0xE9 unchanged, in line with Stricmp folding only ASCII.
    EXPECT_EQ(QORVSTDC_WLOWER_MAP[0xC9], 0xC9);
    EXPECT_EQ(QORVSTDC_WUPPER_MAP['q'], 'Q');
    EXPECT_EQ(QORVSTDC_WUPPER_MAP[0xE9], 0xE9);
    // utf8lengthTable gives the sequence length for a lead byte, and 0 where a byte cannot start a
    // sequence, as with 0x80, 0xC1 and 0xF5.
    const int lengths[][2] = {{0x7F, 1}, {0x80, 0}, {0xC1, 0}, {0xC2, 2}, {0xDF, 2}, {0xE0, 3},
        {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 0}};
    for (const auto& l : lengths)
        EXPECT_EQ(utf8lengthTable[l[0]], l[1]) << l[0];
}

} // namespace
