/*
 * Tests whether a point lies in a rectangle with both edges inside; a negative width or height
 * contains no point.
 */
#include "objects/runtime/CGGeometry.h"

bool CGRectContainsPoint(const CGRect& rect, const CGPoint& point)
{
    return rect.origin.x <= point.x && point.x <= rect.origin.x + rect.size.width
        && rect.origin.y <= point.y && point.y <= rect.origin.y + rect.size.height;
}
