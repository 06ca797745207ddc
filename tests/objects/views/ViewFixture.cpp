/*
 * Implements the fixture helpers. dRecordingView appends "began", "moved" or "ended" plus its name
 * to one static log, shared by all instances and cleared by ViewTest::SetUp, then defers to
 * MPP_UIView. TouchAt builds an autoreleased single-touch set. The two display-size functions read
 * g_TestDisplaySize, so a test can change the size they report.
 */
#include "ViewFixture.h"

#include "objects/runtime/dSet.h"
#include "objects/views/UIScreen.h"
#include "objects/views/UITouch.h"

D_IMPLEMENT_CLASS(dRecordingView, "dRecordingView", MPP_UIView)

std::vector<std::string>& dRecordingView::log()
{
    static std::vector<std::string> entries;
    return entries;
}

bool dRecordingView::touchesBegan(dCocoa::dSet* touches, UIEvent* event)
{
    log().push_back("began " + name);
    // Returns true if the base handled the touch or takes is set.
    return MPP_UIView::touchesBegan(touches, event) || takes;
}

bool dRecordingView::touchesMoved(dCocoa::dSet* touches, UIEvent* event)
{
    log().push_back("moved " + name);
    return MPP_UIView::touchesMoved(touches, event);
}

bool dRecordingView::touchesEnded(dCocoa::dSet* touches, UIEvent* event)
{
    log().push_back("ended " + name);
    tracking = false;
    return MPP_UIView::touchesEnded(touches, event);
}

dCocoa::dSet* TouchAt(int x, int y)
{
    UITouch* touch = UITouch::_alloc_impl();
    touch->x = x;
    touch->y = y;
    dCocoa::dSet* set = dCocoa::dSet::_alloc_impl();
    set->addItem(touch);
    touch->release();
    return set->autorelease();
}

CGSize g_TestDisplaySize = {1024, 768};

// The display size the game application module would report.
float GameApplicationGetWidth()
{
    return g_TestDisplaySize.width;
}

float GameApplicationGetHeight()
{
    return g_TestDisplaySize.height;
}
