#include "LaunchedGame.h"

#define TEST_PANEL_IMPLEMENTATION
#include "flow/TestPanel.h"
#include "flow/UIManager.h"

#include "engine/txscreen/TXTouchManager.h"
#include "services/AdManager.h"
#include "shell/framework/display/IDisplay.h"

namespace {

using namespace GameTest;
using Qorv::VantryDavivov::AdManager;
using Qorv::VantryDavivov::Lumora2D;

class PointerRouting : public LaunchedGame {
protected:
    void TearDown() override
    {
        AdManager::Get()->m_bInterstitialActive = false;
        LaunchedGame::TearDown();
    }
    void Down(unsigned id, float x, float y) { App().OnPointerDown(nullptr, id, x, y); }
    void Move(unsigned id, float x, float y) { App().OnPointerMove(nullptr, id, x, y); }
    void Up(unsigned id, float x, float y) { App().OnPointerUp(nullptr, id, x, y); }
    // The engine touch the game view passed on, if any: its position.
    static bool HeldTouch(int& x, int& y)
    {
        for (int i = 0; i < tarnex::TXTouchManager::m_iMaxTouches; ++i) {
            const auto& held = tarnex::TXTouchManager::m_aTouchesHeld[i];
            if (held.id != -1) {
                x = held.x;
                y = held.y;
                return true;
            }
        }
        return false;
    }
};

// The display's vertical offset comes off y before the screens or the views
// see the pointer.
TEST_F(PointerRouting, TheOffsetComesOffForTheScreensAndTheViews)
{
    LAUNCH_OR_SKIP();
    Frames(63);
    App().GetDisplay()->SetOffsetY(20);
    Down(1, 100.0f, 300.0f);
    EXPECT_EQ(Calls("Lumora2D::OnPointerDown(1, 100, 280)"), 1);
    EXPECT_EQ(App().mLastPointerDown.y, 300.0f) << "the position as reported";
    int x = 0, y = 0;
    ASSERT_TRUE(HeldTouch(x, y)) << "no screen took it, so it went to the views";
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 280);
    Up(1, 100.0f, 300.0f);
    EXPECT_EQ(App().mTrackedPointer, -1);
    EXPECT_EQ(App().mLastPointerDown.x, -1.0f);
}

TEST_F(PointerRouting, ASecondFingerIsIgnoredEntirely)
{
    LAUNCH_OR_SKIP();
    Down(1, 10.0f, 10.0f);
    Down(2, 20.0f, 20.0f);
    Move(2, 25.0f, 25.0f);
    Up(2, 20.0f, 20.0f);
    Up(1, 10.0f, 10.0f);
    EXPECT_EQ(Calls("Lumora2D::OnPointerDown(1, 10, 10)"), 1);
    EXPECT_EQ(Calls("Lumora2D::OnPointerUp(1, 10, 10)"), 1);
    EXPECT_EQ(Calls("Lumora2D::OnPointerDown("), 1) << "pointer 2 never reached the screens";
    EXPECT_EQ(Calls("Lumora2D::OnPointerMove("), 0);
    EXPECT_EQ(Calls("Lumora2D::OnPointerUp("), 1);
    EXPECT_EQ(App().mTrackedPointer, -1);
}

// Screens first: a pointer a screen takes never becomes a view touch, but
// the moves of a pointer that went to the views reach them even when a
// screen takes the move.
TEST_F(PointerRouting, ScreensFirstThenTheViews)
{
    LAUNCH_OR_SKIP();
    Frames(63);
    Lumora2D::GetInstance()->m_bScreensTakePointers = true;
    Down(1, 50.0f, 60.0f);
    int x = 0, y = 0;
    EXPECT_FALSE(HeldTouch(x, y));
    Up(1, 50.0f, 60.0f);

    Lumora2D::GetInstance()->m_bScreensTakePointers = false;
    Down(2, 50.0f, 60.0f);
    ASSERT_TRUE(HeldTouch(x, y));
    Lumora2D::GetInstance()->m_bScreensTakePointers = true;
    Move(2, 70.0f, 90.0f);
    EXPECT_EQ(Calls("Lumora2D::OnPointerMove(2, 70, 90)"), 1);
    ASSERT_TRUE(HeldTouch(x, y));
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 90);
}

// A view touch goes to the root view controller first: a visible
// sub-controller that takes it hands it to its view, and the engine never
// sees it.
TEST_F(PointerRouting, AViewTouchReachesAControllersViewThroughTheRootController)
{
    LAUNCH_OR_SKIP();
    Frames(63);
    MainViewController* root = View().mainViewController();
    ASSERT_NE(root, nullptr);
    TestPanel::log().clear();
    TestPanel* panel = TestPanel::Make("panel", root);
    panel->takes = true;
    panel->_set_visible(1);
    panel->loadViews();
    root->addSubController(panel);
    Down(1, 50.0f, 60.0f);
    Move(1, 55.0f, 65.0f);
    Up(1, 55.0f, 65.0f);
    EXPECT_EQ(
        TestPanel::log(), (std::vector<std::string> {"panel began", "panel moved", "panel ended"}));
    EXPECT_EQ(panel->panelView()->touches, (std::vector<std::string> {"began", "moved", "ended"}));
    int x = 0, y = 0;
    EXPECT_FALSE(HeldTouch(x, y)) << "taken before the engine";

    // Once the controller lets it go, the touch goes on to the engine.
    panel->takes = false;
    Down(2, 50.0f, 60.0f);
    EXPECT_TRUE(HeldTouch(x, y));
    root->removeSubController(panel);
    panel->release();
}

TEST_F(PointerRouting, BeforeLoadingEndsTheGameViewRefusesTouches)
{
    LAUNCH_OR_SKIP();
    Frames(5);
    Down(1, 50.0f, 60.0f);
    int x = 0, y = 0;
    EXPECT_FALSE(HeldTouch(x, y));
    EXPECT_EQ(App().mObjectLayerPointer, 1u) << "it was offered to the views";
}

// A pointer lifted during a full-screen advertisement stays tracked until
// an up of that pointer comes without one.
TEST_F(PointerRouting, AnInterstitialDropsPointersButKeepsTheTrackedOne)
{
    LAUNCH_OR_SKIP();
    Down(1, 10.0f, 10.0f);
    AdManager::Get()->m_bInterstitialActive = true;
    Up(1, 10.0f, 10.0f);
    EXPECT_EQ(App().mTrackedPointer, 1);
    EXPECT_EQ(App().mLastPointerDown.x, -1.0f);
    AdManager::Get()->m_bInterstitialActive = false;
    Down(2, 30.0f, 30.0f);
    EXPECT_EQ(Calls("Lumora2D::OnPointerDown("), 1) << "only pointer 1's down";
    Up(1, 10.0f, 10.0f);
    EXPECT_EQ(App().mTrackedPointer, -1);
    Down(3, 40.0f, 40.0f);
    EXPECT_EQ(Calls("Lumora2D::OnPointerDown(3, 40, 40)"), 1);
}

} // namespace
