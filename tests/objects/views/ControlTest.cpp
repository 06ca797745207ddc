/*
 * Tests button touch tracking and the control's target-action table. A responder subclass records,
 * in order, each selector it receives. The fixture wires one selector to each touch event of a
 * button framed at (10,10) with size 100 by 40. Touches go straight into the button's touch
 * handlers, and the tests check both the handlers' boolean results and the sequence of actions
 * sent.
 */
#include "ViewFixture.h"

#include "objects/runtime/NSArray.h"
#include "objects/runtime/dSet.h"
#include "objects/runtime/dString.h"
#include "objects/views/UIButton.h"
#include "objects/views/UITouch.h"

namespace {

// Records the actions it receives, one selector per event.
class dActionLog : public UIResponder {
    D_DECLARE_CLASS(dActionLog, UIResponder)

public:
    dCocoa::dObject* down(dCocoa::dArray*) { return note("down"); }
    dCocoa::dObject* enter(dCocoa::dArray*) { return note("enter"); }
    dCocoa::dObject* exit(dCocoa::dArray*) { return note("exit"); }
    dCocoa::dObject* upInside(dCocoa::dArray*) { return note("upInside"); }
    dCocoa::dObject* upOutside(dCocoa::dArray*) { return note("upOutside"); }
    std::vector<std::string> calls;

protected:
    dActionLog() = default;

private:
    dCocoa::dObject* note(const char* what)
    {
        calls.push_back(what);
        return nullptr;
    }
};
D_IMPLEMENT_CLASS(dActionLog, "dActionLog", UIResponder)
[[maybe_unused]] const bool kActionsRegistered = [] {
    dCocoa::dClass* record = dActionLog::staticClass();
    record->_addMethod("down", dCocoa::_dMethod(&dActionLog::down));
    record->_addMethod("enter", dCocoa::_dMethod(&dActionLog::enter));
    record->_addMethod("exit", dCocoa::_dMethod(&dActionLog::exit));
    record->_addMethod("upInside", dCocoa::_dMethod(&dActionLog::upInside));
    record->_addMethod("upOutside", dCocoa::_dMethod(&dActionLog::upOutside));
    return true;
}();

class ControlTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_pButton = UIButton::_alloc_impl();
        m_pButton->initWithFrame({{10, 10}, {100, 40}});
        m_pLog = dActionLog::_alloc_impl();
        m_pButton->addTarget(m_pLog, "down", UIControl::kEventTouchDown);
        m_pButton->addTarget(m_pLog, "enter", UIControl::kEventDragEnter);
        m_pButton->addTarget(m_pLog, "exit", UIControl::kEventDragExit);
        m_pButton->addTarget(m_pLog, "upInside", UIControl::kEventTouchUpInside);
        m_pButton->addTarget(m_pLog, "upOutside", UIControl::kEventTouchUpOutside);
    }
    void TearDown() override
    {
        m_pButton->release();
        m_pLog->release();
        ViewTest::TearDown();
    }

    UIButton* m_pButton = nullptr;
    dActionLog* m_pLog = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(ControlTest, AButtonReportsPressDragAndRelease)
{
    // (20,20) lies inside the frame, which spans x 10 to 110 and y 10 to 50, so the press starts
    // tracking and highlights the button. (200,20) is outside and (30,20) is back inside.
    EXPECT_TRUE(m_pButton->touchesBegan(TouchAt(20, 20), nullptr));
    EXPECT_EQ(m_pButton->highlighted, 1);
    // touchesMoved returns true only for a touch inside the frame, and each crossing of the edge
    // sends exit or enter.
    EXPECT_FALSE(m_pButton->touchesMoved(TouchAt(200, 20), nullptr));
    EXPECT_TRUE(m_pButton->touchesMoved(TouchAt(30, 20), nullptr));
    EXPECT_FALSE(m_pButton->touchesMoved(TouchAt(200, 20), nullptr));
    // Ending outside the frame sends upOutside, returns false and stops tracking.
    EXPECT_FALSE(m_pButton->touchesEnded(TouchAt(200, 20), nullptr));
    EXPECT_EQ(m_pLog->calls, (Calls {"down", "exit", "enter", "exit", "upOutside"}));
    EXPECT_FALSE(m_pButton->tracking);

    m_pLog->calls.clear();
    m_pButton->touchesBegan(TouchAt(20, 20), nullptr);
    EXPECT_TRUE(m_pButton->touchesEnded(TouchAt(21, 21), nullptr));
    EXPECT_EQ(m_pLog->calls, (Calls {"down", "upInside"}));
}

TEST_F(ControlTest, ADisabledButtonOrAMissDoesNotTrack)
{
    m_pButton->enabled = 0;
    EXPECT_FALSE(m_pButton->touchesBegan(TouchAt(20, 20), nullptr));
    m_pButton->enabled = 1;
    // (5,5) is outside the frame, so no tracking starts, and ending a touch that was never tracked
    // sends nothing.
    EXPECT_FALSE(m_pButton->touchesBegan(TouchAt(5, 5), nullptr));
    EXPECT_FALSE(m_pButton->touchesEnded(TouchAt(20, 20), nullptr)); // not tracking
    EXPECT_TRUE(m_pLog->calls.empty());
}

TEST_F(ControlTest, TargetsAreCalledPerEventBitInOrder)
{
    Owned<UIControl> control(UIControl::_alloc_impl());
    // 65 sets bits 0 and 6, so "down" is registered for two event bits. Performing 65 calls "down"
    // once per bit and also calls "upInside", whose bit the result shows is among those set.
    control->addTarget(m_pLog, "down", 65);
    control->addTarget(m_pLog, "upInside", UIControl::kEventTouchUpInside);
    // A 64-character selector is longer than accepted, so this registration adds nothing; the
    // counts below rely on that.
    control->addTarget(m_pLog, std::string(64, 'x').c_str(), 1); // too long: refused
    control->doPerformControlEvents(65);
    EXPECT_EQ(m_pLog->calls, (Calls {"down", "down", "upInside"}));
    // Every registration uses the same recorder, so allTargets holds a single entry.
    EXPECT_EQ(control->allTargets()->count(), 1);
    // Mask 65 yields "down" and "upInside", and "down" is listed once even though it was added for
    // two bits.
    EXPECT_EQ(control->actionsForTarget(m_pLog, 65)->count(), 2); // "down" once
    EXPECT_EQ(control->actionsForTarget(nullptr, 1)->count(), 1);
}

TEST_F(ControlTest, StatesKeepTheirOwnTitles)
{
    m_pButton->setTitle(dCocoa::dString::stringWithUTF8String("Go"), 1);
    // Titles are kept per state, so setting a title for state 1 leaves state 0 without one.
    EXPECT_EQ(m_pButton->titleForState(0), nullptr);
    EXPECT_EQ(dCocoa::_TOSTL(m_pButton->titleForState(1)), "Go");
}

} // namespace
