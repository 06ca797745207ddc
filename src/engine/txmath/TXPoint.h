#pragma once
// Integer and float 2-D points.

#include <cstdint>

namespace tarnex {

struct TXPoint {
    int32_t x = 0;
    int32_t y = 0;
    constexpr bool operator==(const TXPoint&) const = default;
};

struct TXPointF {
    float x = 0.0f;
    float y = 0.0f;
    constexpr bool operator==(const TXPointF&) const = default;
};

} // namespace tarnex
