#pragma once
// Integer and float rectangles: a corner (x, y) and a size.

#include <cstdint>

namespace tarnex {

struct TXRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    // Cuts this rectangle to its overlap with `other` (strict edges: touching
    // rectangles do not overlap). Without overlap all four fields become 0 and
    // the result is false; with overlap the result is true when the remaining
    // width is at least 1 and the height above 0.
    bool intersect(const TXRect& other);
    constexpr bool operator==(const TXRect&) const = default;
};

struct TXRectF {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // True when (px, py) lies within the rectangle grown by `margin` on every
    // side, edges included.
    bool containsWithin(float px, float py, float margin) const;
    constexpr bool operator==(const TXRectF&) const = default;
};

} // namespace tarnex
