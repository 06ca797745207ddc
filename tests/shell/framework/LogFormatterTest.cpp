/*
 * Tests how the log formatter turns a record into text. The group is put in brackets before the
 * text, and the "<Unknown>" group gets no prefix. Text that already starts with a bracket is
 * joined to the prefix without a space. For levels of 100 and up, a "file(line): function" line is
 * added after the text. A newline already at the end of the text is not doubled. The second test
 * checks that a very long text comes back whole.
 */
#include "shell/framework/trace/LogFormatter.h"
#include "core/trace/LogRecord.h"
#include "core/trace/TraceHelper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Qorv::Brisel::LogFormatter;
using namespace Qorv::Trace;

// A log record whose text is a borrowed C string, so the caller's string must outlive the record.
class TextRecord : public LogRecord {
public:
    TextRecord(const TraceHelper* point, const char* text)
        : LogRecord(point)
        , mText(text)
    {
    }
    const char* GetText() const override { return mText; }

private:
    // Not owned. It points at the case's literal or at the std::string buffer, and both live past
    // the FormatRecord call.
    const char* mText;
};

TEST(LogFormatter, GroupsTextsAndLocations)
{
    struct Case {
        const char* group;
        int level;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"Game", 50, "hello", "[Game] hello"},
        {"Game", 50, "[x] hi", "[Game][x] hi"},
        {"<Unknown>", 50, "bare", "bare"},
        {"<Unknown>", 150, "bare", "bare\nmain.cpp(12): Run\n"},
        {"Game", 100, "oops", "[Game] oops\nmain.cpp(12): Run\n"},
        {"Game", 100, "ends\n", "[Game] ends\nmain.cpp(12): Run\n"},
        {"Game", 100, "", "[Game] \nmain.cpp(12): Run\n"},
        {"Game", 99, "edge", "[Game] edge"},
    };
    // The formatter is reference counted. This AddRef pairs with the single Release at the end of
    // the test.
    LogFormatter* formatter = new (nullptr, "test") LogFormatter(nullptr);
    formatter->AddRef();
    for (const Case& c : cases) {
        // Every case has the same location, so an expected location line always reads
        // "main.cpp(12): Run".
        TraceHelper point(
            kTraceTypeTrace, c.group, c.level, ReportingLocation {"main.cpp", 12, "Run"});
        // The result is copied into a std::string at once, and the case is streamed so a failure
        // names the case. Level 99 gets no location line and level 100 does, which pins the
        // threshold.
        EXPECT_EQ(std::string(formatter->FormatRecord(TextRecord(&point, c.text))), c.expected)
            << c.group << " " << c.level << " " << c.text;
    }
    formatter->Release();
}

TEST(LogFormatter, LongRecordsGrowBeyondTheInlineText)
{
    LogFormatter* formatter = new (nullptr, "test") LogFormatter(nullptr);
    formatter->AddRef();
    TraceHelper point(kTraceTypeTrace, "Game", 10, ReportingLocation {"a.cpp", 1, "f"});
    // 5000 characters, which is far more than a short line. Level 10 is below 100, so the expected
    // output is just the prefix plus the text.
    const std::string text(5000, 'x');
    EXPECT_EQ(
        std::string(formatter->FormatRecord(TextRecord(&point, text.c_str()))), "[Game] " + text);
    formatter->Release();
}

} // namespace
