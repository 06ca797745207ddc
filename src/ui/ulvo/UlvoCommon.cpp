/*
 * Rectangle arithmetic on UlvoRect values: the overlap, the union and the span of two mapped
 * corners. Per frame, the tree metrics use the last two to build each control's screen bounds.
 */
#include "ui/ulvo/UlvoCommon.h"

#include <algorithm>
#include <cmath>

namespace Ulvo {

UlvoRect UlvoRectIntersect(const UlvoRect& a, const UlvoRect& b)
{
    // Example: a = (0, 0, 10, 10) and b = (20, 0, 5, 5) give right = 10 and x = min(20, 10) = 10,
    // so the width is 0 rather than -10.
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float bottom = std::min(a.y + a.height, b.y + b.height);
    UlvoRect r;
    r.x = std::min(std::max(a.x, b.x), right);
    r.y = std::min(std::max(a.y, b.y), bottom);
    r.width = right - r.x;
    r.height = bottom - r.y;
    return r;
}

UlvoRect Union(const UlvoRect& a, const UlvoRect& b)
{
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

UlvoRect UlvoRectTransform(const UlvoMatrix& m, const UlvoRect& r)
{
    // Only the top-left and bottom-right corners are mapped. The min and fabs keep the result well
    // formed under a mirroring; for example, x scaled by -1 turns 0..10 into -10 with a width of
    // 10.
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    m.TransformPoint(x0, y0);
    m.TransformPoint(x1, y1);
    return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

} // namespace Ulvo
