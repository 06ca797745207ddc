// Raw touches into pointers, and their reports.
#include "shell/framework/touch/TouchSurface.h"

#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"

#include <cmath>

namespace Qorv::Brisel {

// A down for a raw id that is already tracked is treated as a move. A new raw id takes the next
// pointer id even when the surface is disabled and the down is then dropped.
void TouchSurface::OnRawTouchDown(unsigned rawId, float x, float y)
{
    const auto known = mRawToPointer.find(rawId);
    // The position is remapped before either path, so stored and reported positions are always in
    // surface orientation.
    Remap(x, y);
    if (known != mRawToPointer.end())
        OnStdTouchMove(known->second, x, y);
    else
        OnStdTouchDown(rawId, ++mLastPointerId, x, y);
}

void TouchSurface::OnRawTouchMove(unsigned rawId, float x, float y)
{
    // A move of a touch not seen before starts a pointer.
    OnRawTouchDown(rawId, x, y);
}

void TouchSurface::OnStdTouchDown(unsigned rawId, unsigned pointerId, float x, float y)
{
    // While disabled, the touch is neither recorded nor reported.
    if (!mEnabled)
        return;
    mRawToPointer[rawId] = pointerId;
    mPointers[pointerId] = Pointer {rawId, x, y};
    NotifyTouchEvent(Event::kDown, pointerId, x, y);
}

void TouchSurface::OnStdTouchMove(unsigned pointerId, float x, float y)
{
    if (!mEnabled)
        return;
    const auto found = mPointers.find(pointerId);
    if (found == mPointers.end())
        return;
    // This is a copy because the split path erases the map entry that found refers to.
    const Pointer old = found->second;
    // A move to the same position reports nothing.
    if (x == old.mX && y == old.mY)
        return;
    // Example: with sensibility 30, old (100, 100) and new (120, 115), the distance 20 + 15 = 35
    // exceeds 30. Pointer 5 goes up at (100, 100) and pointer 6 goes down at (120, 115) under the
    // same raw id.
    if (mDraggingSensibility != -1.0f
        && std::fabs(x - old.mX) + std::fabs(y - old.mY) > mDraggingSensibility) {
        // The old pair is removed before the up is reported, so listeners see pointer 5 as already
        // inactive.
        RemovePointerFromMaps(old.mRawId, pointerId);
        NotifyTouchEvent(Event::kUp, pointerId, old.mX, old.mY);
        OnStdTouchDown(old.mRawId, ++mLastPointerId, x, y);
        return;
    }
    found->second.mX = x;
    found->second.mY = y;
    NotifyTouchEvent(Event::kMove, pointerId, x, y);
}

void TouchSurface::OnRawTouchUp(unsigned rawId, float x, float y)
{
    OnRawTouchEnd(rawId, x, y, Event::kUp);
}

void TouchSurface::OnRawTouchCancel(unsigned rawId, float x, float y)
{
    OnRawTouchEnd(rawId, x, y, Event::kCancel);
}

void TouchSurface::OnRawTouchEnd(unsigned rawId, float x, float y, Event event)
{
    // An end for an unknown raw id is ignored, which includes one already ended or cancelled.
    const auto known = mRawToPointer.find(rawId);
    if (known == mRawToPointer.end())
        return;
    Remap(x, y);
    // Disabling has already cancelled every pointer, so a tracked raw id reaching this point while
    // disabled is left as it is.
    if (!mEnabled)
        return;
    const unsigned pointerId = known->second;
    RemovePointerFromMaps(rawId, pointerId);
    NotifyTouchEvent(event, pointerId, x, y);
}

void TouchSurface::OnRawTouchCancelAll()
{
    CancelActiveTouches();
}

void TouchSurface::CancelActiveTouches()
{
    // The begin iterator is read again on each pass because the erase invalidates it. The pointer
    // is copied first so its position survives the erase.
    while (!mPointers.empty()) {
        const auto first = mPointers.begin();
        const unsigned pointerId = first->first;
        const Pointer pointer = first->second;
        RemovePointerFromMaps(pointer.mRawId, pointerId);
        NotifyTouchEvent(Event::kCancel, pointerId, pointer.mX, pointer.mY);
    }
}

void TouchSurface::RemovePointerFromMaps(unsigned rawId, unsigned pointerId)
{
    mRawToPointer.erase(rawId);
    mPointers.erase(pointerId);
}

void TouchSurface::NotifyTouchEvent(Event event, unsigned pointerId, float x, float y)
{
    static constexpr unsigned kIds[] = {MessageId::kStdPointerDown, MessageId::kStdPointerMove,
        MessageId::kStdPointerUp, MessageId::kStdPointerCancel};
    // The target is the owner's type id, or kTargetTouchScreen when there is no owner. The message
    // lives on the stack only for this call.
    MessagePointer message(nullptr, mOwner ? mOwner->GetTypeId() : kTargetTouchScreen, 0);
    message.mX = x;
    message.mY = y;
    message.mPointerId = pointerId;
    if (mDispatcher)
        mDispatcher->MessageSend(kIds[int(event)], &message);
    ITouchscreen* owner = mOwner;
    // The lambda captures by value, so every listener gets the same event, id and position.
    mListeners.Notify([=](IPointerListener* listener) {
        switch (event) {
        case Event::kDown:
            listener->OnPointerDown(owner, pointerId, x, y);
            break;
        case Event::kMove:
            listener->OnPointerMove(owner, pointerId, x, y);
            break;
        case Event::kUp:
            listener->OnPointerUp(owner, pointerId, x, y);
            break;
        case Event::kCancel:
            listener->OnPointerCancel(owner, pointerId, x, y);
            break;
        }
    });
}

} // namespace Qorv::Brisel
