/*
 * Tests the Thread wrapper end to end. It starts functions or IRunnable objects, either directly
 * or through a wrapper that calls them, and collects their results with WaitForEnd. It checks
 * timeouts while a thread runs, and the effects of names, priorities and caller-supplied stacks
 * that the host can see. The last two tests count records in the QorvThreadGlobalVars pool to
 * check that every thread gives its record back, including one not started by Thread, whichever of
 * the Thread object and the running thread ends first. Semaphores keep threads alive until a test
 * is ready for them to end.
 */
#include "core/thread/Thread.h"
#include "core/thread/QorvThreadGlobalVars.h"
#include "core/thread/Semaphore.h"
#include "core/thread/ThreadFactory.h"
#include "platform/os/NativeThread.h"
#include "platform/os/ThreadName.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Qorv::Thread;

long Twice(void* context)
{
    return 2 * *static_cast<long*>(context);
}

long BlockOn(void* context)
{
    static_cast<Semaphore*>(context)->Wait();
    return 7;
}

class Adder : public IRunnable {
public:
    long Run(void* context) override { return 100 + *static_cast<long*>(context); }
};

int g_functionWrapperCalls = 0;
// Adds one to the function's result and counts its calls, so a wrapped start can be told apart
// from a plain one: 2 × 21 + 1 = 43.
long FunctionWrapper(RunnableFunction fn, void* context)
{
    ++g_functionWrapperCalls;
    return fn(context) + 1;
}

int g_classWrapperCalls = 0;
// Does the same for runnables: 100 + 21 + 1 = 122.
long ClassWrapper(IRunnable* runnable, void* context)
{
    ++g_classWrapperCalls;
    return runnable->Run(context) + 1;
}

TEST(Thread, RunsFunctionsAndRunnablesWithOrWithoutWrappers)
{
    long input = 21;
    Adder adder;
    g_functionWrapperCalls = g_classWrapperCalls = 0;
    struct Case {
        const char* name;
        bool runnable, wrapped;
        long expected;
    };
    // With input 21, Twice gives 42 and Adder gives 121; each wrapper adds one.
    const Case cases[] = {{"function", false, false, 42}, {"wrapped function", false, true, 43},
        {"runnable", true, false, 121}, {"wrapped runnable", true, true, 122}};
    for (const Case& c : cases) {
        Thread thread;
        ThreadId id = c.runnable
            ? thread.Begin(&adder, &input, nullptr, c.wrapped ? ClassWrapper : nullptr)
            : thread.Begin(Twice, &input, nullptr, c.wrapped ? FunctionWrapper : nullptr);
        ASSERT_NE(id, kThreadIdInvalid) << c.name;
        EXPECT_EQ(thread.GetId(), id);
        long result = 0;
        EXPECT_EQ(thread.WaitForEnd(kTimeoutNone, &result), Thread::kStatusEnded) << c.name;
        EXPECT_EQ(result, c.expected) << c.name;
        // WaitForEnd joins the thread and clears its id, yet a second wait still reports
        // kStatusEnded with the same result rather than kStatusNone.
        EXPECT_EQ(thread.GetId(), kThreadIdInvalid) << "cleared once joined";
        result = 0;
        EXPECT_EQ(thread.WaitForEnd(kTimeoutImmediate, &result), Thread::kStatusEnded);
        EXPECT_EQ(result, c.expected) << "a second wait reports the same end";
    }
    // A wrapper passed to Begin applies to that start only and does not become the global wrapper,
    // so each was called exactly once.
    EXPECT_EQ(g_functionWrapperCalls, 1);
    EXPECT_EQ(g_classWrapperCalls, 1);
    EXPECT_EQ(Thread::GetGlobalRunnableFunctionUserWrapper(), nullptr);
    EXPECT_EQ(Thread::GetGlobalRunnableClassUserWrapper(), nullptr);
}

TEST(Thread, WaitForEndTimesOutWhileTheThreadRuns)
{
    Semaphore release(0);
    Thread thread;
    ASSERT_NE(thread.Begin(BlockOn, &release), kThreadIdInvalid);
    const ThreadTime deadlines[]
        = {kTimeoutImmediate, ThreadTime {1, 0}, GetThreadTime() + ThreadTime {0, 30000000}};
    for (const ThreadTime& deadline : deadlines) {
        // Each wait returns no earlier than its deadline while BlockOn is still blocked, and the
        // thread is not joined, so a later wait can still collect it.
        int status = thread.WaitForEnd(deadline, nullptr);
        // Not yet scheduled (0) is possible for the immediate case only.
        EXPECT_TRUE(status == Thread::kStatusRunning || status == Thread::kStatusNone);
        EXPECT_FALSE(GetThreadTime() < deadline) << "returned before its deadline";
        EXPECT_NE(thread.GetId(), kThreadIdInvalid) << "not joined";
    }
    release.Post(1);
    long result = 0;
    EXPECT_EQ(
        thread.WaitForEnd(GetThreadTime() + ThreadTime {60, 0}, &result), Thread::kStatusEnded);
    EXPECT_EQ(result, 7);
}

TEST(Thread, NothingStartedMeansStatusNoneAtOnce)
{
    Thread never;
    EXPECT_EQ(never.GetId(), kThreadIdInvalid);
    EXPECT_EQ(never.WaitForEnd(kTimeoutNone, nullptr), Thread::kStatusNone);
    never.SetName("ignored"); // no record: nothing to name

    // A stack below the host's minimum cannot be created.
    ThreadParameters parameters;
    parameters.mnStackSize = 1;
    Thread failed;
    long input = 1;
    // Begin reports the failure as kThreadIdInvalid, and the object then behaves as if nothing had
    // been started.
    EXPECT_EQ(failed.Begin(Twice, &input, &parameters), kThreadIdInvalid);
    EXPECT_EQ(failed.GetId(), kThreadIdInvalid);
    EXPECT_EQ(failed.WaitForEnd(kTimeoutNone, nullptr), Thread::kStatusNone);
}

struct NameProbe {
    Thread* self = nullptr;
    const char* rename = nullptr;
    char seen[32] = {};
};

long ReadName(void* context)
{
    auto* probe = static_cast<NameProbe*>(context);
    if (probe->rename)
        probe->self->SetName(probe->rename);
    Platform::Os::GetCurrentThreadName(probe->seen, sizeof probe->seen);
    return 0;
}

TEST(Thread, NamesAreCutToFifteenCharactersForTheHost)
{
    struct Case {
        const char* given;
        const char* rename;
        const char* expected;
    };
    // Host thread names keep 15 characters, so longer names are cut; a rename through SetName made
    // on the thread itself is cut the same way.
    const Case cases[]
        = {{"audio", nullptr, "audio"}, {"QorvAsyncFileDeviceReader", nullptr, "QorvAsyncFileDe"},
            {"first", "RenamedOnItsOwnThread", "RenamedOnItsOwn"}};
    for (const Case& c : cases) {
        ThreadParameters parameters;
        parameters.mpName = c.given;
        Thread thread;
        NameProbe probe {&thread, c.rename};
        ASSERT_NE(thread.Begin(ReadName, &probe, &parameters), kThreadIdInvalid);
        thread.WaitForEnd(kTimeoutNone, nullptr);
        EXPECT_STREQ(probe.seen, c.expected);
    }
}

struct PriorityProbe {
    bool realTime = false;
    int priority = 0;
};

long ReadPriority(void* context)
{
    auto* probe = static_cast<PriorityProbe*>(context);
    probe->realTime = Platform::Os::CurrentThreadIsRealTime(&probe->priority);
    return 1;
}

// Real-time scheduling needs privilege; without it the thread must still run,
// under the default policy.
TEST(Thread, PriorityNeverPreventsTheThreadFromRunning)
{
    // Priorities far outside any host range, negative or positive, must all still start; when a
    // thread does run real-time, its priority lies between 1 and 99.
    for (int priority : {-1000, -1, 0, 1, 1000}) {
        ThreadParameters parameters;
        parameters.mnPriority = priority;
        PriorityProbe probe;
        Thread thread;
        ASSERT_NE(thread.Begin(ReadPriority, &probe, &parameters), kThreadIdInvalid) << priority;
        long result = 0;
        EXPECT_EQ(thread.WaitForEnd(kTimeoutNone, &result), Thread::kStatusEnded);
        EXPECT_EQ(result, 1);
        if (priority == 0) {
            EXPECT_FALSE(probe.realTime) << "normal priority stays time-shared";
        }
        if (probe.realTime) {
            EXPECT_GE(probe.priority, 1) << priority;
            EXPECT_LE(probe.priority, 99) << priority;
        }
    }
}

TEST(Thread, RunsOnACallerProvidedStack)
{
    // Room for the sanitizers' own use of a thread's stack too.
    constexpr size_t kSize = 2 * 1024 * 1024;
    // The stack must outlive the thread, so it is freed only after WaitForEnd.
    void* stack = std::aligned_alloc(4096, kSize);
    ASSERT_NE(stack, nullptr);
    ThreadParameters parameters;
    parameters.mpStack = stack;
    parameters.mnStackSize = kSize;
    Thread thread;
    static uintptr_t s_local;
    ASSERT_NE(thread.Begin(
                  [](void*) -> long {
                      int local = 0;
                      // A local's address falls inside the supplied block only if that block
                      // became the thread's stack.
                      s_local = reinterpret_cast<uintptr_t>(&local);
                      return 0;
                  },
                  nullptr, &parameters),
        kThreadIdInvalid);
    thread.WaitForEnd(kTimeoutNone, nullptr);
    auto base = reinterpret_cast<uintptr_t>(stack);
    EXPECT_GE(s_local, base);
    EXPECT_LT(s_local, base + kSize);
    std::free(stack);
}

TEST(Thread, ThirtyThirdLiveThreadTakesAHeapRecord)
{
    long input = 1;
    Thread warmUp; // gives this thread its own ("external") record
    warmUp.Begin(Twice, &input);
    warmUp.WaitForEnd(kTimeoutNone, nullptr);
    QorvThreadGlobalVars& globals = QorvThreadGlobalVars::Get();
    // The warm-up gives this thread its record before the baseline is read, so the starts below
    // add only the new threads' records.
    const int baseline = globals.CountPoolSlotsInUse();

    constexpr int kThreads = 40;
    Semaphore release(0);
    std::vector<std::unique_ptr<Thread>> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back(ThreadFactory::CreateThread());
        ASSERT_NE(threads.back()->Begin(BlockOn, &release), kThreadIdInvalid) << i;
    }
    // With 40 threads blocked, all kPoolSize pool slots are in use, and the threads beyond them
    // must still start, with records taken from the heap.
    EXPECT_EQ(globals.CountPoolSlotsInUse(), QorvThreadGlobalVars::kPoolSize);
    release.Post(kThreads);
    for (auto& thread : threads) {
        long result = 0;
        EXPECT_EQ(thread->WaitForEnd(kTimeoutNone, &result), Thread::kStatusEnded);
        EXPECT_EQ(result, 7);
        // Destroying each Thread after joining it returns its record, so the count must fall back
        // to the baseline.
        ThreadFactory::DestroyThread(thread.release());
    }
    EXPECT_EQ(globals.CountPoolSlotsInUse(), baseline) << "every record went back";
}

TEST(Thread, RecordsOutliveWhicheverSideEndsFirst)
{
    QorvThreadGlobalVars& globals = QorvThreadGlobalVars::Get();
    const int baseline = globals.CountPoolSlotsInUse();
    std::atomic<int> ran {0};
    Semaphore release(0); // outlives the detached thread that waits on it
    // A thread not started by this layer gets an "external" record while it
    // starts others, released when it exits.
    std::thread outsider([&] {
        const int before = globals.CountPoolSlotsInUse();
        Thread* early = ThreadFactory::CreateThread();
        early->Begin(BlockOn, &release);
        // The outsider's own record appears when it first starts a thread, so two slots are added.
        EXPECT_EQ(globals.CountPoolSlotsInUse(), before + 2); // outsider + thread
        ThreadFactory::DestroyThread(early); // the thread still runs, detached
        release.Post(1);
        Thread reused;
        for (int i = 0; i < 3; ++i) { // a Thread object started again without waiting
            // Begin on a Thread whose previous thread was never waited for still starts a new one;
            // ran reaching 3 shows that all three ran.
            reused.Begin(
                [](void* c) -> long { return ++*static_cast<std::atomic<int>*>(c); }, &ran);
        }
        reused.WaitForEnd(kTimeoutNone, nullptr);
    });
    outsider.join();
    // Detached threads release their records when they end; wait for that.
    for (int i = 0; i < 10000 && globals.CountPoolSlotsInUse() != baseline; ++i)
        ThreadSleep(ThreadTime {0, 1000000});
    // Checked only after polling for up to 10000 × 1 ms, because the detached thread from early
    // gives back its record only when it ends.
    EXPECT_EQ(globals.CountPoolSlotsInUse(), baseline);
    EXPECT_EQ(ran.load(), 3);
}

} // namespace
