// The countdown timer driven by a running application's update pass, with a
// tick counter the tests move by hand.
#include "flow/Timer.h"

#include "core/stdc/TickSource.h"
#include "shell/framework/FrameworkFixture.h"
#include "shell/framework/application/Application.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/module/ModuleManager.h"
#include "shell/framework/module/ModuleRegistry.h"
#include "shell/framework/util/CoreNew.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Qorv::Brisel;
using Qorv::StdC::Stopwatch;
using Qorv::VantryDavivov::ITimerListener;
using Qorv::VantryDavivov::Timer;

// Type id under which RegisterApplication adds the application and by which the fixture fetches it
// back from the module manager, so the two must match.
constexpr int kApplicationType = 990001;
constexpr uint64_t kMillisecond = 1000000; // ticks are nanoseconds

// Clock read by the installed tick source; only the fixture constructor and Frame move it, so time
// stands still between frames and each frame sees exactly the milliseconds the test passed.
uint64_t gTicks = 0;

// Factory for the registry entry: makes the Application with the given allocator, and the system
// argument is not used.
Module* AllocApplication(Qorv::Allocator::ICoreAllocator* allocator, ISystem*)
{
    return CoreNew<Application>(allocator, "timer test application");
}

void RegisterApplication()
{
    ModuleRegistry::AddEntry("TimerTestApplication",
        ModuleRegistryEntry(AllocApplication, kApplicationType, "TimerTestApplication",
            "Timer Test Application", ModuleRegistryEntry::kAutomatic));
}

// Listener that appends its name to a shared log each time it is told and then runs an optional
// hook, so tests read the firing order from the log and use the hook to change the timer from
// inside a notification.
class Told : public ITimerListener {
public:
    Told(std::vector<std::string>& log, std::string name)
        : mLog(log)
        , mName(std::move(name))
    {
    }
    void OnTimerElapsed() override
    {
        // Logged before the hook runs, so a hook that removes or restarts still leaves this call
        // in the log.
        mLog.push_back(mName);
        if (mOnElapsed)
            mOnElapsed();
    }
    std::function<void()> mOnElapsed;

private:
    // Refers to the fixture's log, which outlives the listeners declared inside each test.
    std::vector<std::string>& mLog;
    std::string mName;
};

class TimerTest : public ::testing::Test {
protected:
    TimerTest()
        : mSystem(RegisterApplication)
    {
        gTicks = 1000 * kMillisecond; // a running stopwatch needs a start above 0
        // The lambda reads gTicks on each call, so every later change Frame makes is seen.
        Qorv::StdC::SetTickSource([] { return gTicks; });
        mApplication = static_cast<IApplication*>(
            mSystem->GetModuleManager()->GetModule(kApplicationType, 0));
        // Timers made after this hook into this application's update pass; the last test shows
        // that with no application set nothing is registered.
        Timer::SetApplication(mApplication);
    }
    ~TimerTest() override
    {
        // Cleared before the module is released, so no later timer registers with a released
        // application.
        Timer::SetApplication(nullptr);
        mSystem->GetModuleManager()->ReleaseModule(mApplication);
        Qorv::StdC::SetTickSource(nullptr);
    }
    // One frame of the application after `ms` milliseconds.
    void Frame(uint64_t ms = 0)
    {
        gTicks += ms * kMillisecond;
        // Posting the raw update and processing the queue at once delivers the update inside
        // Frame, so checks right after it see its effect.
        mSystem.Dispatcher().MessagePost(MessageId::kRawUpdate, nullptr, 0);
        mSystem.Dispatcher().ProcessQueue();
    }

    FrameworkTest::StartedSystem mSystem;
    IApplication* mApplication = nullptr;
    std::vector<std::string> mLog;
};

TEST_F(TimerTest, FiresOnceWhenTheElapsedTimeExceedsTheDuration)
{
    struct Case {
        int units;
        uint64_t duration;
        uint64_t quietMs; // still not over the duration
        uint64_t firingMs; // over it
    };
    // Seconds round half a unit down: 2.4 s reads as 2, 2.6 s as 3.
    const Case cases[] = {
        {Stopwatch::kUnitsMilliseconds, 100, 100, 101},
        {Stopwatch::kUnitsSeconds, 2, 2400, 2600},
    };
    // Millisecond case: 100 ms after Start is not over 100, and 101 is. Seconds case: 2400 ms
    // reads as 2, not over 2, and 2600 reads as 3, which is over 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        mLog.clear();
        Timer timer;
        Told a(mLog, "a"), b(mLog, "b");
        timer.AddTimerListener(&a);
        timer.AddTimerListener(&b);
        timer.SetTime(c.duration, c.units);
        // Half a second before Start shows that SetTime alone does not arm the timer.
        Frame(500);
        EXPECT_TRUE(mLog.empty()) << "SetTime does not start the timer";
        timer.Start();
        Frame(c.quietMs);
        EXPECT_TRUE(mLog.empty());
        Frame(c.firingMs - c.quietMs);
        EXPECT_EQ(mLog, (std::vector<std::string> {"a", "b"}));
        Frame(10000);
        EXPECT_EQ(mLog.size(), 2u) << "an elapsed timer is stopped";
    }
}

TEST_F(TimerTest, ZeroDurationFiresOnTheFirstUpdateWithTimeElapsed)
{
    Timer timer;
    Told a(mLog, "a");
    timer.AddTimerListener(&a);
    timer.Start();
    // Without SetTime the duration acts as zero: 0 ms elapsed is not over it, 1 ms is.
    Frame(0);
    EXPECT_TRUE(mLog.empty());
    Frame(1);
    EXPECT_EQ(mLog, (std::vector<std::string> {"a"}));
}

TEST_F(TimerTest, StopAndRestartMeasureFromTheNewStart)
{
    Timer timer;
    Told a(mLog, "a");
    timer.AddTimerListener(&a);
    timer.SetTime(100, Stopwatch::kUnitsMilliseconds);

    timer.Start();
    // Only these 60 ms count before Stop, and they are dropped: after the restart only the next 60
    // ms count, which is under 100.
    Frame(60);
    timer.Stop();
    Frame(500);
    EXPECT_TRUE(mLog.empty()) << "a stopped timer is not updated";
    timer.Start();
    Frame(60);
    EXPECT_TRUE(mLog.empty()) << "the time before Stop does not count";
    // Starting a running timer keeps its first start.
    timer.Start();
    // 60 + 45 = 105 ms since the kept start, over 100, so it fires.
    Frame(45);
    EXPECT_EQ(mLog, (std::vector<std::string> {"a"}));

    // Started again after it fired: a fresh countdown.
    timer.Start();
    // The fresh countdown: 100 ms is not over 100, and one more makes 101.
    Frame(100);
    EXPECT_EQ(mLog.size(), 1u);
    Frame(1);
    EXPECT_EQ(mLog.size(), 2u);
}

TEST_F(TimerTest, ListenersChangingTheListWhileBeingTold)
{
    Timer timer;
    Told a(mLog, "a"), b(mLog, "b"), c(mLog, "c");
    // b removes itself while being told; c, which comes after it, is still told in that pass.
    b.mOnElapsed = [&] { timer.RemoveTimerListener(&b); };
    timer.AddTimerListener(&a);
    timer.AddTimerListener(&b);
    // b is added twice and a null listener is added and removed, yet the log holds each name once.
    timer.AddTimerListener(&b);
    timer.AddTimerListener(nullptr);
    timer.AddTimerListener(&c);
    timer.RemoveTimerListener(nullptr);
    timer.SetTime(10, Stopwatch::kUnitsMilliseconds);

    timer.Start();
    Frame(11);
    EXPECT_EQ(mLog, (std::vector<std::string> {"a", "b", "c"}));

    mLog.clear();
    // In the second pass b is already gone and a removes c before c's turn, so only a is told.
    a.mOnElapsed = [&] { timer.RemoveTimerListener(&c); };
    timer.Start();
    Frame(11);
    EXPECT_EQ(mLog, (std::vector<std::string> {"a"}));
}

TEST_F(TimerTest, AListenerMayRestartTheTimer)
{
    Timer timer;
    Told a(mLog, "a");
    // Restarting from inside the notification starts a new countdown at 11 ms: 5 ms later is not
    // over 10, and 11 ms later is.
    a.mOnElapsed = [&] { timer.Start(); };
    timer.AddTimerListener(&a);
    timer.SetTime(10, Stopwatch::kUnitsMilliseconds);
    timer.Start();
    Frame(11);
    Frame(5);
    EXPECT_EQ(mLog.size(), 1u);
    Frame(6);
    EXPECT_EQ(mLog.size(), 2u);
}

TEST_F(TimerTest, ADestroyedTimerLeavesTheUpdatePass)
{
    {
        Timer timer;
        timer.SetTime(10, Stopwatch::kUnitsMilliseconds);
        timer.Start();
        // One frame with the timer running, so it is in the update pass when it is destroyed at
        // the end of the scope.
        Frame(1);
    }
    Frame(100); // the sanitizer build catches a call into the freed timer
    SUCCEED();
}

TEST_F(TimerTest, WithoutAnApplicationNothingIsRegistered)
{
    Timer::SetApplication(nullptr);
    Timer timer;
    Told a(mLog, "a");
    timer.AddTimerListener(&a);
    timer.Start();
    // With no application, Start registers nothing, so frames never reach the timer.
    Frame(100);
    EXPECT_TRUE(mLog.empty());
    // Told directly, it still fires once its time is over.
    timer.OnUpdate(nullptr);
    EXPECT_EQ(mLog, (std::vector<std::string> {"a"}));
}

} // namespace
