/*
 * Checks small geometry and color helpers against tables of hand-worked cases: rectangle
 * intersection and containment with a margin, color operations limited by a channel mask, planes
 * through three points, and a spline of quadratic curves that picks a curve by x and clamps
 * outside its range.
 */
#include "engine/txmath/TXColor.h"
#include "engine/txmath/TXPlane.h"
#include "engine/txmath/TXRect.h"
#include "engine/txmath/TXSpline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace tarnex;

TEST(TXRectTest, IntersectCutsOrZeroes)
{
    struct Case {
        TXRect a;
        TXRect b;
        bool overlap;
        TXRect result;
    };
    // Rectangles are x, y, width, height: {0,0,10,10} and {5,5,10,10} share x and y from 5 to 10,
    // giving {5,5,5,5}; {10,0,5,5} starts where the first ends, so touching edges do not overlap.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, false, {0, 0, 0, 0}}, // touching edges
        {{0, 0, 10, 10}, {-5, -5, 3, 3}, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // intersect changes r in place and returns whether the two overlapped; without overlap r
        // becomes all zero.
        TXRect r = c.a;
        EXPECT_EQ(r.intersect(c.b), c.overlap);
        EXPECT_EQ(r, c.result);
    }
}

TEST(TXRectTest, ContainsWithinIncludesEdgesAndMargin)
{
    const TXRectF r {10, 20, 30, 40};
    EXPECT_TRUE(r.containsWithin(10, 20, 0));
    // The far corner x + width = 40, y + height = 60 counts as inside; 40.5 does not.
    EXPECT_TRUE(r.containsWithin(40, 60, 0));
    EXPECT_FALSE(r.containsWithin(40.5f, 60, 0));
    // The margin widens every side: 42 ≤ 40 + 2, but 7 < 10 − 2.
    EXPECT_TRUE(r.containsWithin(42, 62, 2));
    EXPECT_FALSE(r.containsWithin(7, 30, 2));
}

TEST(TXColorTest, ApplyHonoursOperationAndMask)
{
    const TXColor base {0.5f, 0.5f, 0.5f, 0.5f};
    const TXColor c {0.2f, 0.4f, 0.6f, 0.8f};
    struct Case {
        int op;
        int mask;
        TXColor expected;
    };
    // Mask 15 takes all four channels; operation 1 adds without clamping (0.5 + 0.8 = 1.3) and
    // operation 2 multiplies (0.5 × 0.4 = 0.2).
    const Case cases[] = {
        {0, 15, c}, {1, TXColor::kRed | TXColor::kAlpha, {0.7f, 0.5f, 0.5f, 1.3f}},
        {2, TXColor::kGreen, {0.5f, 0.2f, 0.5f, 0.5f}}, {3, 15, base}, // unknown operation
        {0, 0, base}, // empty mask
    };
    for (const Case& k : cases) {
        TXColor r = base;
        r.apply(
            c, static_cast<TXColor::ColorOperation>(k.op), static_cast<TXColor::ColorMask>(k.mask));
        EXPECT_FLOAT_EQ(r.red, k.expected.red);
        EXPECT_FLOAT_EQ(r.green, k.expected.green);
        EXPECT_FLOAT_EQ(r.blue, k.expected.blue);
        EXPECT_FLOAT_EQ(r.alpha, k.expected.alpha);
    }
}

TEST(TXPlaneTest, PlaneThroughThreePoints)
{
    TXPlane p;
    // All three points lie in y = 2, so the normal is +Y and d = −2; the distance of (5, 7, 5) is
    // 7 − 2 = 5.
    TXPlane::planeFromPoints(p, {0, 2, 0}, {1, 2, 0}, {0, 2, -1});
    EXPECT_NEAR(p.normal.y, 1, 1e-6f);
    EXPECT_NEAR(p.d, -2, 1e-6f);
    EXPECT_NEAR(p.distance({5, 7, 5}), 5, 1e-5f);
    TXPlane::planeFromPoints(p, {0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    EXPECT_FALSE(std::isfinite(p.normal.x)); // collinear points have no plane
}

TEST(TXSplineTest, SegmentsAreChosenAndClamped)
{
    TXSpline spline;
    // Room for two curves starting at x = 0; each span of 0.5 makes the first cover 0 to 0.5 and
    // the second 0.5 to 1.
    spline.init(2, 0.0f);
    auto* first = new TXCurveBQuadratic;
    first->p0 = {0, 0};
    first->p1 = {1, 2};
    first->p2 = {2, 0};
    auto* second = new TXCurveBQuadratic;
    second->p0 = {10, 0};
    second->p1 = {11, 2};
    second->p2 = {12, 0};
    spline.addCurve(first, 0.5f);
    spline.addCurve(second, 0.5f);
    struct Case {
        float x;
        TXPointF expected;
    };
    // Local t is (x − curve start)/span, e.g. (0.75 − 0.5)/0.5 = 0.5; at t = 0.5 the weights 0.25,
    // 0.5, 0.25 of p0, p1, p2 give (1, 1) on the first curve.
    const Case cases[] = {
        {0.25f, {1, 1}}, // first at t = 0.5
        {0.75f, {11, 1}}, // second at t = 0.5
        {2.0f, {12, 0}}, // second at t = 3, clamped to p2
        {-1.0f, {0, 0}}, // first at t = -2, clamped to p0
    };
    for (const Case& c : cases) {
        TXPointF out;
        spline.interpolate(c.x, out);
        EXPECT_FLOAT_EQ(out.x, c.expected.x) << c.x;
        EXPECT_FLOAT_EQ(out.y, c.expected.y) << c.x;
    }
    // A full spline takes no more curves (and still owns what it was given).
    spline.addCurve(new TXCurveBQuadratic, 1.0f);
    EXPECT_EQ(spline.getCount(), 2u);
    // The refused curve's span is not added, so the end stays at 0 + 0.5 + 0.5.
    EXPECT_FLOAT_EQ(spline.getEnd(), 1.0f);
}

} // namespace
