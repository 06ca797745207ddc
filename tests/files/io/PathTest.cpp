/*
 * Tests the path helpers on PathString8 and PathStringW. It covers normalization of "." and ".."
 * parts and repeated separators, file name and extension lookup, and appending with separators and
 * trailing separators. It also checks the inline storage that moves to the library allocator past
 * 96 characters.
 */
#include "files/io/Path.h"
#include "files/io/IOTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Qorv::IO;
using Path::PathString8;
using Path::PathStringW;

TEST(Path, NormalizeTable)
{
    struct Case {
        const char* input;
        const char* expected;
    };
    // Each "../" removes the component before it, so "a/b/../../c" becomes "a/../c" and then "c".
    // With nothing left to remove, the ".." stays. A leading pair of backslashes becomes "//" by
    // default.
    const Case cases[] = {
        {"a//b/./c/../d", "a/b/d"}, {"./a", "a"}, {"a/./b/", "a/b/"}, {"../a", "../a"},
        {"a/../../b", "../b"}, {"../../a", "../../a"}, {"a/b/../../c", "c"}, {"/a/../b", "/b"},
        {"/../a", "/../a"}, // the root is never removed
        {"//a///b", "/a/b"}, {"\\\\srv/share/../x", "//srv/x"},
        {"\\\\srv/../x", "//srv/../x"}, // the server stays
        {"a/b/..", "a/b/.."}, // only "../" with its separator climbs
        {"a/.", "a/."}, {"", ""},
        {"a\\b/./c", "a\\b/c"}, // inner backslashes are ordinary characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        PathString8 path(c.input);
        Path::Normalize(path);
        EXPECT_STREQ(path.c_str(), c.expected);
    }
    PathString8 keep("\\\\srv/a/../b");
    // Passing false keeps the two leading backslashes while still removing "a/..".
    Path::PathStringNormalize(keep, false);
    EXPECT_STREQ(keep.c_str(), "\\\\srv/b");
}

TEST(Path, FileNameAndExtension)
{
    struct Case {
        const char16_t* path;
        const char16_t* name; // null: the end
        const char16_t* extension; // null: the end
    };
    // The extension starts at the last '.' of the file name, so a name whose only period comes
    // first, like ".profile", is its own extension.
    const Case cases[] = {
        {u"a/b.c.txt", u"b.c.txt", u".txt"},
        {u"a.b/c", u"c", nullptr},
        {u"a/b/", nullptr, nullptr},
        {u"file", u"file", nullptr},
        {u".profile", u".profile", u".profile"},
        {u"\\\\srv.x", nullptr, nullptr}, // a bare server name has no file name
        {u"\\\\srv.x/f.y", u"f.y", u".y"},
        {u"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::u16string path = c.path;
        const char16_t* begin = path.c_str();
        const char16_t* end = begin + path.size();
        const std::u16string name = Path::GetFileName(begin, end);
        const std::u16string extension = Path::GetFileExtension(begin, end);
        // The one-argument form scans to the terminator and returns the end pointer when there is
        // no file name, which is what the null entries stand for.
        EXPECT_EQ(Path::GetFileName(begin) == end, c.name == nullptr);
        EXPECT_EQ(name, c.name != nullptr ? c.name : u"");
        EXPECT_EQ(extension, c.extension != nullptr ? c.extension : u"");
    }
    EXPECT_STREQ(Path::GetFileExtension("dir/x.ini"), ".ini");
}

TEST(Path, AppendAndTrailingSeparator)
{
    struct Case {
        const char16_t* base;
        const char16_t* text;
        const char16_t* expected;
    };
    // A separator is inserted only when neither side already has one; an empty base yields the
    // text, and an absolute text replaces the base.
    const Case cases[] = {
        {u"a", u"b", u"a/b"},
        {u"a/", u"b/", u"a/b/"},
        {u"", u"b", u"b"},
        {u"a", u"", u"a"},
        {u"a", u"/abs", u"/abs"},
    };
    for (const Case& c : cases) {
        PathStringW path(c.base);
        Path::Append(path, c.text);
        EXPECT_EQ(std::u16string(path.c_str()), c.expected);
    }
    PathStringW cut(u"x");
    const char16_t* text = u"yz";
    // The range form appends only [text, text + 1), so just "y" is added.
    Path::Append(cut, text, text + 1);
    EXPECT_EQ(std::u16string(cut.c_str()), u"x/y");

    // An empty path becomes a bare "/".
    const char* separators[][2] = {{"", "/"}, {"a", "a/"}, {"a/", "a/"}};
    for (const auto& s : separators) {
        PathString8 path(s[0]);
        Path::EnsureTrailingSeparator(path);
        EXPECT_STREQ(path.c_str(), s[1]);
    }
}

TEST(Path, StringsSpillToTheLibraryAllocatorBeyond96Characters)
{
    const long before = IOTest::Allocator().mnLive;
    {
        // 96 characters still fit inline, so constructing this string allocates nothing.
        PathString8 path(std::string(96, 'a').c_str());
        EXPECT_EQ(IOTest::Allocator().mnLive, before);
        path += "b";
        // The 97th character moves the string into one block from the test allocator.
        EXPECT_EQ(IOTest::Allocator().mnLive, before + 1);
        EXPECT_EQ(path.size(), 97u);
        PathString8 copy = path;
        PathString8 moved = std::move(copy);
        EXPECT_TRUE(moved == path);
        // The source points into the buffer being grown, so the append must keep those ten
        // characters readable even though it may reallocate.
        path.append(path.c_str(), 10); // appending a part of itself
        EXPECT_EQ(path.size(), 107u);
        EXPECT_EQ(std::string(path.c_str() + 97), std::string(10, 'a'));
        PathString8 small("s");
        small = std::move(path);
        EXPECT_EQ(small.size(), 107u);
        // With the allocation refused, append returns false and the string keeps its 107
        // characters.
        IOTest::Allocator().mnFailAfter = 0;
        EXPECT_FALSE(small.append(std::string(500, 'c').c_str()));
        IOTest::Allocator().mnFailAfter = -1;
        EXPECT_EQ(small.size(), 107u);
    }
    // Every heap block taken by the strings is freed when they leave scope.
    EXPECT_EQ(IOTest::Allocator().mnLive, before);
}

} // namespace
