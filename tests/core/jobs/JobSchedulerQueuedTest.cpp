// Ready jobs wait in the scheduler's queues until a context runs them.
#include "JobsTestSupport.h"

#include "core/jobs/JobScheduler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Qorv::Jobs;
using JobsTest::Entry;
using JobsTest::TrackingAllocator;

// Ids of the jobs in the order they ran. The id is the first argument passed to Add.
std::vector<unsigned long> g_ran;
JobContext* g_seenContext = nullptr;

void Record(unsigned long id, unsigned long, unsigned long, unsigned long)
{
    g_ran.push_back(id);
}

// With mbPassContext set, the function receives the running JobContext before the four argument
// words.
void SeeContext(JobContext* context, unsigned long id, unsigned long, unsigned long, unsigned long)
{
    g_seenContext = context;
    g_ran.push_back(id);
}

// The scheduler is not immediate (Settings with false), so Add only queues a job and nothing runs
// until the test calls RunOneJob on m_context.
class JobsQueuedScheduler : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_ran.clear();
        Start(JobsTest::Settings(&m_allocator, false));
    }
    void TearDown() override
    {
        if (m_context)
            m_context->Release();
        m_scheduler.Destroy();
        EXPECT_EQ(m_allocator.LiveBlocks(), 0u);
    }
    // Releases any held context before Destroy, the same order TearDown keeps, and then takes a
    // fresh context from the newly initialized scheduler.
    void Start(const JobScheduler::Parameters& parameters)
    {
        if (m_context)
            m_context->Release();
        m_scheduler.Destroy();
        ASSERT_TRUE(m_scheduler.Initialize(parameters));
        m_context = m_scheduler.AcquireContext();
        ASSERT_NE(m_context, nullptr);
    }
    // Affinity 255 and group 0 are the EntryPoint defaults, as JobsBasicsTest checks, so Placed(p)
    // changes only the priority.
    EntryPoint Placed(uint8_t priority, uint8_t affinity = 255, uint8_t group = 0)
    {
        EntryPoint entry = Entry(Record, priority);
        entry.mAffinity = affinity;
        entry.mGroup = group;
        return entry;
    }

    TrackingAllocator m_allocator;
    JobScheduler m_scheduler;
    JobContext* m_context = nullptr;
};

// RunOneJob returns false when there is nothing to run and true after running one job.
TEST_F(JobsQueuedScheduler, AddedJobWaitsForAContext)
{
    EXPECT_FALSE(m_context->RunOneJob());
    JobInstanceHandle job = m_scheduler.Add(Entry(Record), 1);
    EXPECT_TRUE(g_ran.empty());
    EXPECT_FALSE(job.IsDone());
    EXPECT_TRUE(m_context->RunOneJob());
    EXPECT_EQ(g_ran, std::vector<unsigned long>({1}));
    EXPECT_TRUE(job.IsDone());
    EXPECT_FALSE(m_context->RunOneJob());
}

// Jobs with a priority other than 128 run first, lowest value first: 5 (id 3), 100 (id 2), 127 (id
// 4), 200 (id 1). The two priority-128 jobs, ids 0 and 5, follow in either order, which the sum 0
// + 5 allows.
TEST_F(JobsQueuedScheduler, PriorityQueueFirstLowestValueFirstThenKeptApartThenTheRest)
{
    const uint8_t priorities[] = {128, 200, 100, 5, 127, 128};
    for (unsigned long i = 0; i < std::size(priorities); ++i)
        m_scheduler.Add(Placed(priorities[i]), i);
    while (m_context->RunOneJob()) { }
    ASSERT_EQ(g_ran.size(), 6u);
    EXPECT_EQ(std::vector<unsigned long>(g_ran.begin(), g_ran.begin() + 4),
        std::vector<unsigned long>({3, 2, 4, 1}));
    // the two ordinary jobs come last, in either order
    EXPECT_EQ(g_ran[4] + g_ran[5], 0u + 5u);
}

// The cases show that a context runs a job when their affinity masks share a bit (0x02 with 0x03)
// and not otherwise (0x02 with 0x01). A job with group 3 runs only for a context asking for group
// 3.
TEST_F(JobsQueuedScheduler, AffinityAndGroupDecideWhichContextMayRunAJob)
{
    struct Case {
        uint8_t jobAffinity, jobGroup, contextAffinity, contextGroup;
        bool runs;
    };
    const Case cases[] = {
        {255, 0, 1, 0, true},
        {0x02, 0, 0x01, 0, false},
        {0x02, 0, 0x03, 0, true},
        {255, 3, 255, 0, false},
        {255, 3, 255, 3, true},
        {0x01, 3, 0x01, 4, false},
    };
    for (const Case& c : cases) {
        g_ran.clear();
        JobInstanceHandle job = m_scheduler.Add(Placed(128, c.jobAffinity, c.jobGroup), 9);
        EXPECT_EQ(m_context->RunOneJob(c.contextAffinity, c.contextGroup), c.runs);
        EXPECT_EQ(job.IsDone(), c.runs);
        // A refused job is drained with its own affinity and group, so the next case starts with
        // an empty queue.
        while (!job.IsDone())
            m_context->RunOneJob(c.jobAffinity, c.jobGroup);
    }
}

// With room for two queued jobs, the third Add finds no slot. It first runs the best queued job on
// the adding thread (priority 10, id 1) and then queues its own.
TEST_F(JobsQueuedScheduler, FullPriorityQueueMakesTheAddingThreadRunJobs)
{
    JobScheduler::Parameters parameters = JobsTest::Settings(&m_allocator, false);
    parameters.mnPriorityQueueCapacity = 2;
    Start(parameters);
    m_scheduler.Add(Placed(10), 1);
    m_scheduler.Add(Placed(20), 2);
    EXPECT_TRUE(g_ran.empty());
    m_scheduler.Add(Placed(30), 3); // no slot: runs the best queued job first
    EXPECT_EQ(g_ran, std::vector<unsigned long>({1}));
    while (m_context->RunOneJob()) { }
    EXPECT_EQ(g_ran, std::vector<unsigned long>({1, 2, 3}));
}

// kRunModeSetGroup sets the context's group to the job's first argument, 7. The group-7 job is
// then refused for group 0 but runs for the context's own group and receives that context. A
// kRunModeSleep job still runs and records its id.
TEST_F(JobsQueuedScheduler, RunModesAndTheContextArgument)
{
    EntryPoint setGroup = Entry(Record);
    setGroup.mRunMode = EntryPoint::kRunModeSetGroup;
    m_scheduler.Add(setGroup, 7);
    EXPECT_TRUE(m_context->RunOneJob());
    EXPECT_EQ(m_context->GetGroup(), 7);

    EntryPoint withContext(kJobEnvironmentNative, reinterpret_cast<const void*>(&SeeContext), 0);
    withContext.mbPassContext = true;
    withContext.mGroup = 7;
    m_scheduler.Add(withContext, 8);
    EXPECT_FALSE(m_context->RunOneJob(255, 0));
    EXPECT_TRUE(m_context->RunOneJob(255, m_context->GetGroup()));
    EXPECT_EQ(g_seenContext, m_context);

    EntryPoint sleeper = Entry(Record);
    sleeper.mRunMode = EntryPoint::kRunModeSleep;
    m_scheduler.Add(sleeper, 1); // sleeps 1 ms after running
    EXPECT_TRUE(m_context->RunOneJob());
    EXPECT_EQ(g_ran, std::vector<unsigned long>({7, 8, 1}));
}

// Destroy runs the five queued jobs. The job never enabled and the enabled job held by a barrier
// do not run, yet every block is returned. m_context is cleared so that TearDown does not release
// it a second time.
TEST_F(JobsQueuedScheduler, DestroyRunsEveryReadyJobAndDropsJobsNeverEnabled)
{
    for (unsigned long i = 0; i < 5; ++i)
        m_scheduler.Add(Placed(i % 2 ? 50 : 128), i);
    JobInstanceHandle waiting = m_scheduler.AddNotReady(Entry(Record), 99);
    JobInstanceHandle blocked = m_scheduler.AddNotReady(Entry(Record), 98);
    blocked.AddBarrier(); // never released
    blocked.Enable();
    m_context->Release();
    m_context = nullptr;
    EXPECT_FALSE(waiting.IsDone());
    m_scheduler.Destroy();
    EXPECT_EQ(g_ran.size(), 5u);
    EXPECT_EQ(m_allocator.LiveBlocks(), 0u);
}

// After 200 acquire and release cycles no new block has been allocated, so a released context is
// handed out again.
TEST_F(JobsQueuedScheduler, ContextsAreReusedAfterRelease)
{
    int blocks = m_allocator.Allocations();
    for (int i = 0; i < 200; ++i) {
        JobContext* context = m_scheduler.AcquireContext();
        ASSERT_NE(context, nullptr);
        context->Release();
    }
    EXPECT_EQ(m_allocator.Allocations(), blocks);
}

} // namespace
