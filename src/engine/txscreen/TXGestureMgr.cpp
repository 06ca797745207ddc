/*
 * Records the points of a single touch into a cache of s_cacheSz points that is allocated on first
 * use. touchBegan takes the touch id and writes the first point; moves and ends append further
 * points until the cache is full. With s_touchUnique, other touch ids are ignored while s_touchId
 * is not -1.
 */
#include "engine/txscreen/TXTouchManager.h"

#include <cstddef>

namespace tarnex {

bool TXGestureMgr::s_active = false;
bool TXGestureMgr::s_touchUnique = true;
int32_t TXGestureMgr::s_touchId = -1;
int32_t TXGestureMgr::s_cacheSz = 256;
int32_t TXGestureMgr::s_numPoints = 0;
TXGestureMgr::Point* TXGestureMgr::s_pCache = nullptr;

void TXGestureMgr::touchBegan(int touchId, const TXUITouch& touch)
{
    // A new touch is refused while another one is held in unique mode.
    if (s_touchUnique && s_touchId != -1)
        return;
    if (s_pCache == nullptr)
        s_pCache = new Point[static_cast<size_t>(s_cacheSz)];
    if (s_pCache == nullptr)
        return;
    s_pCache[0] = {touch.x, touch.y, touch.timestamp};
    s_touchId = touchId;
    ++s_numPoints;
}

void TXGestureMgr::append(int touchId, const TXUITouch& touch)
{
    // In unique mode only points of the held touch id are kept.
    if (s_touchUnique && touchId != s_touchId)
        return;
    // Points beyond s_cacheSz (256 by default) are dropped without notice.
    if (s_pCache == nullptr || s_numPoints >= s_cacheSz)
        return;
    s_pCache[s_numPoints++] = {touch.x, touch.y, touch.timestamp};
}

void TXGestureMgr::touchMoved(int touchId, const TXUITouch& touch)
{
    append(touchId, touch);
}

void TXGestureMgr::touchEnded(int touchId, const TXUITouch& touch)
{
    append(touchId, touch);
}

} // namespace tarnex
