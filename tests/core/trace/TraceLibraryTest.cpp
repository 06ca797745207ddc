/*
 * Checks the process-wide entry points: the table and tracer are made once and shared, no server
 * is installed, and Shutdown is final. Anything that would change process state runs in a child
 * process through EXPECT_EXIT. The child's exit code reports the first failed step, so other tests
 * keep a live library.
 */
#include "core/trace/TraceTestSupport.h"

#include "core/trace/ITraceHelperTable.h"
#include "core/trace/TraceHelper.h"
#include "core/trace/TracePoint.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using namespace Qorv::Trace;

const ReportingLocation kHere {"Lib.cpp", 1, "F"};

TEST(TraceLibrary, GetServerAnswersNullButLeavesTableAndTracerInstalled)
{
    // No server is reported before or after the table and tracer are made.
    EXPECT_EQ(GetServer(), nullptr);
    ITraceHelperTable* table = GetTraceHelperTable();
    ITracer* tracer = GetTracer();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(tracer, nullptr);
    EXPECT_EQ(GetServer(), nullptr);
    EXPECT_EQ(GetTraceHelperTable(), table) << "made once";
    EXPECT_EQ(GetTracer(), tracer);
    EXPECT_NE(tracer->AsInterface(ITracer::kInterfaceId), nullptr);
    EXPECT_NE(table->AsInterface(ITraceHelperTable::kInterfaceId), nullptr);
    TraceHelper point(kTraceTypeTrace, "G", 0, kHere);
    EXPECT_EQ(point.GetTracer(), tracer);
}

// Child-process checks: each returns 0 when it holds, else the number of the
// first failed step, as the exit code.
int ShutdownIsFinal()
{
    TraceHelper before(kTraceTypeTrace, "G", 0, kHere);
    if (!GetTracer() || before.GetTracer() != GetTracer())
        return 1;
    // After this call every getter answers null, and points made earlier are handed a null tracer.
    Shutdown();
    if (GetServer() || GetTraceHelperTable() || GetTracer())
        return 2;
    if (before.GetTracer() != nullptr)
        return 3; // would point at the released tracer
    // A formatted trace through the orphaned point writes nothing and returns 0.
    if (TraceFormatted(before, "after shutdown") != 0)
        return 4;
    TraceHelper after(kTraceTypeTrace, "G", 0, kHere);
    // Points made after shutdown start detached and disabled, and no new table is created for
    // them.
    if (!after.IsDetached() || after.IsEnabled())
        return 5;
    QORV_TRACE_ERROR("Test", "silent %d", 1);
    Shutdown(); // a second call is harmless
    return 0;
}

int FirstUseFromManyThreads()
{
    constexpr int kThreads = 8;
    // Holds every thread until all have started, so the first calls to the getters race each
    // other.
    std::atomic<bool> go {false};
    std::vector<ITracer*> tracers(kThreads);
    std::vector<ITraceHelperTable*> tables(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            TraceHelper point(kTraceTypeTrace, "G", 0, kHere);
            tables[t] = GetTraceHelperTable();
            tracers[t] = GetTracer();
            // A null entry marks a thread whose point did not get the tracer it read, and the
            // check below then fails.
            if (point.GetTracer() != tracers[t])
                tracers[t] = nullptr;
        });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        // Every thread must see the same non-null table and tracer, so only one of each was
        // created.
        if (!tracers[t] || tracers[t] != tracers[0] || !tables[t] || tables[t] != tables[0])
            return 1;
    }
    return 0;
}

class TraceLibraryProcess : public testing::Test {
protected:
    // A fresh process: the threadsafe style runs the test again from the start.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(TraceLibraryProcess, ShutdownIsFinalAndTracePointsLoseTheTracer)
{
    // std::exit turns the step number into the child's exit code, and 0 means every step held.
    EXPECT_EXIT(std::exit(ShutdownIsFinal()), testing::ExitedWithCode(0), "");
}

TEST_F(TraceLibraryProcess, FirstUseFromManyThreadsMakesOneTableAndTracer)
{
    EXPECT_EXIT(std::exit(FirstUseFromManyThreads()), testing::ExitedWithCode(0), "");
}

TEST_F(TraceLibraryProcess, TracingFromStaticDestructorsAfterExitIsSafe)
{
    struct LateLogger {
        // Runs during exit, after the library's own statics have been destroyed. The child must
        // still exit with code 0.
        ~LateLogger() { QORV_TRACE_ERROR("Test", "late %d", 2); }
    };
    EXPECT_EXIT(
        {
            static LateLogger early; // made before the library: destroyed after it
            QORV_TRACE("Test", 0, "first use");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
