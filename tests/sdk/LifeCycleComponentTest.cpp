// The life-cycle component on its own: its hooks on the notification
// centre and which events reach the core. The host's side is in the host
// delegate's tests.
#include "SdkFixture.h"

#include "sdk/KorrinApplicationLifeCycleImpl.h"
#include "sdk/KorrinApplicationLifecycleObserver.h"
#include "sdk/KorrinComponentManager.h"

namespace {

using namespace Korrin::Foundation;

// Events records each callback's name in order, so tests can check both the order of events and
// how often each arrived.
class Events : public KorrinApplicationLifecycleObserver {
public:
    void onApplicationActive() override { mLog.push_back("active"); }
    void onApplicationInactive() override { mLog.push_back("inactive"); }
    void onApplicationLaunchWithOptions(const Dictionary&) override { mLog.push_back("launch"); }
    std::vector<std::string> mLog;
};

class LifeCycleComponentTest : public SdkTest::Fixture {
protected:
    // LifeCycle casts the core's component with static_pointer_cast, with no check, so it needs
    // the component to be a KorrinApplicationLifeCycleImpl.
    std::shared_ptr<KorrinApplicationLifeCycleImpl> LifeCycle(
        const std::shared_ptr<KorrinBaseCore>& core)
    {
        return std::static_pointer_cast<KorrinApplicationLifeCycleImpl>(
            core->applicationLifecycle());
    }
};

// Making the core already hooks one launch observer, and turning notifications on with setup()
// again adds none.
TEST_F(LifeCycleComponentTest, WithoutTheHooksTheCoreMustBeDrivenByHand)
{
    const std::shared_ptr<KorrinBaseCore> core = KorrinBaseCore::getInstance();
    const auto lifeCycle = LifeCycle(core);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    EXPECT_EQ(center.observerCount(UIApplicationDidFinishLaunchingNotification), 1u);
    lifeCycle->useOSNotification(true);
    lifeCycle->setup();
    EXPECT_EQ(center.observerCount(UIApplicationDidFinishLaunchingNotification), 1u)
        << "hooked once only";
    // Turning notifications off unhooks them, so a posted launch notification leaves the core in
    // Created until notifyApplicationLaunch is called by hand.
    lifeCycle->useOSNotification(false);
    EXPECT_EQ(center.observerCount(UIApplicationWillTerminateNotification), 0u);
    center.post(UIApplicationDidFinishLaunchingNotification);
    EXPECT_EQ(core->state(), KorrinBaseCore::kStateCreated);
    lifeCycle->notifyApplicationLaunch({});
    EXPECT_EQ(core->state(), KorrinBaseCore::kStateLaunched);
}

// Registering the same observer twice makes it hear each event twice, as the doubled log shows.
// Active and inactive change neither the core's state nor the component manager's stage.
TEST_F(LifeCycleComponentTest, ActiveAndInactiveReachObserversButNeverTheCore)
{
    const std::shared_ptr<KorrinBaseCore> core = Launch();
    auto events = std::make_shared<Events>();
    LifeCycle(core)->registerApplicationLifecycleObserver(events);
    LifeCycle(core)->registerApplicationLifecycleObserver(events);
    NotificationCenter::defaultCenter().post(UIApplicationWillResignActiveNotification);
    NotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
    EXPECT_EQ(
        events->mLog, (std::vector<std::string> {"inactive", "inactive", "active", "active"}));
    EXPECT_EQ(core->state(), KorrinBaseCore::kStateLaunched);
    EXPECT_EQ(core->componentManager()->stage(), KorrinComponentManager::kStageRestored);
    // Unregistering by raw pointer removes both registrations, because a later post adds nothing
    // to the four entries.
    LifeCycle(core)->unregisterApplicationLifecycleObserver(events.get());
    NotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
    EXPECT_EQ(events->mLog.size(), 4u);
}

// What the core's components left for the main thread goes with the core.
TEST_F(LifeCycleComponentTest, TerminateDropsTheObserversUnhooksAndDropsQueuedWork)
{
    // On terminate the core dies and the component releases every observer, so use_count 1 means
    // only the test holds events. The block queued on the main queue is also dropped.
    const std::shared_ptr<KorrinBaseCore> core = Launch();
    auto events = std::make_shared<Events>();
    LifeCycle(core)->registerApplicationLifecycleObserver(events);
    bool ran = false;
    MainQueue::async([&ran] { ran = true; });
    NotificationCenter::defaultCenter().post(UIApplicationWillTerminateNotification);
    EXPECT_EQ(core->state(), KorrinBaseCore::kStateDead);
    EXPECT_EQ(events.use_count(), 1);
    // One loop turn is given to the main queue, and ran staying false shows the queued work was
    // dropped.
    mLoop.RunOnce();
    EXPECT_FALSE(ran);
    // All six application notifications are left with no observer.
    for (const char* name :
        {UIApplicationDidFinishLaunchingNotification, UIApplicationDidEnterBackgroundNotification,
            UIApplicationWillEnterForegroundNotification, UIApplicationWillResignActiveNotification,
            UIApplicationDidBecomeActiveNotification, UIApplicationWillTerminateNotification})
        EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(name), 0u) << name;
}

} // namespace
