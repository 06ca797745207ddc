/*
 * Checks the formatted trace path and the trace macros through the process-wide tracer, with its
 * output redirected into a TraceCapture. It covers the group tag, the location line, the size
 * limit of one record, enable switches, and logging from many threads while points come and go.
 * LocationLine rebuilds the location line that a macro call in this file prints.
 */
#include "core/trace/TraceTestSupport.h"

#include "core/trace/ITraceHelperTable.h"
#include "core/trace/TracePoint.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Qorv::Trace;
using TraceTest::TraceCapture;

const ReportingLocation kHere {"Rules.cpp", 9, "Pay"};

std::string LocationLine(int line, const char* function)
{
    // Uses this file's own path, because the macros report where they are called.
    return std::string(__FILE__) + "(" + std::to_string(line) + "): " + function + "\n";
}

TEST(TracePoint, RecordsCarryTheGroupTagAndTheLocationAbove99)
{
    struct Case {
        const char* mpGroup; // null: the trace type's default group
        int mLevel;
        const char* mpText;
        const char* mpExpected;
    };
    // A "[Group] " tag goes before the text, except that a text starting with "[" gets no space.
    // Groups named "<Unknown>" get no tag. A single trailing line feed is kept, not doubled, and
    // empty text still makes a tagged line. Levels of 100 and above add the location line. Passing
    // the text through "%s" keeps its percent signs literal.
    const Case cases[] = {
        {"Game", 50, "hello", "[Game] hello\n"},
        {"Game", 50, "[x] hi", "[Game][x] hi\n"},
        {"Game", 50, "ends in a line feed\n", "[Game] ends in a line feed\n"},
        {"Game", 50, "", "[Game] \n"},
        {nullptr, 50, "hello", "hello\n"},
        {"<Unknown>", 100, "hello", "hello\nRules.cpp(9): Pay\n"},
        {"Game", 99, "no location", "[Game] no location\n"},
        {"Game", 100, "location", "[Game] location\nRules.cpp(9): Pay\n"},
        {"Game", 50, "100% of %s", "[Game] 100% of %s\n"},
    };
    TraceCapture capture;
    ASSERT_TRUE(capture.IsActive());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpText);
        capture.Clear();
        TraceHelper point(kTraceTypeTrace, c.mpGroup, c.mLevel, kHere);
        TraceFormatted(point, "%s", c.mpText);
        EXPECT_EQ(capture.Text(), c.mpExpected);
    }
}

TEST(TracePoint, FormatsArgumentsAndDropsRecordsThatDoNotFit)
{
    struct Case {
        const char* mpGroup;
        size_t mLength; // of the text
        bool mbPrinted;
    };
    // The whole record, tag included, may be at most 2047 characters. With "[G] " taking 4 of
    // them, 2043 characters of text fit and 2044 are dropped.
    const Case cases[] = {
        {nullptr, 2047, true},
        {nullptr, 2048, false},
        {"G", 2043, true}, // "[G] " + 2043 = 2047 characters
        {"G", 2044, false},
        {"G", 10000, false},
    };
    TraceCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.mpGroup ? c.mpGroup : "none") << " " << c.mLength);
        capture.Clear();
        TraceHelper point(kTraceTypeTrace, c.mpGroup, 25, kHere);
        std::string text(c.mLength, 'z');
        TraceFormatted(point, "%s", text.c_str());
        std::string record = (c.mpGroup ? "[G] " : "") + text + "\n";
        EXPECT_EQ(capture.Text(), c.mbPrinted ? record : "");
    }
    capture.Clear();
    TraceHelper point(kTraceTypeTrace, "Money", 25, kHere);
    // A null format writes nothing and returns 0.
    EXPECT_EQ(TraceFormatted(point, nullptr), 0);
    TraceFormatted(point, "seat %d pays %s%d", 2, "$", 150);
    EXPECT_EQ(capture.Text(), "[Money] seat 2 pays $150\n");
}

TEST(TracePoint, MacrosLogWithTheAreaTag)
{
    TraceCapture capture;
    QORV_TRACE("Net", 50, "peer %d joined", 3);
    // The error macro is on the next line, and its location line reports that line.
    int errorLine = __LINE__ + 1;
    QORV_TRACE_ERROR("Files", "cannot open %s", "pack.bin");
    QORV_TRACE("Net", 0, "default level");
    EXPECT_EQ(capture.Text(),
        "[Net] peer 3 joined\n"
        "[Files] cannot open pack.bin\n"
            + LocationLine(errorLine, __func__) + "[Net] default level\n");
}

TEST(TracePoint, DisabledPointsWriteNothing)
{
    TraceCapture capture;
    ITraceHelperTable* table = GetTraceHelperTable();
    ASSERT_NE(table, nullptr);
    TraceHelper first(kTraceTypeTrace, "A", 0, kHere);
    TraceHelper second(kTraceTypeTrace, "B", 0, kHere);
    struct Step {
        const char* mpWhat;
        std::function<void()> mChange;
        const char* mpExpected;
    };
    // The steps build on each other. Enabling all points again also re-enables first, which had
    // been disabled on its own.
    const Step steps[] = {
        {"both enabled", [] {}, "[A] a\n[B] b\n"},
        {"first disabled", [&] { first.SetEnabled(false); }, "[B] b\n"},
        {"all disabled", [&] { table->SetAllEnabled(false); }, ""},
        {"all enabled again", [&] { table->SetAllEnabled(true); }, "[A] a\n[B] b\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mpWhat);
        step.mChange();
        capture.Clear();
        TraceFormatted(first, "a");
        TraceFormatted(second, "b");
        EXPECT_EQ(capture.Text(), step.mpExpected);
    }
}

void LogFromWorker(int thread, int record)
{
    // Every worker logs through this one macro site.
    QORV_TRACE("Worker", 40, "t=%d i=%d", thread, record);
}

TEST(TracePoint, ManyThreadsLogWhileTracePointsComeAndGo)
{
    constexpr int kThreads = 8;
    constexpr int kRecords = 400;
    TraceCapture capture;
    ITraceHelperTable* table = GetTraceHelperTable();
    std::atomic<bool> done {false};
    // Keeps making, registering and destroying points, and refreshing the table, while the workers
    // log.
    std::thread churn([&] {
        while (!done) {
            TraceHelper passing(kTraceTypeTrace, "Passing", 0, kHere);
            table->UpdateTracer();
        }
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([t] {
            for (int i = 0; i < kRecords; ++i)
                LogFromWorker(t, i);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    done = true;
    churn.join();

    std::set<std::pair<int, int>> seen;
    size_t position = 0;
    const std::string& text = capture.Text();
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        ASSERT_NE(end, std::string::npos);
        int t = -1, i = -1;
        // Each record must parse as one whole worker line. That shows records from different
        // threads never run into each other.
        ASSERT_EQ(std::sscanf(text.c_str() + position, "[Worker] t=%d i=%d", &t, &i), 2)
            << text.substr(position, end - position);
        EXPECT_TRUE(seen.insert({t, i}).second) << "written once";
        position = end + 1;
    }
    // 8 threads times 400 records gives 3200 distinct records, so none was lost.
    EXPECT_EQ(seen.size(), size_t(kThreads * kRecords));
}

} // namespace
