// TXUtil's rectangle conversion reads the screen facts of TXDeviceInfo, so it
// lives with them above the rules' layer.
#include "engine/txmath/TXRect.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txutility/TXUtil.h"

#include <algorithm>

namespace tarnex {

namespace {

// A plain float pair used only in this file.
struct Point {
    float x;
    float y;
};

// First measures the point from the top-left against the current screen size, undoing the chosen
// origin corner, then rotates it into native coordinates by orientation. Example: in landscape
// with native height 1024, the point (100, 50) becomes (50, 924).
Point toNative(Point p, ScreenOrigin corner)
{
    const auto w = static_cast<float>(TXDeviceInfo::s_screenWidth);
    const auto h = static_cast<float>(TXDeviceInfo::s_screenHeight);
    // Right-hand origins mirror x, bottom origins mirror y.
    if (corner == kScreenOriginTopRight || corner == kScreenOriginBottomRight)
        p.x = w - p.x;
    if (corner == kScreenOriginBottomRight || corner == kScreenOriginBottomLeft)
        p.y = h - p.y;
    const auto nw = static_cast<float>(TXDeviceInfo::s_nativeScreenWidth);
    const auto nh = static_cast<float>(TXDeviceInfo::s_nativeScreenHeight);
    switch (TXDeviceInfo::s_orient) {
    case kOrientationPortraitUpsideDown:
        return {nw - p.x, nh - p.y};
    case kOrientationLandscapeFlipped:
        return {nw - p.y, p.x};
    case kOrientationLandscape:
        return {p.y, nh - p.x};
    default:
        return p;
    }
}

} // namespace

// Both opposite corners are converted and the rectangle is rebuilt with min and max, because
// rotation can change which corner is top-left; width and height come out non-negative.
void TXUtil::transformRectWithOrientation(TXRectF& rect, ScreenOrigin corner)
{
    const Point a = toNative({rect.x, rect.y}, corner);
    const Point b = toNative({rect.x + rect.width, rect.y + rect.height}, corner);
    rect.x = std::min(a.x, b.x);
    rect.y = std::min(a.y, b.y);
    rect.width = std::max(a.x, b.x) - rect.x;
    rect.height = std::max(a.y, b.y) - rect.y;
}

void TXUtil::transformRectWithOrientation(TXRect& rect, ScreenOrigin corner)
{
    // The integer rectangle goes through the float version, and the results are truncated toward
    // zero.
    TXRectF f {static_cast<float>(rect.x), static_cast<float>(rect.y),
        static_cast<float>(rect.width), static_cast<float>(rect.height)};
    transformRectWithOrientation(f, corner);
    rect = {static_cast<int32_t>(f.x), static_cast<int32_t>(f.y), static_cast<int32_t>(f.width),
        static_cast<int32_t>(f.height)};
}

} // namespace tarnex
