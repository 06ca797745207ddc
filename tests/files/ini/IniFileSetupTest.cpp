/*
 * Covers how an IniFile gets its source and settings. SetPath checks the path and builds a stream,
 * and SetStream takes a caller's stream. Both refuse while a loaded index still ties the object to
 * its current source, and allow the change once Close has run. Also covers the keep-open and retry
 * options, the allocator that holds the section maps, and what each operation returns with no
 * stream set.
 */
#include "IniTestSupport.h"
#include "files/ini/IniFile.h"
#include "files/io/IOTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Qorv::IO;

TEST(IniFileSetup, SetPathRefusesPathsThatNameNoFile)
{
    IniFile ini;
    // The cast picks the UTF-16 overload for the null pointer.
    EXPECT_FALSE(ini.SetPath(static_cast<const char16_t*>(nullptr)));
    EXPECT_FALSE(ini.SetPath(u""));
    EXPECT_FALSE(ini.SetPath(""));
    EXPECT_FALSE(ini.SetPath(std::string(1024, 'a').c_str())); // would be cut
    EXPECT_FALSE(ini.SetPath("bad\xFF"));
    // None of the refused paths leaves a stream behind.
    EXPECT_EQ(ini.GetStream(), nullptr);
    // The limit falls between 1023 and 1024 bytes: 1023 is accepted.
    EXPECT_TRUE(ini.SetPath(std::string(1023, 'a').c_str()));
    EXPECT_NE(ini.GetStream(), nullptr);
}

TEST(IniFileSetup, SwitchingFilesNeverServesTheOldOne)
{
    IOTest::ScratchDirectory scratch;
    const std::string first = scratch.WriteFile("one.ini", "[S]\nv = 1\n");
    const std::string second = scratch.WriteFile("two.ini", "[S]\nv = 2\n");
    IniFile ini;
    ASSERT_TRUE(ini.SetPath(first.c_str()));
    IniWString value;
    EXPECT_EQ(ini.ReadEntry(u"S", u"v", value), 1);
    // The first read loaded the index, so switching files is refused until Close.
    EXPECT_FALSE(ini.SetPath(second.c_str())); // index loaded, stream in use
    ASSERT_TRUE(ini.Close());
    // Opening again does not reload the index, so the next SetPath is allowed even with the stream
    // open.
    ASSERT_TRUE(ini.Open(kAccessRead)); // open again, index not loaded
    ASSERT_TRUE(ini.SetPath(second.c_str()));
    EXPECT_EQ(ini.ReadEntry(u"S", u"v", value), 1);
    EXPECT_EQ(std::u16string(value.c_str()), u"2");
    EXPECT_TRUE(ini.WriteEntry(u"S", u"v", u"3"));
    EXPECT_EQ(IOTest::ReadWholeFile(first), "[S]\nv = 1\n");
    // Only the second file changes. The replaced line is written with CRLF and followed by a blank
    // line.
    EXPECT_EQ(IOTest::ReadWholeFile(second), "[S]\nv = 3\r\n\r\n");
    EXPECT_EQ(std::u16string(ini.GetPath()), std::u16string(second.begin(), second.end()));
}

TEST(IniFileSetup, SetStreamReplacesOnlyAStreamWithoutIndex)
{
    auto one = IniTest::MakeStream("[S]\nv = 1\n");
    auto two = IniTest::MakeStream("[S]\nv = 2\n");
    IniFile ini(one.get());
    IniWString value;
    EXPECT_EQ(ini.ReadEntry(u"S", u"v", value), 1);
    // Refused for the same reason as SetPath: the index from one is loaded, so the object keeps
    // one.
    EXPECT_FALSE(ini.SetStream(two.get()));
    EXPECT_EQ(ini.GetStream(), one.get());
    ini.Close();
    EXPECT_TRUE(ini.SetStream(two.get()));
    EXPECT_EQ(ini.ReadEntry(u"S", u"v", value), 1);
    EXPECT_EQ(std::u16string(value.c_str()), u"2");
    // Taking a stream clears any stored path to an empty string.
    EXPECT_EQ(ini.GetPath()[0], 0);
}

TEST(IniFileSetup, OptionsAndAllocator)
{
    IOTest::MallocAllocator allocator;
    auto stream = IniTest::MakeStream("[B]\n[A]\n");
    IniFile ini(stream.get(), &allocator);
    // A stream-backed object starts with keep-open at 1.
    EXPECT_EQ(ini.GetOption(IniFile::kOptionKeepOpen), 1);
    ini.SetOption(IniFile::kOptionRetryTimeMs, 500);
    // On this object the retry time still reads 0 after being set to 500.
    EXPECT_EQ(ini.GetOption(IniFile::kOptionRetryTimeMs), 0);
    EXPECT_TRUE(ini.SectionExists(u"a"));
    // The first lookup builds the section maps through the given allocator.
    EXPECT_GT(allocator.mnLive, 0); // the section maps
    IOTest::MallocAllocator other;
    ini.SetAllocator(&other);
    // Swapping allocators releases the maps to the old one, and the next lookup rebuilds them with
    // the new one.
    EXPECT_EQ(allocator.mnLive, 0);
    EXPECT_TRUE(ini.SectionExists(u"b"));
    ini.SetAllocator(nullptr);
    EXPECT_EQ(other.mnLive, 0);
}

TEST(IniFileSetup, OperationsWithoutAStreamFail)
{
    IniFile ini;
    IniWString value;
    EXPECT_FALSE(ini.Open(kAccessRead));
    // With nothing open, Close succeeds. The other calls fail with false, -1 or 0, and the
    // encoding stays at the default 8.
    EXPECT_TRUE(ini.Close());
    EXPECT_EQ(ini.ReadEntry(u"S", u"v", value), -1);
    EXPECT_FALSE(ini.WriteEntry(u"S", u"v", u"1"));
    EXPECT_EQ(ini.EnumSections(nullptr, nullptr), -1);
    EXPECT_EQ(ini.EnumEntries(u"S", nullptr, nullptr), -1);
    EXPECT_FALSE(ini.SectionExists(u"S"));
    EXPECT_EQ(ini.ConvertAndWriteStream(u"x", 1), 0u);
    EXPECT_EQ(ini.GetEncoding(), 8);
}

} // namespace
