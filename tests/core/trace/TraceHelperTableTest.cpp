/*
 * Checks the helper table created over a recording allocator: how its pointer array is allocated
 * and grown, the order in which it hands tracers to registered points, how it unregisters, and how
 * it behaves when memory runs out. Each test owns a table through OwnTable so that its allocations
 * can be counted. The last test uses the process-wide table's ReserveHelper instead. Points
 * registered in a test's own table are unregistered before they are destroyed, so the table never
 * keeps a pointer to a dead point.
 */
#include "core/trace/TraceTestSupport.h"

#include "core/trace/TraceAllocator.h"
#include "core/trace/TraceHelper.h"
#include "core/trace/TraceHelperTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Qorv::Trace;
using TraceTest::RecordingAllocator;

const ReportingLocation kHere {"Here.cpp", 3, "Func"};

// Records the order in which a table hands out tracers.
class LoggingHelper : public TraceHelper {
public:
    // Logs its group name each time a table hands it a tracer. That lets a test read the table's
    // visiting order from the log.
    LoggingHelper(const char* name, std::vector<std::string>& log)
        : TraceHelper(kTraceTypeTrace, name, 0, kHere)
        , m_Log(log)
    {
    }
    void UpdateTracer(ITracer* tracer) override
    {
        // Logged before the base update runs, so a point is logged even when it is handed a null
        // tracer.
        m_Log.push_back(GetGroupName());
        TraceHelper::UpdateTracer(tracer);
    }

private:
    // Refers to a log owned by the test, which must outlive the helper.
    std::vector<std::string>& m_Log;
};

// A table of our own over a recording allocator, released at the end.
struct OwnTable {
    RecordingAllocator mAllocator;
    // Created with no references; the constructor takes the first one and the destructor's Release
    // drops it.
    TraceHelperTable* mpTable = CreateDefaultTraceHelperTable(&mAllocator);
    OwnTable() { mpTable->AddRef(); }
    ~OwnTable() { mpTable->Release(); }
};

// The array is allocated on the first registration, not with the table. Going past 4096 entries
// allocates an 8192-entry array and frees the old one with its byte size.
TEST(TraceHelperTable, ArrayStartsAt4096EntriesThenDoubles)
{
    OwnTable own;
    std::vector<std::unique_ptr<TraceHelper>> points;
    for (int i = 0; i < 4097; ++i)
        points.push_back(std::make_unique<TraceHelper>(kTraceTypeTrace, "G", 0, kHere));
    const std::vector<RecordingAllocator::Call>& allocs = own.mAllocator.mAllocs;
    size_t objectAllocs = allocs.size(); // the table itself
    own.mpTable->RegisterHelper(*points[0]);
    ASSERT_EQ(allocs.size(), objectAllocs + 1);
    EXPECT_EQ(allocs.back().mSize, 4096 * sizeof(TraceHelper*));
    for (int i = 1; i < 4096; ++i)
        own.mpTable->RegisterHelper(*points[i]);
    EXPECT_EQ(allocs.size(), objectAllocs + 1) << "4096 entries fit without growing";
    own.mpTable->RegisterHelper(*points[4096]);
    ASSERT_EQ(allocs.size(), objectAllocs + 2);
    EXPECT_EQ(allocs.back().mSize, 8192 * sizeof(TraceHelper*));
    ASSERT_EQ(own.mAllocator.mFrees.size(), 1u);
    EXPECT_EQ(own.mAllocator.mFrees[0].mSize, 4096 * sizeof(TraceHelper*)) << "freed with its size";

    // Reaching all 4097 points after the move shows that every entry was copied into the new
    // array.
    Tracer* tracer = CreateDefaultTracer(&own.mAllocator);
    own.mpTable->UpdateTracer(tracer);
    for (const auto& point : points)
        ASSERT_EQ(point->GetTracer(), tracer) << "every moved entry is still reached";
    for (const auto& point : points)
        own.mpTable->UnregisterHelper(*point);
    // The tracer was never referenced, so AddRef raises its count from 0 to 1 and Release drops it
    // back to 0, which frees it.
    tracer->AddRef();
    tracer->Release();
}

// Removal keeps the order of the remaining entries. With a, b, c, a stored, removing b leaves a,
// c, a, not a swapped a, a, c.
TEST(TraceHelperTable, UpdatesInArrayOrderAndUnregistersTheFirstMatch)
{
    OwnTable own;
    std::vector<std::string> log;
    LoggingHelper a("a", log), b("b", log), c("c", log);
    for (TraceHelper* point : {&a, &b, &c, &a})
        own.mpTable->RegisterHelper(*point);
    // Only after this call is b's tracer null.
    own.mpTable->UnregisterHelper(b);
    EXPECT_EQ(b.GetTracer(), nullptr) << "unregistering hands a null tracer";

    struct Step {
        const char* mpWhat;
        std::function<void()> mAction;
        std::vector<std::string> mExpected;
    };
    const Step steps[] = {
        {"after removing b", [&] { own.mpTable->UpdateTracer(); }, {"a", "c", "a"}},
        {"b appended again", [&] { own.mpTable->RegisterHelper(b); }, {"b"}},
        {"order with b last", [&] { own.mpTable->UpdateTracer(); }, {"a", "c", "a", "b"}},
        {"first a removed",
            [&] {
                // Removes only the first of the two a entries, leaving c, a, b. The leading "a" in
                // the expected log comes from a being handed a null tracer.
                own.mpTable->UnregisterHelper(a);
                own.mpTable->UpdateTracer();
            },
            {"a", "c", "a", "b"}},
        {"an unknown point changes nothing",
            [&] {
                LoggingHelper stranger("x", log);
                // Drops anything logged while the stranger was being made, so the step sees only
                // the unregister and update calls.
                log.clear();
                own.mpTable->UnregisterHelper(stranger);
                own.mpTable->UpdateTracer();
            },
            {"x", "c", "a", "b"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mpWhat);
        log.clear();
        step.mAction();
        EXPECT_EQ(log, step.mExpected);
    }
    // a is listed once because its first entry was removed in the steps above.
    for (TraceHelper* point : {&a, &b, &c})
        own.mpTable->UnregisterHelper(*point);
}

TEST(TraceHelperTable, RegisterHandsTheStoredTracerAndSetAllEnabledReachesEveryPoint)
{
    OwnTable own;
    Tracer* tracer = CreateDefaultTracer(&own.mAllocator);
    tracer->AddRef();
    // The tracer is stored before any point registers, so registration itself must hand it over.
    own.mpTable->UpdateTracer(tracer);
    TraceHelper first(kTraceTypeTrace, "G", 0, kHere);
    TraceHelper second(kTraceTypeFail, "G", 0, kHere);
    own.mpTable->RegisterHelper(first);
    own.mpTable->RegisterHelper(second);
    EXPECT_EQ(first.GetTracer(), tracer);
    own.mpTable->SetAllEnabled(false);
    EXPECT_FALSE(first.IsEnabled());
    EXPECT_FALSE(second.IsEnabled());
    own.mpTable->SetAllEnabled(true);
    EXPECT_TRUE(first.IsEnabled() && second.IsEnabled());
    own.mpTable->UpdateTracer(nullptr);
    EXPECT_EQ(second.GetTracer(), nullptr);
    own.mpTable->UnregisterHelper(first);
    own.mpTable->UnregisterHelper(second);
    tracer->Release();
}

TEST(TraceHelperTable, FullArrayWithoutMemoryLeavesThePointSilent)
{
    OwnTable own;
    Tracer* tracer = CreateDefaultTracer(&own.mAllocator);
    tracer->AddRef();
    own.mpTable->UpdateTracer(tracer);
    // The table is still empty, so the first registration needs the array allocation, and that
    // allocation now fails.
    own.mAllocator.mbRefuse = true;
    TraceHelper point(kTraceTypeTrace, "G", 0, kHere);
    own.mpTable->RegisterHelper(point);
    // The failed registration replaces the tracer the point got at construction with null.
    EXPECT_EQ(point.GetTracer(), nullptr);
    own.mpTable->UpdateTracer(tracer);
    EXPECT_EQ(point.GetTracer(), nullptr) << "never stored, so never reached";
    own.mAllocator.mbRefuse = false;
    tracer->Release();
}

TEST(TraceHelperTable, ReserveHelperMakesARegisteredPoint)
{
    ITraceHelperTable* table = GetTraceHelperTable();
    ASSERT_NE(table, nullptr);
    TraceHelper* point = table->ReserveHelper(kTraceTypeVerify, nullptr, 0, kHere);
    ASSERT_NE(point, nullptr);
    EXPECT_STREQ(point->GetGroupName(), "Verify");
    EXPECT_EQ(point->GetLevel(), 150);
    EXPECT_EQ(point->GetTracer(), GetTracer());
    EXPECT_FALSE(point->IsDetached());
    point->~TraceHelper(); // the library never frees reserved points
    // Returns the storage through the library allocator, with the size of a TraceHelper.
    GetLibraryAllocator()->Free(point, sizeof(TraceHelper));
}

} // namespace
