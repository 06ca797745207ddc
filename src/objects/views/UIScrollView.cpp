/*
 * Turns touches and time into a moving content offset for a scroll view. A touch that begins
 * inside the view's screen rectangle records its start point and time in a private touch record.
 * Each move shifts the offset by the finger's step, mapped through the view rotation, then clamps
 * it and calls scrollCallback. The end of the touch derives a fling velocity from the whole
 * gesture. The render step then advances the offset by vx and vy, or toward a page with
 * _ScrollToPage, and calls offsetChanged. _set_contentSize resets both offset and motion, so it
 * must come before any offset that is meant to last.
 */
#include "objects/views/UIScrollView.h"

#include "core/jobs/JobTicks.h"
#include "objects/runtime/CFAbsoluteTime.h"
#include "objects/runtime/dSet.h"
#include "objects/views/UIScreen.h"
#include "objects/views/UITouch.h"
#include "objects/views/ViewRotation.h"

#include <algorithm>
#include <cmath>

D_IMPLEMENT_CLASS(UIScrollView, "UIScrollView", MPP_UIView)

namespace {

// Seconds on the job clock; both touch handlers use it, so the start and end times of a gesture
// share one timebase.
double JobClockNow()
{
    return Qorv::Jobs::TicksToSeconds(Qorv::Jobs::GetTicks());
}

// A velocity moved toward 0 by `amount` (not past it).
double Decelerate(double v, double amount)
{
    // E.g. v 10 and amount 3 give 7, while v 2 or v -2 give 0, so the sign never flips; v 0 stays
    // 0.
    return v > 0 ? std::max(0.0, v - amount) : std::min(0.0, v + amount);
}

} // namespace

// The record is only allocated here. It serves as storage for the drag's start point (x, y) and
// its latest point (previousX, previousY).
UIScrollView::UIScrollView()
    : m_pTouchRecord(UITouch::_alloc_impl())
{
}

void UIScrollView::dealloc()
{
    if (m_pTouchRecord != nullptr) {
        m_pTouchRecord->release();
        m_pTouchRecord = nullptr;
    }
    MPP_UIView::dealloc();
}

void UIScrollView::_set_contentSize(const CGSize& size)
{
    m_ContentSize = size;
    contentOffset = {0, 0};
    moving = false;
    vx = 0;
    vy = 0;
}

void UIScrollView::setContentOffset(CGPoint offset, int)
{
    contentOffset = offset;
}

bool UIScrollView::touchesBegan(dCocoa::dSet* touches, UIEvent* event)
{
    return _touchesBeganAt(touches, event, JobClockNow());
}

bool UIScrollView::_touchesBeganAt(dCocoa::dSet* touches, UIEvent* event, double now)
{
    UITouch* touch = UITouch::firstOf(touches);
    // Touches are tested in window coordinates (locationInView with null), so a touch starting
    // outside the visible rectangle leaves the view idle and reports false.
    if (touch == nullptr || !CGRectContainsPoint(screenRect, touch->locationInView(nullptr))) {
        return false;
    }
    MPP_UIView::touchesBegan(touches, event);
    touching = true;
    moving = false;
    const CGPoint local = touch->locationInView(this);
    // x and y keep the start point for the fling; previous starts equal to it and follows the
    // finger from here on.
    m_pTouchRecord->x = m_pTouchRecord->previousX = static_cast<int32_t>(local.x);
    m_pTouchRecord->y = m_pTouchRecord->previousY = static_cast<int32_t>(local.y);
    m_dStartTime = now;
    m_iState = 0;
    vx = 0;
    vy = 0;
    return true;
}

bool UIScrollView::touchesMoved(dCocoa::dSet* touches, UIEvent* event)
{
    UITouch* touch = UITouch::firstOf(touches);
    if (touch == nullptr || !CGRectContainsPoint(screenRect, touch->locationInView(nullptr))) {
        return false;
    }
    MPP_UIView::touchesMoved(touches, event);
    // moved is set even when no drag is in progress; touchesEnded copies it into moving, which
    // starts the render's motion step.
    moved = true;
    if (!touching) {
        return true;
    }
    // The record's previous location holds the last one.
    const CGPoint local = touch->locationInView(this);
    // Deltas come from whole-point positions, e.g. previous 120 and now 130.7 give dx 10.
    const float dx = static_cast<float>(static_cast<int32_t>(local.x) - m_pTouchRecord->previousX);
    const float dy = static_cast<float>(static_cast<int32_t>(local.y) - m_pTouchRecord->previousY);
    // The offset moves against the finger in the view's own axes: unrotated, a finger moving right
    // by 10 lowers offset.x by 10. For 90 and -90 the screen axes swap.
    switch (ViewRotationInDegrees(this)) {
    case 180:
        contentOffset = {contentOffset.x - dx, contentOffset.y + dy};
        break;
    case 90:
        contentOffset = {contentOffset.x - dy, contentOffset.y - dx};
        break;
    case -90:
        contentOffset = {contentOffset.x + dy, contentOffset.y + dx};
        break;
    default:
        contentOffset = {contentOffset.x - dx, contentOffset.y - dy};
    }
    m_pTouchRecord->previousX = static_cast<int32_t>(local.x);
    m_pTouchRecord->previousY = static_cast<int32_t>(local.y);
    m_iState = kStateDragging;
    // Clamping here keeps a drag from pulling the offset outside the content while the finger is
    // down.
    _FixWrongDirectionsMoving();
    if (scrollCallback) {
        scrollCallback(this);
    }
    return true;
}

bool UIScrollView::touchesEnded(dCocoa::dSet* touches, UIEvent* event)
{
    return _touchesEndedAt(touches, event, JobClockNow());
}

bool UIScrollView::_touchesEndedAt(dCocoa::dSet* touches, UIEvent* event, double now)
{
    UITouch* touch = UITouch::firstOf(touches);
    if (touch == nullptr || !CGRectContainsPoint(screenRect, touch->locationInView(nullptr))) {
        return false;
    }
    MPP_UIView::touchesEnded(touches, event);
    const CGPoint local = touch->locationInView(this);
    m_pTouchRecord->previousX = static_cast<int32_t>(local.x);
    m_pTouchRecord->previousY = static_cast<int32_t>(local.y);
    moving = moved;
    touching = false;
    moved = false;
    // t spans the whole gesture, since touchesMoved stamps no times, so the speed is an average.
    // Start x 200 and end x 100 over 0.5 s give X 100 and vx 0.3 * 100 / 0.5 = 60 points per
    // second, positive, so the offset keeps rising as it did during the drag.
    const double t = now - m_dStartTime;
    const double X = m_pTouchRecord->x - m_pTouchRecord->previousX;
    const double Y = m_pTouchRecord->y - m_pTouchRecord->previousY;
    // A release without time, or without movement along either axis, does not fling.
    if (t <= 0 || !(std::fabs(Y) / t * 0.3 > 0) || !(std::fabs(X) / t * 0.3 > 0)) {
        m_iState = kStateReleasedWithoutFling;
        vx = 0;
        vy = 0;
        return true;
    }
    if (m_iState != kStateReleasedWithoutFling) {
        switch (ViewRotationInDegrees(this)) {
        case 180:
            vx = 0.3 * X / t;
            vy = -0.3 * Y / t;
            break;
        case 90:
            vx = 0.3 * Y / t;
            vy = 0.3 * X / t;
            break;
        case -90:
            vx = 0.3 * Y / t;
            vy = -0.3 * X / t;
            break;
        default:
            vx = 0.3 * X / t;
            vy = 0.3 * Y / t;
        }
        // Both speeds are capped at 200 points per second in either direction.
        vx = std::clamp(vx, -200.0, 200.0);
        vy = std::clamp(vy, -200.0, 200.0);
    }
    return true;
}

void UIScrollView::_FixWrongDirectionsMoving()
{
    const CGSize view = _get_frame().size;
    float* offsets[2] = {&contentOffset.x, &contentOffset.y};
    const float contents[2] = {m_ContentSize.width, m_ContentSize.height};
    const float sizes[2] = {view.width, view.height};
    for (int axis = 0; axis < 2; ++axis) {
        float& offset = *offsets[axis];
        // Per axis, content no larger than the view pins the offset to 0. An offset past the end
        // goes back to content minus view, e.g. content 300, view 100 and offset 250 give 200. A
        // negative offset becomes 0.
        if (contents[axis] <= sizes[axis]) {
            offset = 0;
        } else if (offset + sizes[axis] > contents[axis]) {
            offset = std::max(0.0f, contents[axis] - sizes[axis]);
        }
        if (offset < 0) {
            offset = 0;
        }
    }
    _ClampToBounds();
}

void UIScrollView::_ClampToBounds()
{
    const CGSize view = _get_frame().size;
    // With limitToScreen set, the offset may overshoot either end by the display width or height.
    // With it 0, the range is [0, content - view], or just 0 when the content is smaller.
    const float lx = limitToScreen != 0 ? GameApplicationGetWidth() : 0.0f;
    const float ly = limitToScreen != 0 ? GameApplicationGetHeight() : 0.0f;
    contentOffset.x
        = std::clamp(contentOffset.x, -lx, std::max(-lx, m_ContentSize.width - view.width + lx));
    contentOffset.y
        = std::clamp(contentOffset.y, -ly, std::max(-ly, m_ContentSize.height - view.height + ly));
}

void UIScrollView::_ScrollToPage(double dt)
{
    const double w = _get_frame().size.width;
    if (w <= 0) {
        return;
    }
    const double s = GameApplicationGetWidth();
    // The page is the multiple of the frame width nearest the offset: width 320 and offset 500
    // give trunc(660 / 320) = 2 and target 640.
    const double target = std::trunc(w * std::trunc((contentOffset.x + w * 0.5) / w));
    // Snap when less than three frames' travel remains. E.g. vx 100 and dt 0.016 allow 4.8 points,
    // so a remaining 3 points snaps and stops.
    if (std::trunc(std::fabs(contentOffset.x - target)) < std::trunc(std::fabs(vx)) * dt * 3) {
        contentOffset.x = static_cast<float>(target);
        vx = 0;
        return;
    }
    if (contentOffset.x == target) {
        return;
    }
    // A speed below a sixth of the display width keeps its size but is pointed at the target, so a
    // slow fling still heads to the nearest page; a zero speed stays zero.
    if (std::fabs(vx) < s / 6) {
        vx = std::copysign(std::trunc(std::fabs(vx)), target - contentOffset.x);
    }
    contentOffset.x = static_cast<float>(contentOffset.x + vx * dt);
    // The speed slows by a 40th of the display width per second. Any speed left below a sixth of
    // the width is raised back to it (80 points per second on a 480-wide display), while one under
    // 1 becomes 0.
    vx = Decelerate(vx, s / 40 * dt);
    if (std::trunc(std::fabs(vx)) < s / 6) {
        vx = std::fabs(vx) < 1 ? 0.0 : std::copysign(s / 6, vx);
    }
}

void UIScrollView::offsetChanged()
{
    // Runs after each render step, so both fling and paging end inside the content before
    // scrollCallback is told.
    _FixWrongDirectionsMoving();
    if (scrollCallback) {
        scrollCallback(this);
    }
}
