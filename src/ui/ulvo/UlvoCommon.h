#pragma once
// The plain value records of the control package and its rectangle helpers.
// Coordinates are floats with (0, 0) at the top left and y downwards; colours
// have components from 0 to 1.

#include "core/math/Matrix33Template.h"

namespace Ulvo {

struct UlvoPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct UlvoSize {
    float width = 0.0f;
    float height = 0.0f;
};

struct UlvoColor {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
};

struct UlvoRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// The package's 3x3 transform, in row-vector convention (a point times the matrix).
using UlvoMatrix = tq::math::fpu::Matrix33Template<float>;

// The overlap of two rectangles; an empty overlap has a width or height of 0
// (never negative), placed at the nearer edge.
UlvoRect UlvoRectIntersect(const UlvoRect& a, const UlvoRect& b);
// The smallest rectangle holding both.
UlvoRect Union(const UlvoRect& a, const UlvoRect& b);
// The rectangle spanned by the images of r's top-left and bottom-right
// corners under m, with its width and height made positive.
UlvoRect UlvoRectTransform(const UlvoMatrix& m, const UlvoRect& r);

} // namespace Ulvo
