// The scheduler as the audio engine uses it: the thread that makes a job
// ready runs it at once.
#include "JobsTestSupport.h"

#include "core/jobs/JobScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Qorv::Jobs;
using JobsTest::Entry;
using JobsTest::TrackingAllocator;

// Collects, in call order, the texts logged by job bodies and by call events; SetUp clears it and
// g_runs before each test, so every expectation reads only that test's activity.
std::vector<std::string> g_log;
int g_runs = 0;

// A job body with the four-word JobFunction signature that only counts its calls, so a test can
// tell whether the scheduler ran the job, and how often, at each point.
void CountRun(unsigned long, unsigned long, unsigned long, unsigned long)
{
    ++g_runs;
}

void LogRun(unsigned long, unsigned long, unsigned long, unsigned long)
{
    g_log.push_back("run");
}

// Target of the call events built by LogEvent: it receives the event's third word, which holds a C
// string address, and appends that text. Only string literals are passed, so the text outlives the
// event.
void LogText(unsigned long text)
{
    g_log.push_back(reinterpret_cast<const char*>(text));
}

// Builds a kKindCall event whose second word is LogText's address and whose third is the text, so
// running the event logs that text.
Event LogEvent(const char* text)
{
    return Event(Event::kKindCall, reinterpret_cast<unsigned long>(&LogText),
        reinterpret_cast<unsigned long>(text));
}

// Each test gets a scheduler in immediate mode (Settings with true) over a tracking allocator.
// TearDown then checks that Destroy returned every block and that no free named an unknown block
// or a wrong size.
class JobsImmediateScheduler : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_runs = 0;
        g_log.clear();
        ASSERT_TRUE(m_scheduler.Initialize(JobsTest::Settings(&m_allocator, true)));
    }
    void TearDown() override
    {
        m_scheduler.Destroy();
        EXPECT_EQ(m_allocator.LiveBlocks(), 0u);
        EXPECT_EQ(m_allocator.BadFrees(), 0);
    }

    // Declared before m_scheduler, so the allocator is constructed first and destroyed last, after
    // the scheduler that uses it.
    TrackingAllocator m_allocator;
    JobScheduler m_scheduler;
};

// On an immediate scheduler, Add runs the job on the calling thread before it returns. The handle
// stays valid and reads done, and SleepOn and Enable on a finished job change nothing.
TEST_F(JobsImmediateScheduler, AddReturnsAfterTheJobRanAndItsHandleReadsDone)
{
    JobInstanceHandle handle = m_scheduler.Add(Entry(CountRun));
    EXPECT_EQ(g_runs, 1);
    EXPECT_TRUE(handle.Valid());
    EXPECT_TRUE(handle.IsDone());
    handle.SleepOn(); // returns at once
    handle.Enable(); // no further run
    EXPECT_EQ(g_runs, 1);
}

// A job from AddNotReady waits for three things: both barriers released and Enable.
// next_permutation starts from the sorted {0, 1, 2}, so the loop visits all 3! = 6 orders. In each
// order the job must run exactly once, inside the third step.
TEST_F(JobsImmediateScheduler, NotReadyJobWaitsForBothBarriersAndEnableInAnyOrder)
{
    std::vector<int> order = {0, 1, 2}; // barrier one, barrier two, Enable
    do {
        g_runs = 0;
        JobInstanceHandle job = m_scheduler.AddNotReady(Entry(CountRun));
        Event barriers[2] = {job.AddBarrier(), job.AddBarrier()};
        // Checking before every step, not only at the end, shows that neither of the first two
        // steps, in any order, is enough to start the job.
        for (size_t step = 0; step < order.size(); ++step) {
            EXPECT_EQ(g_runs, 0);
            EXPECT_FALSE(job.IsDone());
            if (order[step] == 2)
                job.Enable();
            else
                barriers[order[step]].Run();
        }
        EXPECT_EQ(g_runs, 1);
        EXPECT_TRUE(job.IsDone());
    } while (std::next_permutation(order.begin(), order.end()));
}

// Enable takes away at most one of the job's conditions. A second Enable leaves the barrier still
// holding, so the job runs only when the barrier is released.
TEST_F(JobsImmediateScheduler, EnableCountsOnlyOnce)
{
    JobInstanceHandle job = m_scheduler.AddNotReady(Entry(CountRun));
    Event barrier = job.AddBarrier();
    job.Enable();
    job.Enable(); // must not stand in for the barrier
    EXPECT_EQ(g_runs, 0);
    barrier.Run();
    EXPECT_EQ(g_runs, 1);
}

// A default handle names no job. It reads done, SleepOn and Enable do nothing, and AddBarrier
// returns an empty event. AddEvent runs the event at once and returns true, as for a job that
// already ended.
TEST_F(JobsImmediateScheduler, HandleWithoutInstance)
{
    JobInstanceHandle none;
    EXPECT_FALSE(none.Valid());
    EXPECT_TRUE(none.IsDone());
    none.SleepOn();
    none.Enable();
    EXPECT_EQ(none.AddBarrier().mKind, uint32_t(Event::kKindNone));
    EXPECT_TRUE(none.AddEvent(LogEvent("now"), JobInstanceHandle::kWhenEnd));
    EXPECT_EQ(g_log, std::vector<std::string>({"now"}));
}

// Start events run before the body and end events after it, each group in the order added,
// whatever order the two kinds were added in. Once the job is done, AddEvent runs the event at
// once for either kind, so the log grows from 5 to 7 entries with "late start" last.
TEST_F(JobsImmediateScheduler, StartAndEndEventsRunInOrderAndLateOnesRunAtOnce)
{
    JobInstanceHandle job = m_scheduler.AddNotReady(Entry(LogRun));
    job.AddEvent(LogEvent("end 1"), JobInstanceHandle::kWhenEnd);
    job.AddEvent(LogEvent("start 1"), JobInstanceHandle::kWhenStart);
    job.AddEvent(LogEvent("start 2"), JobInstanceHandle::When(7)); // any other value: start
    job.AddEvent(LogEvent("end 2"), JobInstanceHandle::kWhenEnd);
    EXPECT_TRUE(g_log.empty());
    job.Enable();
    EXPECT_EQ(g_log, std::vector<std::string>({"start 1", "start 2", "run", "end 1", "end 2"}));
    job.AddEvent(LogEvent("late end"), JobInstanceHandle::kWhenEnd);
    job.AddEvent(LogEvent("late start"), JobInstanceHandle::kWhenStart);
    EXPECT_EQ(g_log.back(), "late start");
    EXPECT_EQ(g_log.size(), 7u);
}

// Run on a kKindStore or kKindStoreWord event writes its third word to the address in its second.
// kKindNone and a kind outside the named ones write nothing, so word stays 0.
TEST(JobsEvent, KindsAndCounters)
{
    unsigned long word = 0;
    const unsigned long address = reinterpret_cast<unsigned long>(&word);
    struct Case {
        uint32_t kind;
        unsigned long expected;
    };
    const Case cases[] = {{Event::kKindStore, 0x1234}, {Event::kKindStoreWord, 0x1234},
        {Event::kKindNone, 0}, {0x77, 0}};
    for (const Case& c : cases) {
        word = 0;
        Event(c.kind, address, 0x1234).Run();
        EXPECT_EQ(word, c.expected) << c.kind;
    }

    g_log.clear();
    // With mpCounter set, each Run lowers the counter, and only the run that takes it from 1 to 0
    // acts: 3→2 and 2→1 do nothing, 1→0 logs, and the later run below 0 does not act again.
    std::atomic<int32_t> counter {3};
    Event counted = LogEvent("third");
    counted.mpCounter = &counter;
    counted.Run();
    counted.Run();
    EXPECT_TRUE(g_log.empty());
    counted.Run(); // the run that brings the counter to 0 acts
    EXPECT_EQ(g_log, std::vector<std::string>({"third"}));
    counted.Run();
    EXPECT_EQ(g_log.size(), 1u);
    Event().Run(); // empty: nothing
}

// mnJobInstancesInAdvance = 1 makes the scheduler reuse A's finished instance for B, and the
// unchanged allocation count shows it. Handle a must still act as the handle of a finished job:
// its barrier is empty, its Enable does not reach B, and its end event runs at once instead of
// waiting for B.
TEST_F(JobsImmediateScheduler, StaleHandleNeverTouchesTheJobReusingItsInstance)
{
    m_scheduler.Destroy();
    JobScheduler::Parameters parameters = JobsTest::Settings(&m_allocator, true);
    parameters.mnJobInstancesInAdvance = 1; // one instance per block: B reuses A's
    ASSERT_TRUE(m_scheduler.Initialize(parameters));

    // Counted after Initialize, so any block that either Add allocated would raise the count.
    int blocks = m_allocator.Allocations();
    JobInstanceHandle a = m_scheduler.Add(Entry(CountRun));
    JobInstanceHandle b = m_scheduler.AddNotReady(Entry(CountRun));
    EXPECT_EQ(m_allocator.Allocations(), blocks); // B took A's instance
    EXPECT_TRUE(a.IsDone());
    EXPECT_FALSE(b.IsDone());
    EXPECT_EQ(a.AddBarrier().mKind, uint32_t(Event::kKindNone));
    a.Enable();
    EXPECT_EQ(g_runs, 1); // B was not enabled through A's handle
    a.AddEvent(LogEvent("A ended"), JobInstanceHandle::kWhenEnd);
    EXPECT_EQ(g_log, std::vector<std::string>({"A ended"}));
    b.Enable();
    EXPECT_EQ(g_runs, 2);
    EXPECT_EQ(g_log.size(), 1u); // A's event did not wait for B
}

unsigned long g_nextLink = 0;
int g_chainFaults = 0;

// Each link receives its index as its first argument and counts a fault if it runs before the link
// in front of it.
void ChainLink(unsigned long index, unsigned long, unsigned long, unsigned long)
{
    if (index != g_nextLink)
        ++g_chainFaults;
    g_nextLink = index + 1;
}

// Each link's end event releases the next link's barrier. Links are enabled from last to first, so
// every later link is enabled but still held by its barrier. Enabling link 0 then runs all 50000
// links in order within that one call.
TEST_F(JobsImmediateScheduler, LongChainRunsInOrderWithoutNestingCalls)
{
    constexpr unsigned long kLinks = 50000;
    g_nextLink = 0;
    g_chainFaults = 0;
    std::vector<JobInstanceHandle> links;
    for (unsigned long i = 0; i < kLinks; ++i) {
        links.push_back(m_scheduler.AddNotReady(Entry(ChainLink), i));
        if (i > 0)
            links[i - 1].AddEvent(links[i].AddBarrier(), JobInstanceHandle::kWhenEnd);
    }
    // The i-- > 0 form counts i from kLinks - 1 down to 0 without an unsigned wrap in the
    // condition.
    for (unsigned long i = kLinks; i-- > 0;)
        links[i].Enable(); // the last Enable starts the whole chain
    EXPECT_EQ(g_nextLink, kLinks);
    EXPECT_EQ(g_chainFaults, 0);
    EXPECT_TRUE(links.back().IsDone());
}

// Handle of the job under test. The test sets it before Enable so that the running body can add a
// barrier to its own instance.
JobInstanceHandle g_self;
Event g_heldBack;

// Only the first run adds the barrier. The second run, started by releasing it, adds none, so the
// job can finish.
void HoldBackOnce(unsigned long, unsigned long, unsigned long, unsigned long)
{
    if (++g_runs == 1)
        g_heldBack = g_self.AddBarrier();
}

// A barrier added while the job runs keeps it from finishing: after the first run the job is not
// done and its end event has not fired. Releasing the barrier runs the body a second time, and
// only then is the job done and "end" logged once.
TEST_F(JobsImmediateScheduler, BarrierAddedWhileRunningRunsTheJobAgainWhenReleased)
{
    g_self = m_scheduler.AddNotReady(Entry(HoldBackOnce));
    g_self.AddEvent(LogEvent("end"), JobInstanceHandle::kWhenEnd);
    g_self.Enable();
    EXPECT_EQ(g_runs, 1);
    EXPECT_FALSE(g_self.IsDone());
    EXPECT_TRUE(g_log.empty());
    g_heldBack.Run();
    EXPECT_EQ(g_runs, 2);
    EXPECT_TRUE(g_self.IsDone());
    EXPECT_EQ(g_log, std::vector<std::string>({"end"}));
}

// Lets a job body reach the fixture's scheduler. The test sets it before adding AddInner.
JobScheduler* g_scheduler = nullptr;

// A job added from inside a running job also runs at once, so the inner handle already reads done
// when Add returns.
void AddInner(unsigned long, unsigned long, unsigned long, unsigned long)
{
    JobInstanceHandle inner = g_scheduler->Add(Entry(CountRun));
    g_log.push_back(inner.IsDone() ? "inner done" : "inner pending");
}

TEST_F(JobsImmediateScheduler, JobAddedByAJobRunsBeforeAddReturns)
{
    g_scheduler = &m_scheduler;
    m_scheduler.Add(Entry(AddInner));
    EXPECT_EQ(g_log, std::vector<std::string>({"inner done"}));
    EXPECT_EQ(g_runs, 1);
}

std::vector<JobMetrics> g_metrics;

// Profiling callback. It checks that the user data from Parameters is passed back unchanged and
// keeps each report.
void Collect(const JobMetrics& metrics, void* userData)
{
    EXPECT_EQ(userData, &g_metrics);
    g_metrics.push_back(metrics);
}

// Only jobs added while profiling is enabled are reported: three jobs run, but exactly one report
// arrives. It carries the entry's name and priority, and its start time is not after its end time.
TEST_F(JobsImmediateScheduler, ProfilingReportsEveryJobWhileEnabled)
{
    m_scheduler.Destroy();
    JobScheduler::Parameters parameters = JobsTest::Settings(&m_allocator, true);
    parameters.mpProfilingCallback = Collect;
    parameters.mpProfilingUserData = &g_metrics;
    ASSERT_TRUE(m_scheduler.Initialize(parameters));
    g_metrics.clear();
    EntryPoint entry = Entry(CountRun, 90);
    entry.SetName("MixJob");
    m_scheduler.Add(entry);
    EXPECT_TRUE(g_metrics.empty()); // profiling is off by default
    m_scheduler.SetProfilingEnabled(true);
    m_scheduler.Add(entry);
    m_scheduler.SetProfilingEnabled(false);
    m_scheduler.Add(entry);
    ASSERT_EQ(g_metrics.size(), 1u);
    EXPECT_STREQ(g_metrics[0].mName, "MixJob");
    EXPECT_EQ(g_metrics[0].mPriority, 90);
    EXPECT_LE(g_metrics[0].mStartNanoseconds, g_metrics[0].mEndNanoseconds);
    EXPECT_EQ(g_runs, 3);
}

} // namespace
