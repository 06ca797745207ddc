/*
 * Tests timer scheduling on a run loop that is driven by explicit whole-second clock values rather
 * than real time, along with the main thread singleton and a thread-local slot. Each fixture test
 * builds a fresh run loop owned by the main thread. It releases that loop before checking that no
 * probe is still alive, so a timer that still holds its target would show up as a failure. Timers
 * call probe selectors through an invocation, and the probe event log shows when and how often
 * they fired.
 */
#include "ProbeObject.h"

#include "objects/runtime/dInvocation.h"
#include "objects/runtime/dRunLoop.h"
#include "objects/runtime/dTLS.h"
#include "objects/runtime/dThread.h"
#include "objects/runtime/dTimer.h"

#include <gtest/gtest.h>

namespace {

using dCocoa::dProbe;
using dCocoa::dRunLoop;
using dCocoa::dThread;
using dCocoa::dTimer;

// The invocation is released once it has been handed to the timer; the caller owns the returned
// timer.
dTimer* NewTimer(double interval, dProbe* target, const char* selector, bool repeats)
{
    dCocoa::dInvocation* call
        = dCocoa::dInvocation::_alloc_impl()->initWithParamsNew(target, selector, nullptr);
    dTimer* timer = dTimer::_alloc_impl()->initWithParams(interval, call, nullptr, repeats);
    call->release();
    return timer;
}

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The event log is static, so it is cleared here to keep each test's expectations
        // independent of earlier tests.
        dProbe::events().clear();
        m_pLoop = dRunLoop::_alloc_impl()->initWithOwnThread(dThread::mainThread());
    }
    void TearDown() override
    {
        // The loop is released first, so the live-count check runs after the loop's own teardown.
        m_pLoop->release();
        EXPECT_EQ(dProbe::live(), 0);
    }

    dRunLoop* m_pLoop = nullptr;
};

TEST_F(RunLoopTest, TheMainThreadIsOneObjectWithOneRunLoop)
{
    dThread* thread = dThread::currentThread();
    EXPECT_EQ(dThread::mainThread(), thread);
    EXPECT_EQ(thread->threadId(), static_cast<int32_t>(0xDEADBEAF));
    EXPECT_EQ(thread->runLoop(), thread->runLoop());
    EXPECT_EQ(thread->runLoop()->ownerThread(), thread);
    thread->runLoop()->checkTimers(); // no timer table: returns at once
}

TEST_F(RunLoopTest, ATimerFiresWhenWholeSecondsReachItsInterval)
{
    Owned<dProbe> target(NewProbe("t"));
    Owned<dTimer> timer(NewTimer(2.0, target.get(), "greet", true));
    // Installed at second 1000 with a 2 second interval. At 1001 only one second has passed, so
    // nothing fires. At 1002 the interval is reached and the timer fires. At 1003 only one second
    // has passed since that firing, and at 1004 it fires again.
    m_pLoop->_installTimer(timer.get(), 1000);
    EXPECT_TRUE(timer->isValid());
    m_pLoop->_checkTimersAt(1001);
    EXPECT_TRUE(dProbe::events().empty());
    m_pLoop->_checkTimersAt(1002);
    EXPECT_EQ(dProbe::events().size(), 1u);
    EXPECT_EQ(timer->scheduleRecord()->lastFiringSecond, 1002u);
    m_pLoop->_checkTimersAt(1003);
    EXPECT_EQ(dProbe::events().size(), 1u);
    m_pLoop->_checkTimersAt(1004);
    EXPECT_EQ(dProbe::events().size(), 2u);
    EXPECT_TRUE(m_pLoop->hasTimer(timer.get())); // repeating: stays installed
}

TEST_F(RunLoopTest, ANonRepeatingTimerIsUninstalledAfterFiring)
{
    Owned<dProbe> target(NewProbe("t"));
    Owned<dTimer> once(NewTimer(0.25, target.get(), "greet", false));
    m_pLoop->_installTimer(once.get(), 50);
    // The 0.25 second interval is measured in whole seconds. At 50 no second has elapsed, while at
    // 51 one has, which covers the interval.
    m_pLoop->_checkTimersAt(50); // below a second counts as one second
    EXPECT_TRUE(dProbe::events().empty());
    m_pLoop->_checkTimersAt(51);
    EXPECT_EQ(dProbe::events(), (std::vector<std::string> {"greet t"}));
    EXPECT_FALSE(once->isValid());
    EXPECT_FALSE(m_pLoop->hasTimer(once.get()));
    // Once the loop has uninstalled the timer, only the test's own reference is left.
    EXPECT_EQ(once->_get_retainCount(), 1);
    m_pLoop->_checkTimersAt(60);
    EXPECT_EQ(dProbe::events().size(), 1u);
}

// A target whose method releases the timer that calls it.
class dTimerKiller : public dProbe {
    D_DECLARE_CLASS(dTimerKiller, dProbe)

public:
    dTimer* m_pVictim = nullptr;
    dObject* kill(dCocoa::dArray*)
    {
        m_pVictim->release();
        return nullptr;
    }

protected:
    dTimerKiller() = default;
};
D_IMPLEMENT_CLASS(dTimerKiller, "dTimerKiller", dCocoa::dProbe)
[[maybe_unused]] const bool kKillRegistered
    = (dTimerKiller::staticClass()->_addMethod("kill", dCocoa::_dMethod(&dTimerKiller::kill)),
        true);

TEST_F(RunLoopTest, ATimerReleasedByItsOwnInvocationIsNotTouchedAfterwards)
{
    Owned<dTimerKiller> killer(dTimerKiller::_alloc_impl());
    killer->initWithName("k");
    // The only reference to this timer is the one that kill releases while fire runs, so fire must
    // not touch the timer after the invocation returns.
    dTimer* timer = NewTimer(1.0, killer.get(), "kill", false);
    killer->m_pVictim = timer;
    timer->fire(); // the sanitizer reports any use after the free
}

TEST_F(RunLoopTest, ARunLoopGoingAwayUninstallsItsTimers)
{
    Owned<dProbe> target(NewProbe("t"));
    Owned<dTimer> timer(NewTimer(1.0, target.get(), "greet", true));
    // This loop has no owning thread and is separate from the fixture's, so it can be released
    // partway through the test.
    dRunLoop* loop = dRunLoop::_alloc_impl()->initWithOwnThread(nullptr);
    loop->_installTimer(timer.get(), 0);
    // Two references: the test's, and the one the installed loop holds.
    EXPECT_EQ(timer->_get_retainCount(), 2);
    loop->release();
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(timer->_get_retainCount(), 1);
}

TEST(ThreadLocalTest, HoldsOneValue)
{
    Owned<dCocoa::dTLS> slot(dCocoa::dTLS::_alloc_impl()->init());
    int value = 0;
    // A new slot holds null until a value is set.
    EXPECT_EQ(slot->value(), nullptr);
    slot->setValue(&value);
    EXPECT_EQ(slot->value(), &value);
}

} // namespace
