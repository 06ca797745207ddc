/*
 * Checks a TraceHelper on its own. It checks the group, output type and level each trace type
 * fills in, that the point keeps its own copy of the reporting location, and that a new point
 * registers itself and gets the process-wide tracer. It also checks that destroying a point takes
 * it out of the process-wide table.
 */
#include "core/trace/TraceHelper.h"
#include "core/trace/ITraceHelperTable.h"
#include "core/trace/TraceLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Qorv::Trace;

const ReportingLocation kHere {"Here.cpp", 12, "Func"};

TEST(TraceHelper, TypeDefaultsFillGroupOutputAndLevel)
{
    struct Case {
        int mType;
        const char* mpGroup;
        int mLevel;
        const char* mpExpectedGroup;
        uint32_t mExpectedOutput;
        int mExpectedLevel;
    };
    // Assert, Verify and Fail use output 3 and Trace uses output 1. A level of 0 becomes 150 or 25
    // by type, and Fail always gets 150. Type 7 gets no default level. A null group becomes the
    // type's name, or "<Unknown>" for Trace and for types outside the known set.
    const Case cases[] = {
        {kTraceTypeAssert, nullptr, 0, "Assert", 3, 150},
        {kTraceTypeAssert, "Rules", 7, "Rules", 3, 7},
        {kTraceTypeVerify, nullptr, 0, "Verify", 3, 150},
        {kTraceTypeVerify, nullptr, 80, "Verify", 3, 80},
        {kTraceTypeTrace, nullptr, 0, "<Unknown>", 1, 25},
        {kTraceTypeTrace, "Net", 40, "Net", 1, 40},
        {kTraceTypeFail, nullptr, 5, "Fail", 3, 150},
        {kTraceTypeFail, "Files", 0, "Files", 3, 150},
        {7, nullptr, 0, "<Unknown>", 1, 0},
        {-1, "Other", 12, "Other", 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.mType << " level " << c.mLevel);
        // Casting arbitrary ints covers values outside the named trace types.
        TraceHelper point(TraceType(c.mType), c.mpGroup, c.mLevel, kHere);
        EXPECT_STREQ(point.GetGroupName(), c.mpExpectedGroup);
        EXPECT_EQ(point.GetOutputType(), c.mExpectedOutput);
        EXPECT_EQ(point.GetLevel(), c.mExpectedLevel);
        EXPECT_EQ(point.GetTraceType(), TraceType(c.mType));
    }
}

TEST(TraceHelper, CopiesTheLocationRegistersAndGetsTheTracer)
{
    ITracer* tracer = GetTracer();
    ASSERT_NE(tracer, nullptr);
    std::string file = "Temporary.cpp";
    ReportingLocation location {file.c_str(), 77, "Temp"};
    TraceHelper point(kTraceTypeTrace, "Group", 0, location);
    // Clearing the caller's struct leaves the point's copy intact. The pointer comparison below
    // shows that only the struct is copied, not the strings it points to.
    location = ReportingLocation {};
    EXPECT_EQ(point.GetReportingLocation()->mpFile, file.c_str());
    EXPECT_EQ(point.GetReportingLocation()->mnLine, 77);
    EXPECT_STREQ(point.GetReportingLocation()->mpFunction, "Temp");
    EXPECT_TRUE(point.IsEnabled());
    EXPECT_FALSE(point.IsDetached());
    // The point holds the current tracer from construction, without any explicit update.
    EXPECT_TRUE(point.IsTracerUpdated());
    EXPECT_EQ(point.GetTracer(), tracer);
    point.SetEnabled(false);
    EXPECT_FALSE(point.IsEnabled());
}

TEST(TraceHelper, DestroyingUnregistersFromTheTable)
{
    ITraceHelperTable* table = GetTraceHelperTable();
    ASSERT_NE(table, nullptr);
    ITracer* tracer = GetTracer();
    auto* point = new TraceHelper(kTraceTypeTrace, "G", 0, kHere);
    delete point;
    // The table no longer reaches the destroyed point (ASan would flag it).
    table->UpdateTracer(tracer);
    table->SetAllEnabled(true);
}

} // namespace
