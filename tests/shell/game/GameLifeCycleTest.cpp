#include "LaunchedGame.h"

#include "engine/txscreen/TXTouchManager.h"
#include "flow/GameController.h"
#include "flow/UIManager.h"
#include "platform/notify/HostNotificationCenter.h"
#include "shell/framework/host/ES2Renderer.h"
#include "shell/framework/power/FrameworkServices.h"
#include "shell/framework/util/CoreNew.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

using namespace GameTest;
using Platform::Notify::HostNotificationCenter;

class GameLifeCycle : public LaunchedGame {
protected:
    void TearDown() override
    {
        HostNotificationCenter::Shared().CancelAll();
        LaunchedGame::TearDown();
    }
    // Cancel records the engine's touch manager queued (one per cancel).
    static uint32_t QueuedTouches() { return tarnex::TXTouchManager::m_vTouchQueue.getCount(); }
    // Whether the calls were recorded in this order (others may come between).
    static bool InOrder(const std::vector<std::string>& calls)
    {
        const auto& record = Platform::Os::CallRecord::Calls();
        auto at = record.begin();
        for (const std::string& call : calls) {
            at = std::find(at, record.end(), call);
            if (at == record.end())
                return false;
        }
        return true;
    }
};

TEST_F(GameLifeCycle, LosingFocusTwicePausesOnceAndRegainingResumesOnce)
{
    LAUNCH_OR_SKIP();
    Frames(63);
    const uint32_t before = QueuedTouches();
    App().OnLifeCycleFocusLost();
    App().OnLifeCycleFocusLost();
    EXPECT_EQ(QueuedTouches(), before + 1) << "the game flow was suspended once";
    EXPECT_NE(GameController::sGameController->flags() & GameController::kFlagSuspended, 0u);
    App().OnLifeCyclePause();
    EXPECT_NE(GameController::sGameController->flags() & GameController::kFlagStopRendering, 0u)
        << "a pause always stops rendering";
    App().OnLifeCycleFocusGained();
    App().OnLifeCycleFocusGained();
    EXPECT_EQ(Calls("AdManager::OnApplicationResume()"), 1);
    // The presenter's resume re-arms the current screen's back key.
    const auto* screen = Qorv::VantryDavivov::ScreenManager::GetInstance()->GetCurrentScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Calls("Screen" + std::to_string(screen->id()) + "::rearmBackKey()"), 1);
    EXPECT_EQ(GameController::sGameController->flags() & GameController::kFlagSuspended, 0u);
    EXPECT_TRUE(App().mActive);
    EXPECT_FALSE(App().mInactive);
}

// Leaving for the background schedules the seven reminders on the host;
// becoming active again cancels them.
TEST_F(GameLifeCycle, TheBackgroundSchedulesRemindersAndComingBackCancelsThem)
{
    LAUNCH_OR_SKIP();
    Frames(63);
    mDelegate->applicationWillResignActive();
    mDelegate->applicationDidEnterBackground();
    const auto& scheduled = HostNotificationCenter::Shared().Scheduled();
    ASSERT_EQ(scheduled.size(), 7u);
    EXPECT_EQ(scheduled.front().alertBody.empty(), false);
    EXPECT_EQ(Calls("TelemetryManager::LogSessionEndEvent()"), 1);
    mDelegate->applicationWillEnterForeground();
    mDelegate->applicationDidBecomeActive();
    EXPECT_TRUE(HostNotificationCenter::Shared().Scheduled().empty());
    EXPECT_EQ(Calls("TelemetryManager::ResetSessionData()"), 1);
}

// Leaving at 10:00 schedules ids 0 to 6 for 1, 2, 4, 7, 10, 14 and 28 days
// later, each with its own text and a badge of 1; leaving again moves them.
TEST_F(GameLifeCycle, RemindersCountFromTheMomentOfLeaving)
{
    LAUNCH_OR_SKIP();
    Frames(63);
    Qorv::StdC::DateTime leaving;
    leaving.Set(2026, 3, 14, 10, 0, 0, 0);
    auto& reminders = App().GetLocalNotificationManager();
    reminders.SetupLNs(leaving);
    const int days[] = {1, 2, 4, 7, 10, 14, 28};
    std::vector<int64_t> offsets;
    std::vector<uint32_t> ids;
    std::vector<std::string> texts;
    for (const auto& n : HostNotificationCenter::Shared().Scheduled()) {
        offsets.push_back(n.fireTimeSeconds);
        ids.push_back(n.userInfo.at("notificationId"));
        texts.push_back(n.alertBody);
        EXPECT_EQ(n.badgeNumber, 1);
    }
    ASSERT_EQ(offsets.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(ids[i], i);
        EXPECT_EQ(offsets[i] - offsets[0], int64_t(days[i] - days[0]) * 86400) << i;
        EXPECT_FALSE(texts[i].empty());
    }
    reminders.OnLifeCycleFocusGained();
    EXPECT_TRUE(HostNotificationCenter::Shared().Scheduled().empty());
    leaving.AddTime(Qorv::StdC::kParameterDayOfMonth, 3);
    reminders.SetupLNs(leaving);
    ASSERT_EQ(HostNotificationCenter::Shared().Scheduled().size(), 7u);
    EXPECT_EQ(HostNotificationCenter::Shared().Scheduled().front().fireTimeSeconds - offsets[0],
        3 * 86400);
}

TEST_F(GameLifeCycle, ShutdownTakesTheGameDownInOrderAndWritesTheSaveFile)
{
    LAUNCH_OR_SKIP();
    Frames(63);
    const std::filesystem::path save = mData / "Documents" / "SaveGameData.ini";
    std::filesystem::remove(save);
    mDelegate.reset();
    EXPECT_TRUE(InOrder(
        {"AdManager::Destroy()", "GeoLocationManager::Destroy()", "AdsConfigManager::Destroy()",
            "Lumora2D::ShutdownGraphics2D()", "DownloadManager::Destroy()"}));
    EXPECT_TRUE(std::filesystem::exists(save)) << save;
    EXPECT_EQ(Qorv::VantryDavivov::GameApplication::mApplication, nullptr);
    EXPECT_EQ(GameController::sGameController, nullptr);
    EXPECT_EQ(UIManager::getInstance(), nullptr);
}

// The frame object is destroyed, not only freed: one that still holds the
// game view takes it down, and with it the game flow and the presenter.
TEST_F(GameLifeCycle, DestroyingTheFrameObjectTakesItsGameViewDown)
{
    LAUNCH_OR_SKIP();
    Frames(63);
    VantryAppDelegate* frame = App().GetAppDelegate();
    App().mAppDelegate = nullptr;
    Qorv::Brisel::CoreDelete(App().GetAllocator(), frame);
    EXPECT_EQ(GameController::sGameController, nullptr);
    EXPECT_EQ(UIManager::getInstance(), nullptr);
    mDelegate.reset();
    EXPECT_EQ(Qorv::VantryDavivov::GameApplication::mApplication, nullptr);
}

// The game's end asks for the exit from inside a frame, after the module's
// update, as the computer table does at game over: that frame is the last
// one presented and the module is shut down before another one runs.
TEST_F(GameLifeCycle, AnExitAskedInAFrameEndsTheRunWithThatFrame)
{
    struct ExitAtGameEnd : Qorv::Brisel::IUpdateListener {
        bool ask = false;
        void OnUpdate(void*) override
        {
            if (ask)
                App().Exit(0);
            ask = false;
        }
    } ending;
    LAUNCH_OR_SKIP(160, 90);
    Frames(70);
    App().AddUpdateListener(&ending);
    int presented = 0;
    ES2Renderer::SetPresentObserver(
        [](Platform::Gl::IGlContext&, void* count) { ++*static_cast<int*>(count); }, &presented);
    ending.ask = true;
    int frames = 0;
    while (frames < 100 && mDelegate->runLoop()->RunOnce())
        ++frames;
    ES2Renderer::SetPresentObserver(nullptr, nullptr);
    EXPECT_EQ(frames, 0) << "the run ended with the frame that asked";
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(Qorv::VantryDavivov::GameApplication::mApplication, nullptr);
    EXPECT_EQ(mDelegate->system().GetExitCode(), 0);
}

} // namespace
