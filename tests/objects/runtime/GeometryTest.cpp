/*
 * Checks the geometry helpers. Rectangle containment includes the edges, rotation, translation and
 * concatenation give the expected affine fields, and CFAbsoluteTimeGetCurrent counts seconds from
 * 1970 without going backwards between two calls.
 */
#include "objects/runtime/CFAbsoluteTime.h"
#include "objects/runtime/CGAffineTransform.h"
#include "objects/runtime/CGGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Compares fields in the order a, b, c, d, tx, ty within 1e-6. The expected list must not exceed
// six values.
void ExpectTransform(const CGAffineTransform& t, std::initializer_list<float> expected)
{
    const float actual[] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
    int i = 0;
    for (float e : expected) {
        EXPECT_NEAR(actual[i], e, 1e-6f) << "field " << i;
        ++i;
    }
}

TEST(GeometryTest, RectanglesContainTheirEdges)
{
    const CGRect rect {{0, 0}, {10, 10}};
    EXPECT_TRUE(CGRectContainsPoint(rect, {0, 0}));
    // The far corner (10, 10) counts as inside, while 10.01 past an edge does not.
    EXPECT_TRUE(CGRectContainsPoint(rect, {10, 10}));
    EXPECT_FALSE(CGRectContainsPoint(rect, {10.01f, 5}));
    EXPECT_FALSE(CGRectContainsPoint(rect, {5, -0.01f}));
}

TEST(GeometryTest, Transforms)
{
    const CGAffineTransform shifted {2, 0, 0, 3, 4, 5};
    ExpectTransform(CGAffineTransformRotate(shifted, 0), {1, 0, 0, 1, 0, 0});
    const CGAffineTransform quarter = CGAffineTransformMakeRotation(static_cast<float>(M_PI / 2));
    ExpectTransform(quarter, {0, 1, -1, 0, 0, 0});
    ExpectTransform(CGAffineTransformTranslate(quarter, 5, 0), {0, 1, -1, 0, 5, 0});
    const CGAffineTransform translation {1, 0, 0, 1, 1, 2};
    const CGAffineTransform scale {2, 0, 0, 2, 0, 0};
    // The translation is applied first and then scaled, so its offset (1, 2) doubles to (2, 4).
    ExpectTransform(CGAffineTransformConcat(translation, scale), {2, 0, 0, 2, 2, 4});
}

TEST(AbsoluteTimeTest, CountsSecondsSince1970AndNeverGoesBack)
{
    const double first = CFAbsoluteTimeGetCurrent();
    const double second = CFAbsoluteTimeGetCurrent();
    // Two immediate calls may return equal values but never a smaller one.
    EXPECT_GE(second, first);
    // Later than 2020-01-01 and before 2100: a 1970 origin, not 2001.
    EXPECT_GT(first, 1577836800.0);
    EXPECT_LT(first, 4102444800.0);
}

} // namespace
