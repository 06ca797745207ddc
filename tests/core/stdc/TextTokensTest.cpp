/*
 * Checks line splitting with GetTextLine and token splitting with SplitTokenDelimited and
 * SplitTokenSeparated. Each call returns or fills the current item and sets next to where the
 * following call should begin. A caller loops by passing next back in with the remaining length.
 */
#include "core/stdc/TextTokens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Qorv::StdC;

namespace {

TEST(TextTokensTest, GetTextLine)
{
    struct Case {
        const char* text;
        int lineEnd;
        int next;
    };
    // A CR LF or LF CR pair is one line break, so next skips both. Two equal breaks are two lines,
    // and next skips only one.
    const Case cases[] = {
        {"a\r\nb", 1, 3},
        {"a\n\rb", 1, 3},
        {"a\n\nb", 1, 2},
        {"a\r\rb", 1, 2},
        {"abc", 3, 3},
        {"\nx", 0, 1},
    };
    for (const auto& c : cases) {
        const char* end = c.text + std::strlen(c.text);
        const char* next = nullptr;
        EXPECT_EQ(GetTextLine(c.text, end, &next) - c.text, c.lineEnd) << c.text;
        EXPECT_EQ(next - c.text, c.next) << c.text;
    }
    const char* text = "ab\r";
    const char* next = nullptr;
    EXPECT_EQ(GetTextLine(text, text + 2, &next), text + 2); // the end bounds the line
    // The CR past end is never read, so next stays at end.
    EXPECT_EQ(next, text + 2);
}

TEST(TextTokensTest, SplitTokenDelimited)
{
    const char16_t* source = u"ab,,cd";
    char16_t token[8];
    const char16_t* next = source;
    std::u16string tokens;
    // Adjacent delimiters give an empty token, so ab,,cd yields three tokens and next ends at the
    // end of the source.
    while (SplitTokenDelimited(next, 6 - size_t(next - source), u',', token, 8, &next))
        tokens += std::u16string(token) + u"|";
    EXPECT_EQ(tokens, u"ab||cd|");
    EXPECT_EQ(next, source + 6);

    char16_t small[2];
    next = nullptr;
    // A token longer than the buffer is cut to capacity - 1 units, yet next still moves past the
    // delimiter.
    EXPECT_TRUE(SplitTokenDelimited(u"abc,d", size_t(-1), u',', small, 2, &next));
    EXPECT_EQ(std::u16string(small), u"a");
    EXPECT_EQ(std::u16string(next), u"d");
    // An empty or null source returns false and leaves an empty token.
    EXPECT_FALSE(SplitTokenDelimited(u"", size_t(-1), u',', token, 8, &next));
    EXPECT_FALSE(SplitTokenDelimited(nullptr, 5, u',', token, 8, &next));
    EXPECT_EQ(token[0], 0);
}

TEST(TextTokensTest, SplitTokenSeparated)
{
    const char* source = "  ab  cd ";
    char token[8];
    const char* next = source;
    // Separators count as runs: leading ones are skipped, and next lands after the run that
    // follows the token, at c.
    EXPECT_TRUE(SplitTokenSeparated(next, size_t(-1), ' ', token, 8, &next));
    EXPECT_STREQ(token, "ab");
    EXPECT_EQ(next, source + 6);
    EXPECT_TRUE(SplitTokenSeparated(next, size_t(-1), ' ', token, 8, &next));
    EXPECT_STREQ(token, "cd");
    EXPECT_EQ(next, source + 9);
    // Only trailing separators remain, so false is returned with an empty token.
    EXPECT_FALSE(SplitTokenSeparated(next, size_t(-1), ' ', token, 8, &next));
    EXPECT_STREQ(token, "");

    char small[3];
    next = nullptr;
    // Length 5 limits the read to abcde, which the 3-unit buffer cuts to ab; next stops at the
    // length bound, at f.
    EXPECT_TRUE(SplitTokenSeparated("abcdef,x", 5, ',', small, 3, &next));
    EXPECT_STREQ(small, "ab");
    EXPECT_EQ(std::string(next), "f,x"); // the source length bounds the read
}

} // namespace
