/*
 * Checks Tracer directly on private instances whose output goes into a string. It covers line
 * endings, when location lines are printed, alerts through the dialog callback, the formatting
 * buffer limit, null inputs, re-entry from the output path, the default standard output with its
 * flushing, and writes from many threads. CapturedTracer owns one reference to its tracer for its
 * lifetime. DialogCallbackScope puts the default alert callback back when it ends.
 */
#include "core/trace/TraceTestSupport.h"

#include "core/trace/TraceHelper.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Qorv::Trace;
using TraceTest::AppendTo;

const ReportingLocation kHere {"Board.cpp", 42, "Move"};

// A tracer of our own writing into `mOutput`.
struct CapturedTracer {
    std::string mOutput;
    // Created with a null allocator and no references until the constructor's AddRef.
    Tracer* mpTracer = CreateDefaultTracer(nullptr);
    // With the source locations a debug build prints, in every build.
    CapturedTracer()
    {
        mpTracer->AddRef();
        mpTracer->SetPrintLocations(true);
        mpTracer->SetOutput(&AppendTo, &mOutput);
    }
    ~CapturedTracer() { mpTracer->Release(); }

    int TraceF(const TraceHelper& point, const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        // The variable arguments are collected here and forwarded to TraceV.
        int result = mpTracer->TraceV(point, format, args);
        va_end(args);
        return result;
    }
};

// Restores the default alert callback when a test ends.
struct DialogCallbackScope {
    DialogCallbackScope(TraceDialogCallback callback, void* context)
    {
        SetTraceDialogCallback(callback, context);
    }
    // Passing null restores the default callback.
    ~DialogCallbackScope() { SetTraceDialogCallback(nullptr, nullptr); }
};

TEST(Tracer, PrintsTheTextOnItsOwnLineAndTheLocationAbove99)
{
    struct Case {
        int mType;
        int mLevel;
        const char* mpText;
        const char* mpExpected;
    };
    // Trace adds no group tag and does no formatting. A line feed is appended only when the text
    // lacks one, and empty text below level 100 writes nothing. Level 0 becomes 25 for Trace and
    // 150 for Verify. Fail always gets 150, so both of those print the location.
    const Case cases[] = {
        {kTraceTypeTrace, 25, "hello", "hello\n"},
        {kTraceTypeTrace, 25, "hello\n", "hello\n"},
        {kTraceTypeTrace, 25, "", ""},
        {kTraceTypeTrace, 25, "two\nlines", "two\nlines\n"},
        {kTraceTypeTrace, 99, "x", "x\n"},
        {kTraceTypeTrace, 100, "x", "x\nBoard.cpp(42): Move\n"},
        {kTraceTypeTrace, 100, "x\n", "x\nBoard.cpp(42): Move\n"},
        {kTraceTypeTrace, 100, "", "Board.cpp(42): Move\n"},
        {kTraceTypeTrace, 0, "default level 25", "default level 25\n"},
        {kTraceTypeVerify, 0, "v", "v\nBoard.cpp(42): Move\n"},
        {kTraceTypeFail, 5, "f", "f\nBoard.cpp(42): Move\n"},
        {kTraceTypeTrace, 25, "100% %s %d", "100% %s %d\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.mLevel << " text '" << c.mpText << "'");
        CapturedTracer captured;
        TraceHelper point(TraceType(c.mType), "G", c.mLevel, kHere);
        captured.mpTracer->Trace(point, c.mpText);
        EXPECT_EQ(captured.mOutput, c.mpExpected);
    }
}

TEST(Tracer, LeavesTheLocationOutWhenAskedAndKeepsTheText)
{
    CapturedTracer captured;
    // With locations off, neither level 150 nor a Fail point prints the location line.
    captured.mpTracer->SetPrintLocations(false);
    TraceHelper error(kTraceTypeTrace, "G", 150, kHere);
    TraceHelper fail(kTraceTypeFail, "G", 25, kHere);
    captured.mpTracer->Trace(error, "no surface");
    captured.mpTracer->Trace(fail, "f\n");
    EXPECT_EQ(captured.mOutput, "no surface\nf\n");
}

// Records the title and text it was shown, and answers 7.
int AnswerSeven(const char* title, const char* text, void* context)
{
    auto* seen = static_cast<std::string*>(context);
    *seen = std::string(title) + "|" + text;
    return 7;
}

TEST(Tracer, AlertsOnlyForPointsWithTheAlertBit)
{
    struct Case {
        int mType;
        bool mbCustomCallback;
        int mExpectedResult;
    };
    // Only Assert, Verify and Fail points alert, and Trace then returns the callback's answer.
    // Trace points return 0 without calling the callback, even when a custom one is set.
    const Case cases[] = {
        {kTraceTypeTrace, false, 0},
        {kTraceTypeAssert, false, 1}, // the default callback shows nothing and answers 1
        {kTraceTypeFail, false, 1},
        {kTraceTypeTrace, true, 0},
        {kTraceTypeVerify, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.mType);
        std::string seen;
        DialogCallbackScope scope(c.mbCustomCallback ? &AnswerSeven : nullptr, &seen);
        CapturedTracer captured;
        TraceHelper point(TraceType(c.mType), "G", 25, kHere);
        EXPECT_EQ(captured.mpTracer->Trace(point, "boom"), c.mExpectedResult);
        // Only Fail prints the location line, because its level is forced to 150 while the other
        // types stay at 25.
        std::string expected = c.mType == kTraceTypeFail ? "boom\nBoard.cpp(42): Move\n" : "boom\n";
        EXPECT_EQ(captured.mOutput, expected) << "printed whatever the alert does";
        if (c.mExpectedResult == 7) {
            EXPECT_EQ(seen, "Alert|boom");
        }
    }
    // After the scope the default callback is back, and it answers 1.
    EXPECT_EQ(DisplayTraceDialog("t", "x", nullptr), 1);
}

TEST(Tracer, FormattedTextsOfTheWholeBufferOrMoreAreDropped)
{
    struct Case {
        size_t mLength;
        bool mbPrinted;
    };
    // The buffer holds 2047 characters plus the terminator; a text of 2048 or more is dropped
    // whole. A length of 0 counts as printed but produces nothing, as with empty text.
    const Case cases[] = {{0, true}, {2046, true}, {2047, true}, {2048, false}, {5000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.mLength);
        CapturedTracer captured;
        TraceHelper point(kTraceTypeTrace, "G", 25, kHere);
        std::string text(c.mLength, 'a');
        captured.TraceF(point, "%s", text.c_str());
        EXPECT_EQ(captured.mOutput, c.mbPrinted && c.mLength ? text + "\n" : "");
    }
}

TEST(Tracer, NullTextAndNullFormatWriteNothing)
{
    CapturedTracer captured;
    TraceHelper point(kTraceTypeAssert, "G", 0, kHere);
    // Even for an alerting Assert point, null text returns 0 without writing anything.
    EXPECT_EQ(captured.mpTracer->Trace(point, nullptr), 0);
    EXPECT_EQ(captured.TraceF(point, nullptr), 0);
    EXPECT_EQ(captured.mOutput, "");
}

TEST(Tracer, NullLocationPartsPrintAsNull)
{
    CapturedTracer captured;
    TraceHelper point(kTraceTypeTrace, "G", 100, ReportingLocation {});
    captured.mpTracer->Trace(point, "t");
    EXPECT_EQ(captured.mOutput, "t\n(null)(0): (null)\n");
}

struct Reentry {
    Tracer* mpTracer;
    const TraceHelper* mpPoint;
    int mInnerResult = -1;
};

// Traces again from inside the alert callback, while the outer Trace is still running, and stores
// the inner result.
int TraceFromAlert(const char*, const char*, void* context)
{
    auto* reentry = static_cast<Reentry*>(context);
    reentry->mInnerResult = reentry->mpTracer->Trace(*reentry->mpPoint, "inner");
    return 5;
}

TEST(Tracer, TraceFromInsideTheOutputPathIsDroppedAndTheGuardClears)
{
    CapturedTracer captured;
    TraceHelper point(kTraceTypeFail, "G", 0, kHere);
    Reentry reentry {captured.mpTracer, &point};
    {
        DialogCallbackScope scope(&TraceFromAlert, &reentry);
        // The outer call returns the callback's 5. The inner call returned 0 and wrote nothing.
        EXPECT_EQ(captured.mpTracer->Trace(point, "outer"), 5);
    }
    EXPECT_EQ(reentry.mInnerResult, 0);
    EXPECT_EQ(captured.mOutput, "outer\nBoard.cpp(42): Move\n");
    captured.mOutput.clear();
    TraceHelper plain(kTraceTypeTrace, "G", 0, kHere);
    // A plain point returns 0 here. The output line shows that tracing works again after the
    // nested call.
    EXPECT_EQ(captured.TraceF(plain, "after %d", 1), 0);
    EXPECT_EQ(captured.mOutput, "after 1\n") << "the guard was cleared";
}

TEST(Tracer, DefaultOutputIsStandardOutput)
{
    Tracer* tracer = CreateDefaultTracer(nullptr);
    tracer->AddRef();
    tracer->SetPrintLocations(true);
    EXPECT_TRUE(tracer->GetFlushOnWrite());
    TraceHelper point(kTraceTypeTrace, "G", 120, kHere);
    testing::internal::CaptureStdout();
    tracer->Trace(point, "to stdout");
    // Once flushing is off, the explicit fflush below is needed before the captured standard
    // output is read.
    tracer->SetFlushOnWrite(false);
    tracer->Trace(point, "");
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "to stdout\nBoard.cpp(42): Move\nBoard.cpp(42): Move\n");
    EXPECT_FALSE(tracer->GetFlushOnWrite());
    tracer->Release();
}

TEST(Tracer, ThreadsTracingAtOnceKeepEachRecordWhole)
{
    constexpr int kThreads = 8;
    constexpr int kRecords = 300;
    CapturedTracer captured;
    // At level 100 every record is followed by its location line, so the check below also confirms
    // the two lines stay together.
    TraceHelper point(kTraceTypeTrace, "G", 100, kHere);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRecords; ++i)
                captured.TraceF(point, "thread %d record %d", t, i);
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::vector<int> next(kThreads, 0);
    size_t position = 0;
    int records = 0;
    const std::string locationLine = "Board.cpp(42): Move\n";
    while (position < captured.mOutput.size()) {
        int t = -1, i = -1;
        ASSERT_EQ(
            std::sscanf(captured.mOutput.c_str() + position, "thread %d record %d", &t, &i), 2);
        ASSERT_TRUE(t >= 0 && t < kThreads);
        // Records from one thread must appear in the order that thread wrote them, though threads
        // may interleave with each other.
        EXPECT_EQ(i, next[t]++) << "each thread's records in its order";
        position = captured.mOutput.find('\n', position) + 1;
        ASSERT_EQ(captured.mOutput.compare(position, locationLine.size(), locationLine), 0)
            << "the location line follows its own record";
        position += locationLine.size();
        ++records;
    }
    EXPECT_EQ(records, kThreads * kRecords);
}

} // namespace
