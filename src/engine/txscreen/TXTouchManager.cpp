/*
 * A platform touch first goes through readTouch, which validates it, applies the orientation
 * offset and display scale, and truncates it to integers. It is then matched to a held-touch slot
 * and queued as a TXTouchInfo, which popTouchInfo returns oldest first. Moves and ends find their
 * slot by comparing the platform's previous location with the slot's stored location, so the
 * stored x and y must equal the last reported integers exactly. Every record except a began record
 * gets a gesture from analyzeGesture, using the slot's start point and time. readTouch refuses
 * every touch until init has created the records.
 */
#include "engine/txscreen/TXTouchManager.h"

#include "engine/txscreen/TXDeviceInfo.h"

#include <cstddef>

#include <cmath>

namespace tarnex {

TXTouchManager::HeldTouch* TXTouchManager::m_aTouchesHeld = nullptr;
int32_t TXTouchManager::m_iMaxTouches = 0;
int32_t TXTouchManager::m_iUniversalTouchCounter = 0;
TXLinkedList TXTouchManager::m_vTouchQueue;
int32_t TXTouchManager::m_obscuringLayerCount = 0;
int32_t TXTouchManager::m_touchManagerBehaviors = 0;
// Rows follow the slot order of readTouch: landscape, portrait, landscape flipped, portrait upside
// down; only landscape flipped moves y, by -10.
const int32_t TXTouchManager::m_touchOrientationOffsets[4][2] = {{0, 0}, {0, 0}, {0, -10}, {0, 0}};
bool TXTouchManager::m_bInited = false;
bool (*TXTouchManager::s_pfnReadTouch)(const MPP_UIView*, const UITouch*, TXPlatformTouch&)
    = nullptr;

// The old records are discarded, not copied, so every held touch is lost.
void TXTouchManager::replaceRecords(int32_t count)
{
    delete[] m_aTouchesHeld;
    m_aTouchesHeld = new HeldTouch[static_cast<size_t>(count)];
    m_iMaxTouches = m_aTouchesHeld != nullptr ? count : 0;
}

void TXTouchManager::clearQueue()
{
    m_vTouchQueue.clear(true);
}

// On the first call, cancel finds no records and does nothing; 200 records are made, then replaced
// by 10, and the counters reset. On later calls, cancel frees the slots and queues a cancelled
// record, then 200 records replace the old ones.
void TXTouchManager::init()
{
    cancelAllTouches();
    replaceRecords(200);
    if (!m_bInited) {
        m_iUniversalTouchCounter = 0;
        m_obscuringLayerCount = 0;
        replaceRecords(10);
        m_bInited = true;
    }
}

void TXTouchManager::shutdown()
{
    delete[] m_aTouchesHeld;
    m_aTouchesHeld = nullptr;
    m_iMaxTouches = 0;
    clearQueue();
}

// The queue is cleared first, so unread records are dropped and the cancelled record ends up alone
// at the front.
void TXTouchManager::cancelAllTouches()
{
    if (m_aTouchesHeld == nullptr)
        return;
    for (int32_t i = 0; i < m_iMaxTouches; ++i)
        m_aTouchesHeld[i].id = -1;
    clearQueue();
    auto* info = new TXTouchInfo;
    if (info == nullptr)
        return;
    info->kind = kTouchCancelled;
    m_vTouchQueue.insertLast(info);
}

TXTouchInfo* TXTouchManager::popTouchInfo()
{
    return static_cast<TXTouchInfo*>(m_vTouchQueue.removeFirst());
}

bool TXTouchManager::readTouch(
    const MPP_UIView* view, const UITouch* touch, TXPlatformTouch& raw, TXUITouch& point)
{
    // While any obscuring layer is counted, every touch is refused.
    if (view == nullptr || touch == nullptr || s_pfnReadTouch == nullptr
        || m_aTouchesHeld == nullptr || m_obscuringLayerCount > 0)
        return false;
    if (!s_pfnReadTouch(view, touch, raw))
        return false;
    const int orientation = TXDeviceInfo::s_orient;
    if ((m_touchManagerBehaviors & kBehaviorOrientationOffset) != 0) {
        // Slots follow the orientation bits 1, 2, 4 and 8; unset or any other value gives -1 and
        // no offset.
        const int slot = orientation == 1 ? 0
            : orientation == 2            ? 1
            : orientation == 4            ? 2
            : orientation == 8            ? 3
                                          : -1;
        if (slot >= 0) {
            raw.x += static_cast<float>(m_touchOrientationOffsets[slot][0]);
            raw.y += static_cast<float>(m_touchOrientationOffsets[slot][1]);
            raw.prevX += static_cast<float>(m_touchOrientationOffsets[slot][0]);
            raw.prevY += static_cast<float>(m_touchOrientationOffsets[slot][1]);
        }
    }
    // The offset is added before scaling, so at scale 2 the -10 offset becomes -20.
    if ((m_touchManagerBehaviors & kBehaviorScaleByDisplay) != 0) {
        const float s = TXDeviceInfo::s_displayScale;
        raw.x *= s;
        raw.y *= s;
        raw.prevX *= s;
        raw.prevY *= s;
    }
    // The casts truncate toward zero: 10.7 becomes 10.
    point = {static_cast<int32_t>(raw.x), static_cast<int32_t>(raw.y),
        static_cast<int32_t>(raw.prevX), static_cast<int32_t>(raw.prevY), raw.timestamp,
        raw.tapCount};
    return true;
}

int TXTouchManager::findByLocation(int32_t x, int32_t y)
{
    // The first live slot at the exact location wins, so two touches at the same point cannot be
    // told apart.
    for (int32_t i = 0; i < m_iMaxTouches; ++i) {
        const HeldTouch& r = m_aTouchesHeld[i];
        if (r.id != -1 && r.x == x && r.y == y)
            return i;
    }
    return -1;
}

void TXTouchManager::queueRecord(
    int index, TXTouchKind kind, const TXUITouch& point, int32_t prevX, int32_t prevY)
{
    auto* info = new TXTouchInfo;
    if (info == nullptr)
        return;
    // The id comes from the slot, so index must be a valid slot.
    info->id = m_aTouchesHeld[index].id;
    info->x = point.x;
    info->y = point.y;
    info->prevX = prevX;
    info->prevY = prevY;
    info->timestamp = point.timestamp;
    info->kind = kind;
    // Began records keep kGestureNone.
    if (kind != kTouchBegan)
        analyzeGesture(index, info, point.tapCount);
    m_vTouchQueue.insertLast(info);
}

void TXTouchManager::processTouchBegan(const MPP_UIView* view, const UITouch* touch)
{
    TXPlatformTouch raw;
    TXUITouch point;
    if (!readTouch(view, touch, raw, point))
        return;
    // Takes the first free slot; when every slot is in use the touch is dropped with no record.
    // Ids come from the counter and are never reused.
    for (int32_t i = 0; i < m_iMaxTouches; ++i) {
        HeldTouch& r = m_aTouchesHeld[i];
        if (r.id != -1)
            continue;
        r.id = m_iUniversalTouchCounter++;
        // The start point and start time are what analyzeGesture measures a swipe from.
        r.prevX = r.x = r.startX = point.x;
        r.prevY = r.y = r.startY = point.y;
        r.startTimestamp = point.timestamp;
        queueRecord(i, kTouchBegan, point, point.x, point.y);
        if (TXGestureMgr::s_active)
            TXGestureMgr::touchBegan(r.id, point);
        return;
    }
}

void TXTouchManager::processTouchMoved(const MPP_UIView* view, const UITouch* touch)
{
    TXPlatformTouch raw;
    TXUITouch point;
    if (!readTouch(view, touch, raw, point))
        return;
    // A move whose previous location matches no stored location is dropped.
    const int index = findByLocation(point.prevX, point.prevY);
    if (index < 0)
        return;
    HeldTouch& r = m_aTouchesHeld[index];
    // The queued previous point is the slot's last stored point, not the platform's previous
    // location.
    r.prevX = r.x;
    r.prevY = r.y;
    r.x = point.x;
    r.y = point.y;
    r.lastTimestamp = point.timestamp;
    queueRecord(index, kTouchMoved, point, r.prevX, r.prevY);
    if (TXGestureMgr::s_active)
        TXGestureMgr::touchMoved(r.id, point);
}

void TXTouchManager::processTouchEnded(const MPP_UIView* view, const UITouch* touch)
{
    TXPlatformTouch raw;
    TXUITouch point;
    if (!readTouch(view, touch, raw, point))
        return;
    // Falls back to the current location, then to slot 0 when neither matches.
    int index = findByLocation(point.prevX, point.prevY);
    if (index < 0)
        index = findByLocation(point.x, point.y);
    if (index < 0)
        index = 0;
    HeldTouch& r = m_aTouchesHeld[index];
    queueRecord(index, kTouchEnded, point, point.prevX, point.prevY);
    // The id is saved before the slot is freed so that the gesture recorder still receives it.
    const int32_t id = r.id;
    r.id = -1;
    if (TXGestureMgr::s_active)
        TXGestureMgr::touchEnded(id, point);
    // Any other touch still down is forgotten: its later moves are dropped.
    for (int32_t i = 0; i < m_iMaxTouches; ++i)
        m_aTouchesHeld[i].id = -1;
}

void TXTouchManager::analyzeGesture(int recordIndex, TXTouchInfo* info, int tapCount)
{
    if (info == nullptr || m_aTouchesHeld == nullptr || recordIndex < 0
        || recordIndex >= m_iMaxTouches)
        return;
    const HeldTouch& r = m_aTouchesHeld[recordIndex];
    // Default gesture is a move; a swipe or a double tap overrides it below.
    info->gesture = kGestureMove;
    bool swipe = false;
    const double dt = info->timestamp - r.startTimestamp;
    // A zero dt is excluded because the speed test divides by it; only touches under 0.3 s old can
    // swipe.
    if (dt < kSwipeWindow && dt != 0.0) {
        const auto dx = static_cast<float>(info->x - r.startX);
        const auto dy = static_cast<float>(info->y - r.startY);
        float distance = std::sqrt(dx * dx + dy * dy);
        // Divides out the scale applied in readTouch, so the thresholds are measured before
        // scaling.
        if ((m_touchManagerBehaviors & kBehaviorScaleByDisplay) != 0)
            distance /= TXDeviceInfo::s_displayScale;
        // Example: dx 60, dy -20 over 0.1 s gives a distance of about 63.2 and a speed of about
        // 632, so it is a swipe; |dy/dx| is 0.33, so it is horizontal, and it is a right swipe.
        if (distance >= kSwipeDistance && distance / dt >= kSwipeSpeed) {
            swipe = true;
            // Steeper than 45 degrees counts as vertical; y grows downward, so a negative dy is
            // up.
            if (dx == 0.0f || std::fabs(dy / dx) > 1.0f)
                info->gesture = dy <= 0.0f ? kGestureSwipeUp : kGestureSwipeDown;
            else
                info->gesture = dx <= 0.0f ? kGestureSwipeLeft : kGestureSwipeRight;
        }
    }
    // A double tap is reported only when the touch is not already a swipe.
    if (!swipe && tapCount == 2)
        info->gesture = kGestureDoubleTap;
}

} // namespace tarnex
