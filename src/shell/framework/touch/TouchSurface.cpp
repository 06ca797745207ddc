/*
 * Sets up the touch surface, switches it on and off with focus, and answers pointer queries from
 * the pointer map. Init builds the maps on the given allocator and subscribes to the focus
 * messages. Shutdown unsubscribes and disables the surface. A change of enable state, orientation
 * or size cancels every active pointer first, because positions recorded under the old mapping
 * would no longer match.
 */
#include "shell/framework/touch/TouchSurface.h"

#include "shell/framework/lifecycle/LifeCycle.h"
#include "shell/framework/main/ISystem.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"

#include <cmath>

namespace Qorv::Brisel {

void TouchSurface::Init(ITouchscreen* owner, ISystem* system, Allocator::ICoreAllocator* allocator)
{
    mOwner = owner;
    mDispatcher = system->GetMessageDispatcher();
    mAllocator = allocator;
    // The listener vector and both maps are rebuilt on the module's allocator, so anything already
    // stored in them is dropped.
    mListeners.SetAllocator(allocator);
    mRawToPointer = RawMap(CoreStlAllocator<std::pair<const unsigned, unsigned>>(allocator));
    mPointers = PointerMap(CoreStlAllocator<std::pair<const unsigned, Pointer>>(allocator));
    mDispatcher->AddHandler(this, MessageId::kStdFocusLost, false, 0);
    mDispatcher->AddHandler(this, MessageId::kStdFocusGained, false, 0);
    const LifeCycle* lifeCycle = system->GetLifeCycle();
    // The surface starts enabled only when the life cycle is running with focus. Otherwise it
    // waits for a focus-gained message.
    if (lifeCycle && lifeCycle->GetState() == LifeCycle::kStateRunningWithFocus)
        SetEnabled(true);
    // Splitting is switched off again on every Init, including when a sensibility was set earlier.
    mDraggingSensibility = -1.0f;
}

void TouchSurface::Shutdown()
{
    if (mDispatcher) {
        mDispatcher->RemoveHandler(this, MessageId::kStdFocusLost, 0);
        mDispatcher->RemoveHandler(this, MessageId::kStdFocusGained, 0);
    }
    // Disabling cancels the remaining pointers, and the cancellations are still sent because
    // mDispatcher is cleared only afterwards.
    SetEnabled(false);
    mDispatcher = nullptr;
}

bool TouchSurface::HandleMessage(unsigned id, void*)
{
    if (id == MessageId::kStdFocusLost)
        SetEnabled(false);
    else if (id == MessageId::kStdFocusGained)
        SetEnabled(true);
    return true;
}

void TouchSurface::SetEnabled(bool enabled)
{
    // Cancellation runs even when the surface is already disabled. It reports a cancel for each
    // pointer still in the map.
    if (!enabled)
        CancelActiveTouches();
    mEnabled = enabled;
}

void TouchSurface::SetOrientation(Orientation orientation)
{
    if (orientation == mOrientation)
        return;
    CancelActiveTouches();
    mOrientation = orientation;
}

void TouchSurface::GetSize(float& width, float& height) const
{
    width = mWidth;
    height = mHeight;
}

void TouchSurface::SetSize(float width, float height)
{
    // Cancellation happens only when the size really changes. The first size arrives against the
    // initial -1 x -1 and so always counts as a change.
    if (width == mWidth && height == mHeight)
        return;
    CancelActiveTouches();
    mWidth = width;
    mHeight = height;
}

void TouchSurface::Remap(float& x, float& y) const
{
    const float rawX = x, rawY = y;
    switch (mOrientation) {
    case kOrientationLandscapeLeft:
        // With width 320 and height 480, raw (10, 20) becomes (480 - 1 - 20, 10) = (459, 10).
        x = mHeight - 1.0f - rawY;
        y = rawX;
        break;
    case kOrientationPortraitUpsideDown:
        // With width 320 and height 480, raw (10, 20) becomes (309, 459).
        x = mWidth - 1.0f - rawX;
        y = mHeight - 1.0f - rawY;
        break;
    case kOrientationLandscapeRight:
        // With width 320 and height 480, raw (10, 20) becomes (20, 309).
        x = rawY;
        y = mWidth - 1.0f - rawX;
        break;
    // Portrait and any other value keep the raw position unchanged.
    default:
        break;
    }
}

bool TouchSurface::GetPosition(unsigned pointerId, float& x, float& y) const
{
    const auto found = mPointers.find(pointerId);
    if (found == mPointers.end())
        return false;
    x = found->second.mX;
    y = found->second.mY;
    return true;
}

bool TouchSurface::IsPointerActive(unsigned pointerId) const
{
    return mPointers.count(pointerId) != 0;
}

bool TouchSurface::IsPointerInZone(unsigned pointerId, float x0, float y0, float x1, float y1) const
{
    const auto found = mPointers.find(pointerId);
    if (found == mPointers.end())
        return false;
    const Pointer& p = found->second;
    // The zone is inclusive on all four edges.
    return p.mX >= x0 && p.mX <= x1 && p.mY >= y0 && p.mY <= y1;
}

bool TouchSurface::IsPointerInZone(float x0, float y0, float x1, float y1) const
{
    // The result is true as soon as any active pointer lies in the zone, and false when there are
    // no pointers.
    for (const auto& [id, pointer] : mPointers) {
        if (IsPointerInZone(id, x0, y0, x1, y1))
            return true;
    }
    return false;
}

} // namespace Qorv::Brisel
