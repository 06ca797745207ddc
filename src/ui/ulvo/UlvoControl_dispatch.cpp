// Pointer events down the tree. A down goes to the front-most child it hits,
// which becomes the captured child; the move, up and cancel that follow go
// to the captured child, and the up or cancel ends the capture. Each control
// may see the event before its child (pre-events) and sees it after its
// child unless a descendant handled it.

#include "ui/ulvo/UlvoControl.h"

namespace Ulvo {

void UlvoControl::OnPointerUp(TouchEvent& event)
{
    FirePointerHandler(m_onPointerUp, event);
}

void UlvoControl::OnPointerMove(TouchEvent& event)
{
    FirePointerHandler(m_onPointerMove, event);
}

void UlvoControl::OnPointerDown(TouchEvent& event)
{
    FirePointerHandler(m_onPointerDown, event);
}

void UlvoControl::OnPointerCancel(TouchEvent& event)
{
    FirePointerHandler(m_onPointerCancel, event);
}

void UlvoControl::FirePointerHandler(const PointerHandler& handler, TouchEvent& event)
{
    handler(this, event);
}

bool UlvoControl::PumpEvent(PointerAction action, unsigned pointerId, float x, float y)
{
    if (!m_visible || !GetEnabled())
        return false;
    if (!m_transform.ToLocalCoords(x, y))
        return false;
    TouchEvent event;
    event.action = action;
    event.pointerId = pointerId;
    event.x = event.rootX = x;
    event.y = event.rootY = y;
    event.preEvent = true;
    event.handled = false;
    ProcessPointer(event);
    return event.handled;
}

void UlvoControl::ProcessPointer(TouchEvent& event)
{
    if (AcceptsPreEvents()) {
        RunOwnPointerOperation(event);
        if (event.handled) {
            event.preEvent = false;
            return;
        }
    }
    if (m_follow)
        TrackFollowPointer(event);
    if (event.action == kPointerDown)
        RouteDown(event);
    else
        RouteToCaptured(event);
    event.preEvent = false;
    if (AcceptsHandledPostEvents() || !event.handled)
        RunOwnPointerOperation(event);
}

void UlvoControl::RunOwnPointerOperation(TouchEvent& event)
{
    switch (event.action) {
    case kPointerUp:
        OnPointerUp(event);
        break;
    case kPointerMove:
        OnPointerMove(event);
        break;
    case kPointerDown:
        OnPointerDown(event);
        break;
    case kPointerCancel:
        OnPointerCancel(event);
        break;
    }
}

void UlvoControl::TrackFollowPointer(const TouchEvent& event)
{
    switch (event.action) {
    case kPointerUp:
        if (m_returnHome) {
            m_target = m_home;
            m_moving = m_returning = true;
        }
        break;
    case kPointerMove:
        if (!m_returning)
            m_target = {event.rootX, event.rootY};
        m_moving = true;
        break;
    case kPointerCancel:
        m_moving = false;
        if (m_returnHome) {
            m_target = m_home;
            m_returning = true;
        }
        break;
    case kPointerDown:
        break;
    }
}

void UlvoControl::RouteDown(TouchEvent& event)
{
    const float x = event.x, y = event.y;
    for (size_t i = m_children.Size(); i-- > 0;) {
        UlvoControl* child = m_children[i];
        float cx = x, cy = y;
        if (!child->m_visible || child->m_ignoreTouches || !child->m_transform.ToLocalCoords(cx, cy)
            || !child->IsWithinBounds(cx, cy))
            continue;
        if (!child->GetEnabled())
            return; // a disabled child blocks the ones behind it
        event.x = cx;
        event.y = cy;
        child->ProcessPointer(event);
        event.x = x;
        event.y = y;
        // Its handlers may have taken it out of this control, or destroyed it.
        for (UlvoControl* kept : m_children) {
            if (kept == child)
                m_captured = child;
        }
        return;
    }
}

void UlvoControl::RouteToCaptured(TouchEvent& event)
{
    if (UlvoControl* child = m_captured) {
        const float x = event.x, y = event.y;
        child->m_transform.ToLocalCoords(event.x, event.y);
        child->ProcessPointer(event);
        event.x = x;
        event.y = y;
    }
    if (event.action == kPointerUp || event.action == kPointerCancel)
        m_captured = nullptr;
}

} // namespace Ulvo
