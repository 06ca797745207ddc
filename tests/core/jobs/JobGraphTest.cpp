// A job graph with barriers and start and end events, run by several
// threads: every job runs exactly once, after all of its predecessors.
#include "JobsTestSupport.h"

#include "core/jobs/JobScheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using namespace Qorv::Jobs;
using JobsTest::Entry;
using JobsTest::LoadWord;
using JobsTest::TrackingAllocator;

constexpr int kJobs = 240;
// With 240 jobs this gives join jobs at 60, 120 and 180.
constexpr int kJoinEvery = 60; // a join job with no code closes each stretch
constexpr int kThreads = 4;

struct GraphRun {
    std::vector<std::vector<int>> predecessors;
    // Each job's end event stores 1 into its own word, which later jobs read through LoadWord.
    std::vector<unsigned long> finished; // stored by each job's first end event
    std::vector<std::atomic<int>> started;
    std::vector<std::atomic<int>> ran;
    std::atomic<int> faults {0};

    GraphRun()
        : predecessors(kJobs)
        , finished(kJobs, 0)
        , started(kJobs)
        , ran(kJobs)
    {
    }
};

// Job functions receive only integer arguments, so the current run is reached through this
// pointer.
GraphRun* g_run = nullptr;

// Deterministic predecessors: up to three earlier jobs of the same stretch,
// and the join job that opened the stretch.
void BuildEdges(GraphRun& run, uint32_t seed)
{
    for (int job = 1; job < kJobs; ++job) {
        // The join job that opened the stretch, e.g. 60 for job 75.
        int stretch = job / kJoinEvery * kJoinEvery;
        if (job % kJoinEvery == 0) {
            // A join job waits on all 60 jobs of the stretch before it.
            for (int p = job - kJoinEvery; p < job; ++p)
                run.predecessors[job].push_back(p);
            continue;
        }
        run.predecessors[job].push_back(stretch);
        for (int k = 0; k < 3; ++k) {
            // A linear congruential step, so each seed always yields the same graph.
            seed = seed * 1664525u + 1013904223u;
            // For job 75, p falls in 60..74; for job 61 it is always 60, which the stretch edge
            // already covers and which is skipped.
            int p = stretch + int(seed >> 8) % (job - stretch);
            if (p != stretch)
                run.predecessors[job].push_back(p);
        }
    }
}

void MarkStarted(unsigned long job)
{
    g_run->started[job].fetch_add(1);
}

void GraphJob(unsigned long job, unsigned long, unsigned long, unsigned long)
{
    // The start event must have run exactly once before the body.
    if (g_run->started[job].load() != 1)
        g_run->faults.fetch_add(1);
    for (int p : g_run->predecessors[job]) {
        // Every predecessor's end event must already have stored 1.
        if (LoadWord(g_run->finished[p]) != 1)
            g_run->faults.fetch_add(1);
    }
    g_run->ran[job].fetch_add(1);
}

EntryPoint GraphEntry(int job)
{
    if (job % kJoinEvery == 0 && job > 0)
        return EntryPoint(); // a pure barrier: no code
    const uint8_t priorities[] = {128, 100, 200};
    // Priorities cycle through three values by job number, mixing the order in which ready jobs
    // run.
    return Entry(GraphJob, priorities[job % 3]);
}

std::vector<JobInstanceHandle> AddGraph(JobScheduler& scheduler, GraphRun& run)
{
    std::vector<JobInstanceHandle> jobs;
    for (int job = 0; job < kJobs; ++job) {
        jobs.push_back(scheduler.AddNotReady(GraphEntry(job), job));
        // A start event calls MarkStarted with the job's number.
        Event started(Event::kKindCall, reinterpret_cast<unsigned long>(&MarkStarted), job);
        jobs[job].AddEvent(started, JobInstanceHandle::kWhenStart);
        Event finished(Event::kKindStore, reinterpret_cast<unsigned long>(&run.finished[job]), 1);
        jobs[job].AddEvent(finished, JobInstanceHandle::kWhenEnd);
    }
    for (int job = 0; job < kJobs; ++job) {
        for (int p : run.predecessors[job])
            jobs[p].AddEvent(jobs[job].AddBarrier(), JobInstanceHandle::kWhenEnd);
    }
    return jobs;
}

void ExpectEachJobRanOnceInOrder(GraphRun& run, const std::vector<JobInstanceHandle>& jobs)
{
    for (int job = 0; job < kJobs; ++job) {
        bool hasCode = !(job % kJoinEvery == 0 && job > 0);
        EXPECT_TRUE(jobs[job].IsDone()) << job;
        EXPECT_EQ(run.started[job].load(), 1) << job;
        // Join jobs have no code, but their start and end events still fire.
        EXPECT_EQ(run.ran[job].load(), hasCode ? 1 : 0) << job;
        EXPECT_EQ(LoadWord(run.finished[job]), 1u) << job;
    }
    EXPECT_EQ(run.faults.load(), 0);
}

TEST(JobsGraph, WorkerThreadsRunEachJobOnceInDependencyOrder)
{
    TrackingAllocator allocator;
    JobScheduler scheduler;
    JobScheduler::Parameters parameters = JobsTest::Settings(&allocator, false);
    parameters.mnJobInstancesInAdvance = 16; // small blocks: pools grow under load
    parameters.mnSyncWaitersPerBlock = 8;
    ASSERT_TRUE(scheduler.Initialize(parameters));

    std::atomic<bool> stop {false};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            JobContext* context = scheduler.AcquireContext();
            while (!stop.load()) {
                // Yields when no job was ready, so idle workers do not spin.
                if (!context->RunOneJob())
                    std::this_thread::yield();
            }
            context->Release();
        });
    }
    for (uint32_t round = 0; round < 8; ++round) {
        GraphRun run;
        g_run = &run;
        BuildEdges(run, round + 1);
        std::vector<JobInstanceHandle> jobs = AddGraph(scheduler, run);
        // Enabling from the last job down means later jobs become enabled first and must still
        // wait for their barriers.
        for (int job = kJobs; job-- > 0;)
            jobs[job].Enable();
        for (int job = 0; job < kJobs; ++job)
            jobs[job].SleepOn();
        ExpectEachJobRanOnceInOrder(run, jobs);
    }
    stop.store(true);
    for (std::thread& worker : workers)
        worker.join();
    scheduler.Destroy();
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(JobsGraph, ImmediateJobsRunOnTheThreadsThatReleaseThem)
{
    TrackingAllocator allocator;
    JobScheduler scheduler;
    // No worker threads are started here, so every job has to run on the threads that enable jobs
    // or release barriers.
    ASSERT_TRUE(scheduler.Initialize(JobsTest::Settings(&allocator, true)));
    for (uint32_t round = 0; round < 8; ++round) {
        GraphRun run;
        g_run = &run;
        BuildEdges(run, round + 11);
        std::vector<JobInstanceHandle> jobs = AddGraph(scheduler, run);
        std::vector<std::thread> enablers;
        for (int t = 0; t < kThreads; ++t) {
            // Each thread enables every fourth job, starting at its own index.
            enablers.emplace_back([&jobs, t] {
                for (int job = t; job < kJobs; job += kThreads)
                    jobs[job].Enable();
            });
        }
        for (std::thread& enabler : enablers)
            enabler.join();
        // Checked right after the joins, with no sleeping, because nothing else runs jobs.
        ExpectEachJobRanOnceInOrder(run, jobs);
    }
    scheduler.Destroy();
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

void Nothing(unsigned long, unsigned long, unsigned long, unsigned long) { }

TEST(JobsGraph, SleepersOnOneJobAllWakeWhenItEnds)
{
    TrackingAllocator allocator;
    JobScheduler scheduler;
    ASSERT_TRUE(scheduler.Initialize(JobsTest::Settings(&allocator, false)));
    JobInstanceHandle job = scheduler.AddNotReady(Entry(Nothing));
    std::atomic<int> woken {0};
    std::vector<std::thread> sleepers;
    for (int t = 0; t < kThreads; ++t) {
        sleepers.emplace_back([&] {
            // All four threads sleep on the same job, and each must see it done on waking.
            job.SleepOn();
            if (job.IsDone())
                woken.fetch_add(1);
        });
    }
    job.Enable();
    JobContext* context = scheduler.AcquireContext();
    // Runs jobs on this thread until the one job has run.
    while (!context->RunOneJob()) { }
    context->Release();
    for (std::thread& sleeper : sleepers)
        sleeper.join();
    EXPECT_EQ(woken.load(), kThreads);
    scheduler.Destroy();
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

} // namespace
