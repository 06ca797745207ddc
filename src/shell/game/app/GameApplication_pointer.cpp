// Pointers and keys. The module follows one pointer at a time; it goes to
// the 2-D screens first and, when no screen takes it, becomes an
// object-layer touch for the game view (only while the touch screen has at
// most one active pointer). Everything is dropped while a full-screen
// advertisement is up. The display's vertical offset is taken off y first.
#include "shell/game/GameApplication.h"

#include "objects/runtime/dAutoPool.h"
#include "objects/runtime/dSet.h"
#include "objects/views/UIEvent.h"
#include "objects/views/UITouch.h"
#include "services/AdManager.h"
#include "shell/game/app/VantryAppDelegate.h"
#include "shell/game/app/VantryEAGLView.h"
#include "ui/Lumora2D.h"
#include "ui/ScreenManager.h"

namespace Qorv::VantryDavivov {

namespace {

bool InterstitialShown()
{
    // Checked on every pointer and key event. While it is true, events return before any tracking
    // state changes; only mLastPointerDown is still updated or cleared.
    return AdManager::Get()->IsInterstitialActive();
}

// A pool for the objects of one forwarded touch.
class TouchPool {
public:
    // Made before SendViewTouch so the event, touch and set it autoreleases belong to this pool.
    // The destructor releases the pool when the handler returns.
    TouchPool()
        : mPool(dCocoa::dAutoPool::_alloc_impl()->init())
    {
    }
    ~TouchPool() { mPool->release(); }
    TouchPool(const TouchPool&) = delete;
    TouchPool& operator=(const TouchPool&) = delete;

private:
    dCocoa::dAutoPool* mPool;
};

} // namespace

void GameApplication::SendViewTouch(TouchPhase phase, int x, int y)
{
    VantryEAGLView* view = mAppDelegate ? mAppDelegate->gameView() : nullptr;
    if (view == nullptr)
        return;
    UIEvent* event = UIEvent::_alloc_impl()->autorelease();
    event->type = 0;
    UITouch* touch = UITouch::_alloc_impl()->autorelease();
    touch->x = x;
    touch->y = y;
    // The previous position is the last sent one only for moves; began and ended touches report no
    // motion. A move to (120,80) after (100,80) carries previous (100,80).
    touch->previousX = phase == TouchPhase::kMoved ? mLastTouchX : x;
    touch->previousY = phase == TouchPhase::kMoved ? mLastTouchY : y;
    touch->timestamp = VantryAppDelegate::s_pfnAbsoluteTime();
    dCocoa::dSet* touches = dCocoa::dSet::_alloc_impl()->autorelease();
    touches->addItem(touch);
    event->initWithTouches(touches);
    // Stored after the touch is built, so it becomes the previous position of the next move.
    mLastTouchX = x;
    mLastTouchY = y;
    // Any phase other than began or moved goes to touchesEnded.
    if (phase == TouchPhase::kBegan)
        view->touchesBegan(touches, event);
    else if (phase == TouchPhase::kMoved)
        view->touchesMoved(touches, event);
    else
        view->touchesEnded(touches, event);
}

void GameApplication::OnPointerDown(void*, unsigned id, float x, float y)
{
    // Recorded even when the pointer is then ignored.
    mLastPointerDown = {x, y};
    // Only one pointer is tracked. A second press while one is held is ignored until the first
    // ends or is cancelled.
    if (InterstitialShown() || mTrackedPointer != -1)
        return;
    mTrackedPointer = int(id);
    // y is taken relative to the display's offset: y 100 with offset 20 gives 80. Both the 2-D
    // screens and the view get this value.
    const float top = y - float(mDisplay ? mDisplay->GetOffsetY() : 0);
    // A press taken by a screen stays tracked, but it never becomes the object-layer pointer.
    if (Lumora2D::GetInstance()->OnPointerDown(id, x, top))
        return;
    TouchPool pool;
    // With several active pointers the view gets nothing, though this pointer stays tracked for
    // the 2-D screens.
    if (mTouchScreen != nullptr && mTouchScreen->GetActivePointerCount() > 1)
        return;
    mObjectLayerPointer = id;
    SendViewTouch(TouchPhase::kBegan, int(x), int(top));
}

void GameApplication::OnPointerMove(void*, unsigned id, float x, float y)
{
    if (InterstitialShown() || int(id) != mTrackedPointer)
        return;
    const float top = y - float(mDisplay ? mDisplay->GetOffsetY() : 0);
    // Moves always go to the 2-D screens. The view gets them only when the press was given to it.
    Lumora2D::GetInstance()->OnPointerMove(id, x, top);
    TouchPool pool;
    if (id == mObjectLayerPointer)
        SendViewTouch(TouchPhase::kMoved, int(x), int(top));
}

void GameApplication::OnPointerUp(void*, unsigned id, float x, float y)
{
    mLastPointerDown = kInvalidPoint;
    if (InterstitialShown() || int(id) != mTrackedPointer)
        return;
    // Tracking ends before the 2-D screens see the release, so the next press is accepted whatever
    // they return.
    mTrackedPointer = -1;
    const float top = y - float(mDisplay ? mDisplay->GetOffsetY() : 0);
    if (Lumora2D::GetInstance()->OnPointerUp(id, x, top))
        return;
    TouchPool pool;
    if (id == mObjectLayerPointer)
        SendViewTouch(TouchPhase::kEnded, int(x), int(top));
}

void GameApplication::OnPointerCancel(void*, unsigned id, float x, float y)
{
    mLastPointerDown = kInvalidPoint;
    if (InterstitialShown() || int(id) != mTrackedPointer)
        return;
    mTrackedPointer = -1;
    const float top = y - float(mDisplay ? mDisplay->GetOffsetY() : 0);
    Lumora2D::GetInstance()->OnPointerCancel(id, x, top);
    // A cancel sends no ended touch to the view; it only resets the last touch position to -1.
    if (id == mObjectLayerPointer) {
        mLastTouchX = -1;
        mLastTouchY = -1;
    }
}

void GameApplication::OnKeyDown(void*, int key)
{
    if (InterstitialShown())
        return;
    // Both back key codes go to the screen manager, and all other keys are ignored.
    if (key == kKeyBack || key == kKeyBackAlternative)
        ScreenManager::GetInstance()->BackKeyPressed();
}

} // namespace Qorv::VantryDavivov
