// The root view controller of the object layer and the game's view
// controllers under it: the root view, where the sub-controllers' views go,
// the walk of touches from the top down, rotations, modal presentation, and
// the loading and unloading of a sub-controller's views.
#define TEST_PANEL_IMPLEMENTATION
#include "TestPanel.h"

#include "engine/txscreen/TXDeviceInfo.h"
#include "objects/runtime/NSMutableArray.h"
#include "objects/runtime/dAutoPool.h"
#include "objects/runtime/dSet.h"
#include "objects/views/UITouch.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

// The fixture sets up an autorelease pool, a fixed 1024 by 768 engine screen and a fresh root
// controller. TXDeviceInfo's sizes are static, so they are saved here and restored in TearDown.
class RootController : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pool exists before anything is autoreleased, such as OneTouch's set. It is released
        // in TearDown only after the panels and the root, so autoreleased objects drain last.
        m_pPool = dCocoa::dAutoPool::_alloc_impl()->init();
        m_iSavedWidth = tarnex::TXDeviceInfo::s_screenWidth;
        m_iSavedHeight = tarnex::TXDeviceInfo::s_screenHeight;
        // The root view's frame follows these sizes, as the first test checks.
        tarnex::TXDeviceInfo::s_screenWidth = 1024;
        tarnex::TXDeviceInfo::s_screenHeight = 768;
        Reset();
    }
    void TearDown() override
    {
        ReleaseAll();
        m_pPool->release();
        tarnex::TXDeviceInfo::s_screenWidth = m_iSavedWidth;
        tarnex::TXDeviceInfo::s_screenHeight = m_iSavedHeight;
    }

    // Panels are released before the root. The root pointer is then nulled, so a later call, as
    // Reset makes, does not release it twice.
    void ReleaseAll()
    {
        for (TestPanel* panel : m_Panels)
            panel->release();
        m_Panels.clear();
        if (m_pRoot != nullptr)
            m_pRoot->release();
        m_pRoot = nullptr;
    }
    // A new root controller without sub-controllers.
    void Reset()
    {
        ReleaseAll();
        m_pRoot = MainViewController::_alloc_impl();
        m_pRoot->init();
        m_pRoot->initWithNibName(nullptr, nullptr);
        // The log is static and shared by every panel, so it is cleared after the root is built
        // and each case starts empty.
        TestPanel::log().clear();
    }
    // A sub-controller of the root, visible unless told otherwise.
    TestPanel* Add(const char* name, bool visible = true)
    {
        TestPanel* panel = TestPanel::Make(name, m_pRoot);
        // Visibility is set before the panel is added, so the root sees the panel's final state
        // from the start.
        panel->_set_visible(visible ? 1 : 0);
        m_pRoot->addSubController(panel);
        m_Panels.push_back(panel);
        return panel;
    }
    MPP_UIView* RootView() { return m_pRoot->_get_view(); }
    std::vector<MPP_UIView*> RootSubviews()
    {
        std::vector<MPP_UIView*> views;
        for (long i = 0; i < RootView()->subviews->count(); ++i)
            views.push_back(static_cast<MPP_UIView*>(RootView()->subviews->objectAt(i)));
        return views;
    }
    static dCocoa::dSet* OneTouch()
    {
        // The set keeps the touch after the local reference is dropped, and the returned set is
        // autoreleased, so the fixture's pool frees both.
        dCocoa::dSet* set = dCocoa::dSet::_alloc_impl();
        UITouch* touch = UITouch::_alloc_impl();
        set->addItem(touch);
        touch->release();
        return set->autorelease();
    }

    dCocoa::dAutoPool* m_pPool = nullptr;
    MainViewController* m_pRoot = nullptr;
    std::vector<TestPanel*> m_Panels;
    int32_t m_iSavedWidth = 0;
    int32_t m_iSavedHeight = 0;
};

TEST_F(RootController, TheRootViewFillsTheEngineScreenAndEveryRotationIsAllowed)
{
    const CGRect frame = RootView()->_get_frame();
    EXPECT_EQ(frame.origin.x, 0.0f);
    EXPECT_EQ(frame.origin.y, 0.0f);
    EXPECT_EQ(frame.size.width, 1024.0f);
    EXPECT_EQ(frame.size.height, 768.0f);
    EXPECT_EQ(RootView()->viewController, m_pRoot);
    for (int orientation = 1; orientation <= 4; ++orientation)
        EXPECT_EQ(
            m_pRoot->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation(orientation)), 1)
            << orientation;
}

TEST_F(RootController, IndexZeroGoesToTheBackAnyOtherToTheFront)
{
    MPP_UIView* x = MPP_UIView::_alloc_impl()->initWithFrame({});
    MPP_UIView* y = MPP_UIView::_alloc_impl()->initWithFrame({});
    MPP_UIView* v = MPP_UIView::_alloc_impl()->initWithFrame({});
    MPP_UIView* w = MPP_UIView::_alloc_impl()->initWithFrame({});
    m_pRoot->addSubview(x, 0); // into an empty root view
    m_pRoot->addSubview(y, 1);
    // Index 0 inserts at the back, and any other index appends at the front, even 3 on a two-view
    // list, giving v, x, y, w.
    m_pRoot->addSubview(v, 0);
    m_pRoot->addSubview(w, 3);
    EXPECT_EQ(RootSubviews(), (std::vector<MPP_UIView*> {v, x, y, w}));
    // Re-adding w with index 0 moves it from the front to the back, so w, v, x, y has four entries
    // rather than five.
    m_pRoot->addSubview(w, 0); // moved, not added twice
    EXPECT_EQ(RootSubviews(), (std::vector<MPP_UIView*> {w, v, x, y}));
    // The root view holds its own reference to each.
    for (MPP_UIView* view : {x, y, v, w})
        view->release();
    EXPECT_EQ(RootSubviews().size(), 4u);
}

TEST_F(RootController, TouchesGoFromTheTopDownAndNeverToTheFirstSubController)
{
    struct Case {
        const char* what;
        bool visible[3];
        bool takes[3];
        bool animating[3];
        bool taken;
        Log asked;
        int viewGot; // the panel whose view got the touch, -1 none
    };
    // Panels A, B and C are kept in adding order and walked from C down. A, the first
    // sub-controller, is never asked even though it would take the touch, so the third case ends
    // untaken after C and B refuse. In the last case, the animating C ends the walk at once with
    // the touch taken and nobody asked.
    const Case cases[] = {
        {"the top one takes it", {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, true, {"C began"}, 2},
        {"a hidden top one is passed over", {1, 1, 0}, {1, 1, 1}, {0, 0, 0}, true, {"B began"}, 1},
        {"nobody takes it", {1, 1, 1}, {1, 0, 0}, {0, 0, 0}, false, {"C began", "B began"}, -1},
        {"an animating one swallows it", {1, 1, 1}, {1, 1, 1}, {0, 0, 1}, true, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            TestPanel* panel = Add(names[i], c.visible[i]);
            panel->takes = c.takes[i];
            panel->setAnimating(c.animating[i]);
        }
        EXPECT_EQ(m_pRoot->touchesBegan(OneTouch(), nullptr), c.taken);
        EXPECT_EQ(TestPanel::log(), c.asked);
        // Only the panel that took the touch passes it on to its own view, which records it as
        // began.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m_Panels[i]->panelView()->touches, i == c.viewGot ? Log {"began"} : Log {})
                << names[i];
    }
}

TEST_F(RootController, MovesAndEndsFollowTheSameWalkAndOneSubControllerIsNeverAsked)
{
    Add("A")->takes = true;
    // With a single sub-controller nobody is asked, because the first one is always skipped, and
    // so the touch is not taken.
    EXPECT_FALSE(m_pRoot->touchesBegan(OneTouch(), nullptr));
    EXPECT_TRUE(TestPanel::log().empty());

    Add("B")->takes = true;
    EXPECT_TRUE(m_pRoot->touchesMoved(OneTouch(), nullptr));
    EXPECT_TRUE(m_pRoot->touchesEnded(OneTouch(), nullptr));
    EXPECT_EQ(TestPanel::log(), (Log {"B moved", "B ended"}));
    EXPECT_EQ(m_Panels[1]->panelView()->touches, (Log {"moved", "ended"}));
}

TEST_F(RootController, RotationsReachTheVisibleSubControllersAndEndingsReachAll)
{
    TestPanel* shown = Add("A");
    TestPanel* hidden = Add("B", false);
    // willAnimate reaches only the visible sub-controllers and passes them the new orientation.
    // didRotate reaches hidden ones too and passes the orientation rotated from.
    m_pRoot->willAnimateRotationToInterfaceOrientation(UIInterfaceOrientationLandscapeRight, 0.3);
    EXPECT_EQ(shown->laidOut, (std::vector<int> {3}));
    EXPECT_TRUE(hidden->laidOut.empty());
    m_pRoot->didRotateFromInterfaceOrientation(UIInterfaceOrientationLandscapeLeft);
    EXPECT_EQ(shown->rotated, (std::vector<int> {4}));
    EXPECT_EQ(hidden->rotated, (std::vector<int> {4}));
}

// An accepted modal's reference passes to the root controller, which gives
// it up; a refused one stays with the caller.
TEST_F(RootController, OneModalAtATime)
{
    MPP_UIViewController* first = MPP_UIViewController::_alloc_impl();
    MPP_UIViewController* second = MPP_UIViewController::_alloc_impl();
    // first is handed over with its only reference. second gets an extra one, so its count shows
    // whether the refused call kept a reference.
    second->retain(); // the test's own reference
    m_pRoot->presentModalViewController(first, 1);
    EXPECT_TRUE(m_pRoot->isModalShown());
    m_pRoot->presentModalViewController(second, 1);
    EXPECT_EQ(second->_get_retainCount(), 2) << "refused: the caller's reference is kept";
    m_pRoot->dismissModalViewControllerAnimated(1);
    EXPECT_FALSE(m_pRoot->isModalShown());
    // A dismissal with no modal shown must do nothing, so that second can then be presented.
    m_pRoot->dismissModalViewControllerAnimated(1);
    m_pRoot->presentModalViewController(second, 1);
    EXPECT_TRUE(m_pRoot->isModalShown());
    // The root has given up the reference that came with second, so only the test's own is left,
    // and the count drops from 2 to 1.
    EXPECT_EQ(second->_get_retainCount(), 1);
    second->release();
}

// Unloaded views are released (the sanitizer build reports a view kept or
// released once too often, as when the root view held some views by their
// controllers' references and others by its own); the next load builds
// them again.
TEST_F(RootController, LoadedViewsGoIntoTheRootViewAndUnloadedOnesAreReleased)
{
    // front is made with 1 and loads its views here, so the root view already has one subview. A
    // is made with 0 and builds its views during initialisation without adding them.
    TestPanel* front = TestPanel::Make("front", m_pRoot, 1);
    m_Panels.push_back(front);
    front->loadViews();
    TestPanel* panel = TestPanel::Make("A", m_pRoot, 0);
    EXPECT_TRUE(panel->areViewsLoaded()) << "built by its initialisation";
    EXPECT_EQ(RootSubviews().size(), 1u) << "but not yet in the root view";

    // g_iTestPanelBuilds counts view builds, which shows which loads reuse the existing views and
    // which build new ones.
    const int builds = g_iTestPanelBuilds;
    panel->loadViews();
    // A's hidden view goes behind front's, at index 0, and is sized to the full screen.
    EXPECT_EQ(RootSubviews(), (std::vector<MPP_UIView*> {panel->panelView(), front->panelView()}));
    EXPECT_EQ(panel->panelView()->_get_hidden(), 1) << "not visible";
    const CGRect frame = panel->panelView()->_get_frame();
    EXPECT_EQ(frame.size.width, 1024.0f);
    EXPECT_EQ(frame.size.height, 768.0f);

    panel->_set_visible(1);
    panel->loadViews(); // loaded and still: added again, once
    EXPECT_EQ(RootSubviews().size(), 2u);
    EXPECT_EQ(panel->panelView()->_get_hidden(), 0);
    EXPECT_EQ(g_iTestPanelBuilds, builds);

    panel->setAnimating(true);
    panel->_set_visible(0);
    panel->loadViews(); // loaded and animating: ignored
    EXPECT_EQ(panel->panelView()->_get_hidden(), 0);
    panel->setAnimating(false);

    // Unloading takes the view out of the root view and releases it, so areViewsLoaded and
    // isViewLoaded both turn false.
    panel->unloadViews();
    EXPECT_FALSE(panel->areViewsLoaded());
    EXPECT_FALSE(panel->isViewLoaded());
    EXPECT_EQ(RootSubviews(), (std::vector<MPP_UIView*> {front->panelView()}));
    panel->unloadViews(); // twice is harmless

    panel->loadViews();
    // The load after the unload builds the views again, which adds exactly one build.
    EXPECT_EQ(g_iTestPanelBuilds, builds + 1);
    EXPECT_EQ(RootSubviews().size(), 2u);
    // Releasing the controller unloads its views.
    panel->release();
    EXPECT_EQ(RootSubviews(), (std::vector<MPP_UIView*> {front->panelView()}));
}

} // namespace
