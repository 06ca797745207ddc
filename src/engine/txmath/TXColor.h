#pragma once
// RGBA colour of floats with masked replace, add and multiply operations.

namespace tarnex {

struct TXColor {
    enum ColorOperation : int { kReplace = 0, kAdd = 1, kMultiply = 2 };
    enum ColorMask : int { kRed = 1, kGreen = 2, kBlue = 4, kAlpha = 8, kAll = 15 };

    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;

    constexpr TXColor() = default;
    constexpr TXColor(float r, float g, float b, float a)
        : red(r)
        , green(g)
        , blue(b)
        , alpha(a)
    {
    }

    // Applies `op` with `c` to every channel whose bit is in `mask`; an
    // unknown operation changes nothing. Returns this colour.
    TXColor& apply(const TXColor& c, ColorOperation op, ColorMask mask);

    constexpr bool operator==(const TXColor&) const = default;
    float* data() { return &red; }
    const float* data() const { return &red; }

    static constexpr TXColor white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr TXColor black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
};

} // namespace tarnex
