/*
 * Tests LogFormatterSimple, which turns a LogRecord into text. It adds a newline unless the text
 * already ends with one. For a trace point of level 100 or more, it adds a line with the file,
 * line and function. Output too long for its inline storage grows through the given allocator, or
 * is cut when the allocator refuses. Naming, cloning and reference counting are checked as well.
 */
#include "core/trace/TraceTestSupport.h"

#include "core/trace/LogFormatterSimple.h"
#include "core/trace/LogRecord.h"
#include "core/trace/TraceHelper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Qorv::Trace;
using TraceTest::RecordingAllocator;

const ReportingLocation kHere {"Shell.cpp", 31, "Launch"};

class TextRecord : public LogRecord {
public:
    TextRecord(const TraceHelper* point, const char* text)
        : LogRecord(point)
        , m_pText(text)
    {
    }
    const char* GetText() const override { return m_pText; }

private:
    const char* m_pText;
};

TEST(LogFormatterSimple, FormatsTextThenLocationAbove99)
{
    struct Case {
        int mLevel; // -1: a record without a trace point
        const char* mpText;
        const char* mpExpected;
    };
    // Level 99 gets no location but 100 does; a null text is formatted like an empty one, and a
    // record without a trace point never gets a location.
    const Case cases[] = {
        {50, "hello", "hello\n"},
        {50, "hello\n", "hello\n"},
        {50, "", "\n"},
        {50, nullptr, "\n"},
        {99, "x", "x\n"},
        {100, "x", "x\nShell.cpp(31): Launch\n"},
        {100, "x\n", "x\nShell.cpp(31): Launch\n"},
        {-1, "alone", "alone\n"},
    };
    LogFormatterSimple formatter("Simple", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mLevel << " " << (c.mpText ? c.mpText : "(null)"));
        TraceHelper point(kTraceTypeTrace, "G", c.mLevel, kHere);
        TextRecord record(c.mLevel >= 0 ? &point : nullptr, c.mpText);
        EXPECT_STREQ(formatter.FormatRecord(record), c.mpExpected);
    }
}

TEST(LogFormatterSimple, LongRecordsGrowThroughTheAllocatorOrAreCutWhenItRefuses)
{
    RecordingAllocator allocator;
    std::string text(5000, 'q');
    TraceHelper point(kTraceTypeTrace, "G", 120, kHere);
    TextRecord record(&point, text.c_str());
    {
        LogFormatterSimple formatter("Long", &allocator);
        // 5000 characters do not fit inline, so the formatter allocates, and that memory is freed
        // when the formatter is destroyed.
        EXPECT_EQ(formatter.FormatRecord(record), text + "\nShell.cpp(31): Launch\n");
        EXPECT_GT(allocator.mnLive, 0);
    }
    EXPECT_EQ(allocator.mnLive, 0);
    allocator.mbRefuse = true;
    LogFormatterSimple formatter("Cut", &allocator);
    // While the allocator refuses, only the first 2047 characters come back, with neither newline
    // nor location after them.
    EXPECT_EQ(formatter.FormatRecord(record), text.substr(0, 2047))
        << "keeps what fits in the inline storage";
}

TEST(LogFormatterSimple, NameCloneAndReferenceCount)
{
    RecordingAllocator allocator;
    auto* formatter = new (&allocator, "Test") LogFormatterSimple("First", &allocator);
    ASSERT_NE(formatter, nullptr);
    EXPECT_STREQ(formatter->GetName(), "First");
    formatter->SetName(formatter->GetName());
    EXPECT_STREQ(formatter->GetName(), "First") << "its own name: unchanged";
    formatter->SetName("Second");
    EXPECT_STREQ(formatter->GetName(), "Second");

    // Clone allocates a separate formatter through the same allocator, under the name checked
    // below, and copies the current name so later renames stay apart.
    ILogFormatter* clone = formatter->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, formatter);
    EXPECT_STREQ(clone->GetName(), "Second");
    EXPECT_EQ(allocator.mAllocs.back().mName, "QorvTrace/LogFormatterSimple");
    clone->SetName("Clone");
    EXPECT_STREQ(formatter->GetName(), "Second") << "the clone has its own copy";

    // The count starts at zero, so the first AddRef returns 1; releasing to zero destroys the
    // object, which is why mnLive reaches 0 without any delete.
    EXPECT_EQ(formatter->AddRef(), 1);
    EXPECT_EQ(formatter->AddRef(), 2);
    EXPECT_EQ(formatter->Release(), 1);
    EXPECT_EQ(formatter->Release(), 0);
    EXPECT_EQ(clone->AddRef(), 1);
    EXPECT_EQ(clone->Release(), 0);
    EXPECT_EQ(allocator.mnLive, 0);
}

} // namespace
