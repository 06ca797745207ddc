/*
 * Checks glob-style matching with FnMatch against a table of pattern, text and flag cases. Each
 * case runs once on narrow strings and once on 16-bit strings built by Widen, so both overloads
 * must agree on every row. A second test covers characters outside ASCII, unsigned byte comparison
 * in ranges and a null pattern. Results are compared as integers: 1 for a match and 0 otherwise.
 */
#include "files/io/FnMatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Qorv::IO;

// Widens by zero-extending each byte through unsigned char, so a byte such as 0xE9 becomes the
// code unit 0x00E9 rather than a negative value; this keeps the narrow and wide runs of one row
// comparable.
std::u16string Widen(const char* text)
{
    std::u16string wide;
    for (const char* p = text; *p != 0; ++p) {
        wide.push_back(static_cast<unsigned char>(*p));
    }
    return wide;
}

TEST(FnMatch, Table)
{
    struct Case {
        const char* pattern;
        const char* text;
        int flags;
        int expected;
    };
    // The rows pin down how the flags interact. kMatchPathSeparators stops '*', '?' and bracket
    // sets from matching '/'. Adding kMatchBackslashSeparator makes '\' the separator instead, so
    // "a*" then fails on "a\b" but matches "a/b". kMatchLeadingDirectory lets the text continue
    // past the pattern only from a '/', so "dirx" fails. kMatchPrefixDirectory accepts text that
    // matches the pattern up to one of the pattern's '/' characters.
    const Case cases[] = {
        {"*.json", "a.json", 0, 1},
        {"*.json", ".json", 0, 1},
        {"*.json", ".json", kMatchLeadingPeriod, 0},
        {".*", ".json", kMatchLeadingPeriod, 1},
        {"?json", ".json", kMatchLeadingPeriod, 0},
        {"a*", "a/b", kMatchPathSeparators, 0},
        {"a*", "a/b", 0, 1},
        {"a*/b", "ax/b", kMatchPathSeparators, 1},
        {"a*b", "a/b", kMatchPathSeparators, 0},
        {"a?b", "a/b", kMatchPathSeparators, 0},
        {"a[/]b", "a/b", kMatchPathSeparators, 0},
        {"a/*", "a/.x", kMatchPathSeparators | kMatchLeadingPeriod, 0},
        {"a/*", "a/.x", kMatchLeadingPeriod, 1}, // without 0x01 only the start counts
        {"[!a-c]x", "dx", 0, 1},
        {"[!a-c]x", "bx", 0, 0},
        {"[^a-c]x", "dx", 0, 1},
        {"[A-C]x", "bx", kMatchCaseFold, 1},
        {"[A-C]x", "bx", 0, 0},
        {"[a-]", "-", 0, 1}, // '-' before ']' is a character
        {"[]a]", "a", 0, 0}, // ']' right after '[' closes an empty set
        {"[]a]", "]", 0, 0},
        {"[]a]", "a]", 0, 0},
        {"[!]a]", "xa]", 0, 1},
        {"[\\]]", "]", 0, 1},
        {"[a-\\z]", "m", 0, 1},
        {"[abc", "a", 0, 0}, // the pattern ends inside the set
        {"\\*", "*", 0, 1},
        {"\\*", "x", 0, 0},
        {"\\*", "\\*", kMatchNoEscape, 1},
        {"\\*", "\\x", kMatchNoEscape, 1},
        {"a\\", "a\\", 0, 1}, // a final '\' stands for itself
        {"a\\b", "a\\b", kMatchBackslashSeparator, 1},
        {"a*", "a\\b", kMatchBackslashSeparator | kMatchPathSeparators, 0},
        {"a*", "a/b", kMatchBackslashSeparator | kMatchPathSeparators, 1},
        {"dir", "dir/file", kMatchLeadingDirectory, 1},
        {"dir", "dir/file", 0, 0},
        {"dir", "dirx", kMatchLeadingDirectory, 0},
        {"d*", "dir/file", kMatchLeadingDirectory | kMatchPathSeparators, 1},
        {"dir/file", "dir", kMatchPrefixDirectory, 1},
        {"dir/file", "di", kMatchPrefixDirectory, 0},
        {"/x", "/", kMatchPrefixDirectory, 1},
        {"dir/file", "dir", 0, 0},
        {"ABC", "abc", kMatchCaseFold, 1},
        {"ABC", "abc", 0, 0},
        {"*", "", 0, 1},
        {"*x", "", 0, 0},
        {"", "", 0, 1},
        {"", "a", 0, 0},
        {"a*b*c", "aXbYbZc", 0, 1},
        {"a*b*c", "aXbYbZ", 0, 0},
        {"*.ttf", "sub/", kMatchCaseFold, 0},
        {"S*", "sub/", kMatchCaseFold, 1},
    };
    for (const Case& c : cases) {
        // Names the failing row in the output, since every case runs inside the same test.
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text + " flags " + std::to_string(c.flags));
        EXPECT_EQ(FnMatch(c.pattern, c.text, c.flags), c.expected);
        EXPECT_EQ(FnMatch(Widen(c.pattern).c_str(), Widen(c.text).c_str(), c.flags), c.expected);
    }
}

TEST(FnMatch, WideTextFoldsOnlyAsciiLetters)
{
    // Under kMatchCaseFold, U+00C9 and U+00E9 are not treated as the same letter, so the match
    // fails.
    EXPECT_EQ(FnMatch(u"\u00c9*", u"\u00e9t\u00e9", kMatchCaseFold), 0);
    EXPECT_EQ(FnMatch(u"\u4e2d?", u"\u4e2d\u6587", 0), 1);
    EXPECT_EQ(FnMatch(u"[\u4e00-\u4fff]", u"\u4e2d", 0), 1);
    EXPECT_EQ(FnMatch("[\xc0-\xff]", "\xe9", 0), 1); // bytes above 127 compare unsigned
    EXPECT_EQ(FnMatch(nullptr, "a", 0), 0);
}

} // namespace
