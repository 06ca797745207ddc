/*
 * Checks the job system's parts apart from queuing: how EntryPoint keeps names, defaults and code,
 * how ticks relate to the thread clock, how the process-wide jobs allocator is set and used, and
 * how a scheduler's lifetime behaves. The scheduler tests use TrackingAllocator to see each
 * block's name and alignment and to confirm that Destroy, or an Initialize that fails partway,
 * gives every block back.
 */
#include "JobsTestSupport.h"

#include "core/jobs/EntryPoint.h"
#include "core/jobs/JobScheduler.h"
#include "core/jobs/JobTicks.h"
#include "core/jobs/JobsAllocator.h"
#include "core/thread/ThreadTime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Qorv::Jobs;
using JobsTest::TrackingAllocator;

// Its address serves as the code of entry points that these tests never run.
void Nothing(unsigned long, unsigned long, unsigned long, unsigned long) { }

// SetName replaces the previous name and keeps at most 47 characters: sixty 'n' become the first
// 47. Both "" and nullptr give an empty name.
TEST(JobsEntryPoint, NameIsCutTo47Characters)
{
    const std::string sixty(60, 'n');
    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"AudCorPreMixJob", "AudCorPreMixJob"},
        {sixty.c_str(), sixty.substr(0, 47)},
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        EntryPoint entry;
        entry.SetName("previous name");
        entry.SetName(c.name);
        EXPECT_EQ(std::string(entry.GetName()), c.expected);
    }
}

// GetCode returns the code only for the native environment. Environment 1 gets nullptr even though
// it was given the same address.
TEST(JobsEntryPoint, DefaultsAndCodeOnlyForTheNativeEnvironment)
{
    EntryPoint empty;
    EXPECT_EQ(empty.GetCode(), nullptr);
    EXPECT_EQ(empty.mPriority, 128);
    EXPECT_EQ(empty.mAffinity, 255);
    EXPECT_EQ(empty.mGroup, 0);
    EXPECT_EQ(empty.mThreadLocalRow, 255);

    const void* code = reinterpret_cast<const void*>(&Nothing);
    EntryPoint native(kJobEnvironmentNative, code, 0);
    EXPECT_EQ(native.GetCode(), code);
    EntryPoint other(JobEnvironment(1), code, 128);
    EXPECT_EQ(other.GetCode(), nullptr);
    EntryPoint copy = native; // entry points are copied from templates
    EXPECT_EQ(copy.GetCode(), code);
}

// GetTicks is the thread clock in milliseconds, seconds * 1000 + nanoseconds / 1000000, so it lies
// between two clock reads taken around it. TicksToSeconds divides by 1000 and keeps the sign: 1500
// → 1.5, -250 → -0.25.
TEST(JobsTicks, MillisecondsOfTheThreadClock)
{
    Qorv::Thread::ThreadTime before = Qorv::Thread::GetThreadTime();
    int64_t ticks = GetTicks();
    Qorv::Thread::ThreadTime after = Qorv::Thread::GetThreadTime();
    EXPECT_GE(ticks, before.mSeconds * 1000 + before.mNanoseconds / 1000000);
    EXPECT_LE(ticks, after.mSeconds * 1000 + after.mNanoseconds / 1000000);

    EXPECT_FLOAT_EQ(TicksToSeconds(1500), 1.5f);
    EXPECT_FLOAT_EQ(TicksToSeconds(0), 0.0f);
    EXPECT_FLOAT_EQ(TicksToSeconds(-250), -0.25f);
}

// SetAllocatorPtr returns the allocator it replaces. A scheduler whose Parameters name no
// allocator takes its blocks from this one, seen by the "JobSchedulerImpl" name. The saved
// allocator is put back at the end, so later tests see what they started with.
TEST(JobsAllocator, SetReturnsThePreviousAndSchedulersUseIt)
{
    TrackingAllocator library;
    Qorv::Allocator::ICoreAllocator* saved = SetAllocatorPtr(&library);
    EXPECT_EQ(GetAllocatorPtr(), &library);
    {
        JobScheduler scheduler;
        ASSERT_TRUE(scheduler.Initialize(JobScheduler::Parameters()));
        EXPECT_TRUE(library.SawName("JobSchedulerImpl"));
    }
    EXPECT_EQ(library.LiveBlocks(), 0u);
    TrackingAllocator other;
    SetAllocator(other);
    EXPECT_EQ(SetAllocatorPtr(saved), &other);
}

// A second Initialize fails. The implementation block is aligned to 128, the pools and the sleep
// semaphore come from mpAllocator, and the metrics pool comes from mpMetricsAllocator; Destroy
// empties both allocators.
TEST(JobsScheduler, InitializeNamesItsBlocksAndDestroyFreesThemAll)
{
    TrackingAllocator allocator;
    TrackingAllocator metrics;
    JobScheduler::Parameters parameters = JobsTest::Settings(&allocator, false);
    parameters.mpMetricsAllocator = &metrics;
    parameters.mnSleepSemaphoresInAdvance = 1;
    JobScheduler scheduler;
    ASSERT_TRUE(scheduler.Initialize(parameters));
    EXPECT_FALSE(scheduler.Initialize(parameters)); // once only

    EXPECT_EQ(allocator.AlignmentOf("JobSchedulerImpl"), 128u);
    for (const char* name : {"Qorv::Jobs::AtomicAllocator::(ALLOCATOR_JOB_INSTANCE)",
             "Qorv::Jobs::AtomicAllocator::(ALLOCATOR_SYNC_WAITER)",
             "Qorv::Jobs::AtomicAllocator::(ALLOCATOR_JOB_CONTEXT)",
             "[JobManager] SleepOn Semaphore"})
        EXPECT_TRUE(allocator.SawName(name)) << name;
    EXPECT_TRUE(metrics.SawName("Qorv::Jobs::AtomicAllocator::(ALLOCATOR_JOB_METRICS)"));

    scheduler.Destroy();
    scheduler.Destroy(); // a second call does nothing
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
    EXPECT_EQ(metrics.LiveBlocks(), 0u);
    EXPECT_EQ(allocator.BadFrees(), 0);
}

// FailAfter(n) lets the first n allocations succeed and refuses the rest. For each n, Initialize
// returns false, frees what it took, and leaves a scheduler that adds nothing and hands out no
// context.
TEST(JobsScheduler, FailedInitializeFreesWhatItTookAndLeavesAnEmptyScheduler)
{
    for (int failAfter : {0, 1, 3, 5}) {
        TrackingAllocator allocator;
        allocator.FailAfter(failAfter);
        JobScheduler scheduler;
        EXPECT_FALSE(scheduler.Initialize(JobsTest::Settings(&allocator, true))) << failAfter;
        EXPECT_EQ(allocator.LiveBlocks(), 0u) << failAfter;
        EXPECT_FALSE(scheduler.Add(JobsTest::Entry(Nothing)).Valid());
        EXPECT_EQ(scheduler.AcquireContext(), nullptr);
    }
}

// A scheduler never initialized returns an invalid handle that reads done, from both Add and
// AddNotReady.
TEST(JobsScheduler, AnEmptySchedulerAddsNothing)
{
    JobScheduler scheduler;
    JobInstanceHandle handle = scheduler.Add(JobsTest::Entry(Nothing));
    EXPECT_FALSE(handle.Valid());
    EXPECT_TRUE(handle.IsDone());
    EXPECT_FALSE(scheduler.AddNotReady(JobsTest::Entry(Nothing), nullptr).Valid());
}

} // namespace
