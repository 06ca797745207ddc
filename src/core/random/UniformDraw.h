#pragma once
// The rule that turns raw 32-bit draws into a uniform value below a bound.
// Kept apart from the generators so that it can be driven by any raw source.

#include <cstdint>

namespace Qorv::StdC {

// Returns a value in [0, n), 0 when n is 0 or 1. Powers of two (and 0) take one
// raw draw and keep its top bits. Other bounds redraw while the raw value lies
// in the incomplete run of n at the top of the 32-bit range, so every result is
// equally likely. `nextRaw()` yields uint32_t.
template <class RawSource> uint32_t UniformDraw(uint32_t n, RawSource&& nextRaw)
{
    if ((n & (n - 1)) == 0) {
        return static_cast<uint32_t>((uint64_t {nextRaw()} * n) >> 32);
    }
    for (;;) {
        const uint32_t y = nextRaw();
        const uint32_t r = y % n;
        if (uint64_t {y} - r + (n - 1) <= UINT32_MAX) {
            return r;
        }
    }
}

} // namespace Qorv::StdC
