#pragma once
// Points, sizes and rectangles of the view layer, in 32-bit floats.

struct CGPoint {
    float x;
    float y;
};

struct CGSize {
    float width;
    float height;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
};

// True when x <= p.x <= x + width and y <= p.y <= y + height: both edges
// count as inside.
bool CGRectContainsPoint(const CGRect& rect, const CGPoint& point);
