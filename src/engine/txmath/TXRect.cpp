/*
 * Clips integer rectangles to their overlap and tests float points against a rectangle widened by
 * a margin.
 */
#include "engine/txmath/TXRect.h"

#include <algorithm>

namespace tarnex {

bool TXRect::intersect(const TXRect& other)
{
    const bool overlap = other.x < x + width && other.y < y + height && x < other.x + other.width
        && y < other.y + other.height;
    if (!overlap) {
        *this = TXRect {};
        return false;
    }
    // Example: this (0, 0, 10, 10) against (5, 5, 10, 10) gives right = bottom = 10 and x = y = 5,
    // so width = height = 5.
    const int32_t right = std::min(x + width, other.x + other.width);
    const int32_t bottom = std::min(y + height, other.y + other.height);
    x = std::max(x, other.x);
    y = std::max(y, other.y);
    width = right - x;
    height = bottom - y;
    return width >= 1 && height > 0;
}

bool TXRectF::containsWithin(float px, float py, float margin) const
{
    return px >= x - margin && px <= x + width + margin && py >= y - margin
        && py <= y + height + margin;
}

} // namespace tarnex
