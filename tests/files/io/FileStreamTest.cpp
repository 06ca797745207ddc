/*
 * Tests FileStream against files in a fresh scratch folder. The cases cover each creation rule on
 * an existing or missing file, refused paths, positioning, reading, writing, resizing, behaviour
 * when closed, path conversion between UTF-8, UTF-16 and UTF-32, and reference counting. Most
 * cases check both the call's result and the state it leaves. Where the file's content matters,
 * they close the stream and read the file back from disk to see what actually changed.
 */
#include "files/io/FileStream.h"
#include "files/io/IOTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

using namespace Qorv::IO;
using IOTest::ScratchDirectory;

TEST(FileStream, OpenFollowsTheCreationRule)
{
    struct Case {
        const char* label;
        bool exists;
        int access;
        int creation;
        bool opens;
        int state; // after the call
        const char* contentAfter; // null: the file must not exist
    };
    // The state is 0 after success, the system error after a refused open, and not-open when no
    // access is asked. A failed open leaves the access flags at 0 and the file either untouched or
    // absent.
    const Case cases[] = {
        {"read existing", true, kAccessRead, kOpenExisting, true, 0, "0123456789"},
        {"read missing", false, kAccessRead, kOpenExisting, false, ENOENT, nullptr},
        {"new over existing", true, kAccessWrite, kCreateNew, false, EEXIST, "0123456789"},
        {"new missing", false, kAccessWrite, kCreateNew, true, 0, ""},
        {"always truncates", true, kAccessWrite, kCreateAlways, true, 0, ""},
        {"open-always creates", false, kAccessReadWrite, kOpenAlways, true, 0, ""},
        {"open-always keeps", true, kAccessWrite, kOpenAlways, true, 0, "0123456789"},
        {"truncate missing", false, kAccessWrite, kTruncateExisting, false, ENOENT, nullptr},
        {"truncate existing", true, kAccessWrite, kTruncateExisting, true, 0, ""},
        {"default write creates", false, kAccessWrite, kCreateDefault, true, 0, ""},
        {"default read missing", false, kAccessRead, kCreateDefault, false, ENOENT, nullptr},
        {"no access", true, kAccessNone, kOpenExisting, false, kStateNotOpen, "0123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory scratch;
        const std::string path = (scratch.Path() / "f.bin").string();
        if (c.exists) {
            scratch.WriteFile("f.bin", "0123456789");
        }
        FileStream stream(path.c_str());
        EXPECT_EQ(stream.Open(c.access, c.creation, 1, 0), c.opens);
        EXPECT_EQ(stream.GetState(), c.state);
        EXPECT_EQ(stream.GetAccessFlags(), c.opens ? c.access : 0);
        stream.Close();
        if (c.contentAfter == nullptr) {
            EXPECT_FALSE(std::filesystem::exists(path));
        } else {
            EXPECT_EQ(IOTest::ReadWholeFile(path), c.contentAfter);
        }
    }
}

TEST(FileStream, RefusesPathsThatNameNoFile)
{
    ScratchDirectory scratch;
    scratch.WriteFile("d/x", "");
    const std::string directory = (scratch.Path() / "d").string();
    // 1027 bytes: cut to 1023 it would name "d/file" instead of "d/file.bin".
    const std::string tooLong = directory + std::string(1019 - directory.size(), '/') + "file.bin";
    // The empty path, the folder with and without a slash, and the overlong path all fail with the
    // not-open state, even with open-always.
    const std::string paths[] = {"", directory, directory + "/", tooLong};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path.size());
        FileStream stream(path.c_str());
        EXPECT_FALSE(stream.Open(kAccessReadWrite, kOpenAlways, 1, 0));
        EXPECT_EQ(stream.GetState(), kStateNotOpen);
    }
    // No truncated "d/file" may have been created along the way.
    EXPECT_FALSE(std::filesystem::exists(directory + "/file"));
}

TEST(FileStream, SecondOpenKeepsTheFirstMode)
{
    ScratchDirectory scratch;
    const std::string path = scratch.WriteFile("f.bin", "abc");
    FileStream stream(path.c_str());
    ASSERT_TRUE(stream.Open(kAccessRead, kOpenExisting, 1, 0));
    // A second Open on an open stream returns true but changes nothing: the access stays read and
    // the content is not truncated.
    EXPECT_TRUE(stream.Open(kAccessWrite, kCreateAlways, 1, 0));
    EXPECT_EQ(stream.GetAccessFlags(), kAccessRead);
    EXPECT_EQ(IOTest::ReadWholeFile(path), "abc");
    stream.SetPath("other");
    char stored[8];
    // The length returned is still that of the first path, so SetPath on an open stream left the
    // path as it was. GetPath returns the full length even though the buffer holds only 8 bytes.
    EXPECT_EQ(stream.GetPath(stored, sizeof(stored)), long(path.size()));
}

TEST(FileStream, PositionsAndAvailableBytes)
{
    ScratchDirectory scratch;
    FileStream stream(scratch.WriteFile("ten", "0123456789").c_str());
    ASSERT_TRUE(stream.Open(kAccessRead, kOpenExisting, 1, 0));
    struct Step {
        int32_t offset;
        PositionType type;
        bool ok;
        int32_t begin, end;
        uint32_t available;
    };
    // All steps run on one stream, so each starts from the position the previous step left. The
    // end offset is always the begin position minus 10.
    const Step steps[] = {
        {0, kPositionBegin, true, 0, -10, 10},
        {3, kPositionBegin, true, 3, -7, 7},
        {2, kPositionCurrent, true, 5, -5, 5},
        {-1, kPositionEnd, true, 9, -1, 1}, // -1 from the end is not a failure
        {0, kPositionEnd, true, 10, 0, 0},
        {5, kPositionEnd, true, 15, 5, 0}, // beyond the end nothing is available
        {-20, kPositionBegin, false, 15, 5, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.begin);
        EXPECT_EQ(stream.SetPosition(s.offset, s.type), s.ok);
        EXPECT_EQ(stream.GetPosition(kPositionBegin), s.begin);
        EXPECT_EQ(stream.GetPosition(kPositionCurrent), 0);
        EXPECT_EQ(stream.GetPosition(kPositionEnd), s.end);
        EXPECT_EQ(stream.GetAvailable(), s.available);
    }
    // The refused seek to -20 left the position at 15 and set the state to EINVAL.
    EXPECT_EQ(stream.GetState(), EINVAL); // from the refused seek
    EXPECT_EQ(stream.GetSize(), 10u);
}

TEST(FileStream, ReadsWritesAndResizes)
{
    ScratchDirectory scratch;
    const std::string path = (scratch.Path() / "rw").string();
    FileStream stream(path.c_str());
    ASSERT_TRUE(stream.Open(kAccessReadWrite, kCreateAlways, 1, 0));
    EXPECT_TRUE(stream.Write("hello world", 11));
    // A zero-length write succeeds.
    EXPECT_TRUE(stream.Write("", 0));
    EXPECT_TRUE(stream.Flush());
    EXPECT_EQ(stream.GetSize(), 11u);
    EXPECT_EQ(stream.GetPosition(), 11); // the size query keeps the position
    char buffer[16] = {};
    // At the end of the written data a read returns 0, not the error value.
    EXPECT_EQ(stream.Read(buffer, sizeof(buffer)), 0u);
    ASSERT_TRUE(stream.SetPosition(6));
    EXPECT_EQ(stream.Read(buffer, sizeof(buffer)), 5u);
    EXPECT_EQ(std::string(buffer, 5), "world");
    // Shrinking to 5 drops " world", and growing to 7 pads with two zero bytes, as the final file
    // content confirms.
    EXPECT_TRUE(stream.SetSize(5));
    EXPECT_TRUE(stream.SetSize(7));
    stream.Close();
    EXPECT_EQ(IOTest::ReadWholeFile(path), std::string("hello\0\0", 7));
}

TEST(FileStream, ClosedStreamFailsEveryOperation)
{
    // The stream is never opened: queries and transfers return the error value or false, while
    // Flush and Close still report success.
    FileStream stream("/nonexistent/never");
    char byte = 0;
    EXPECT_EQ(stream.GetState(), kStateNotOpen);
    EXPECT_EQ(stream.GetAccessFlags(), 0);
    EXPECT_EQ(stream.Read(&byte, 1), kSizeTypeError);
    EXPECT_FALSE(stream.Write(&byte, 1));
    EXPECT_EQ(stream.GetSize(), kSizeTypeError);
    EXPECT_FALSE(stream.SetSize(1));
    EXPECT_FALSE(stream.SetPosition(0));
    EXPECT_EQ(stream.GetAvailable(), kSizeTypeError);
    EXPECT_TRUE(stream.Flush());
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(stream.GetType(), FileStream::kTypeFileStream);
}

TEST(FileStream, PathConvertsBetweenWidths)
{
    FileStream stream(u"dir/\u00e9t\u00e9.ini"); // two-byte characters in UTF-8
    char path8[64];
    char16_t path16[64];
    char32_t path32[64];
    // The UTF-8 form is 13 bytes because each é takes two. UTF-16 and UTF-32 each need 11 units: 4
    // for "dir/", 3 for the accented word and 4 for ".ini".
    EXPECT_EQ(stream.GetPath(path8, sizeof(path8)), 13);
    EXPECT_STREQ(path8, "dir/\xc3\xa9t\xc3\xa9.ini");
    EXPECT_EQ(stream.GetPath(path16, 64), 11);
    EXPECT_EQ(std::u16string(path16), u"dir/\u00e9t\u00e9.ini");
    EXPECT_EQ(stream.GetPath(path32, 64), 11);
    EXPECT_EQ(std::u32string(path32), U"dir/\u00e9t\u00e9.ini");
    // Truncated copies stay terminated and whole characters; the full length is returned.
    EXPECT_EQ(stream.GetPath(path8, 6), 13);
    EXPECT_STREQ(path8, "dir/");
    EXPECT_EQ(stream.GetPath(path8, 7), 13);
    EXPECT_STREQ(path8, "dir/\xc3\xa9");
    // A null buffer only measures, whatever capacity comes with it.
    EXPECT_EQ(stream.GetPath(static_cast<char*>(nullptr), 64), 13);
    EXPECT_EQ(stream.GetPath(static_cast<char16_t*>(nullptr), 64), 11);
    stream.SetPath(U"x/\U0001F600"); // four bytes in UTF-8
    // Two ASCII bytes plus the four-byte character give 6, so conversion also covers characters
    // above U+FFFF.
    EXPECT_EQ(stream.GetPath(path8, sizeof(path8)), 6);
}

TEST(FileStream, ReleaseDeletesAtTheLastReference)
{
    ScratchDirectory scratch;
    auto* stream = new FileStream(scratch.WriteFile("f", "x").c_str());
    ASSERT_TRUE(stream->Open(kAccessRead, kOpenExisting, 1, 0));
    // A new FileStream starts with no counted reference, so the first AddRef gives 1. An opened
    // AssetStream starts at 2 instead.
    EXPECT_EQ(stream->AddRef(), 1);
    EXPECT_EQ(stream->AddRef(), 2);
    EXPECT_EQ(stream->Release(), 1);
    EXPECT_EQ(stream->Release(), 0); // deleted; the sanitizer checks the rest
}

} // namespace
