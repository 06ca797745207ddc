/*
 * Checks the 4x4 matrix type against values worked out by hand: builders moving chosen points,
 * perspective and orthographic elements, inverses (also in place, and a rotation's inverse equal
 * to its transpose), refusal of a singular matrix, and matrix-to-quaternion conversion
 * round-tripped through setRotateQuat. The helpers compare three components or all sixteen
 * elements within a tolerance, and rotationAbout normalizes its axis before building the rotation.
 */
#include "engine/txmath/TXMatrix44.h"
#include "engine/txmath/TXVector4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using tarnex::TXMatrix44;
using tarnex::TXVector3;
using tarnex::TXVector4;

constexpr float kPi = std::numbers::pi_v<float>;

void expectNear(const TXVector3& a, const TXVector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// Compares all sixteen elements; eps can be loosened where a product of matrices gathers rounding,
// as the inverse check does with 1e-4.
void expectNear(const TXMatrix44& a, const TXMatrix44& b, float eps = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], eps) << "element " << i;
}

// Normalizing here lets callers pass any axis length, such as {1, 2, 3}.
TXMatrix44 rotationAbout(float angle, TXVector3 axis)
{
    TXMatrix44 m;
    m.setRotate(angle, axis.normalized());
    return m;
}

TEST(TXMatrix44Test, BuildersMoveHandPickedPoints)
{
    struct Case {
        const char* name;
        TXMatrix44 matrix;
        TXVector3 in;
        TXVector3 out;
    };
    TXMatrix44 rx, ry, rz, t, s, axis;
    // Quarter turns: X takes +Y to +Z, Y takes +Z to +X, Z takes +X to +Y, which the cases below
    // expect.
    rx.setRotateX(kPi / 2);
    ry.setRotateY(kPi / 2);
    rz.setRotateZ(kPi / 2);
    t.setTranslate({1, 2, 3});
    s.setScale({2, 3, 4});
    axis.setRotate(kPi / 2, {0, 0, 1});
    const Case cases[] = {
        {"rotate X", rx, {0, 1, 0}, {0, 0, 1}},
        {"rotate Y", ry, {0, 0, 1}, {1, 0, 0}},
        {"rotate Z", rz, {1, 0, 0}, {0, 1, 0}},
        {"axis Z", axis, {1, 0, 0}, {0, 1, 0}},
        {"translate", t, {1, 1, 1}, {2, 3, 4}},
        {"scale", s, {1, 1, 1}, {2, 3, 4}},
        // T·S scales first, then translates.
        {"product", t * s, {1, 1, 1}, {3, 5, 7}},
        // Z then X: (1,0,0) -> (0,1,0) -> (0,0,1).
        {"rotate Z then X", rx * rz, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        // All cases share one loop, so the trace names the failing case.
        SCOPED_TRACE(c.name);
        expectNear(c.matrix.transformPoint(c.in), c.out);
    }
}

TEST(TXMatrix44Test, ProjectionsMatchHandDerivedElements)
{
    TXMatrix44 p;
    // The arguments are l, r, b, t, n, f as the element comments use them: 2·1/(1 − −1) = 1,
    // 2·1/(2 − −2) = 0.5, −(3 + 1)/(3 − 1) = −2, −2·3·1/(3 − 1) = −3.
    TXMatrix44::createPerspectiveProjection(p, -1, 1, -2, 2, 1, 3);
    TXMatrix44 expected;
    // A default matrix is the identity, so every element is zeroed first; a perspective matrix
    // needs m[15] = 0.
    for (float& e : expected.m)
        e = 0;
    expected.m[0] = 1; // 2n / (r - l)
    expected.m[5] = 0.5f; // 2n / (t - b)
    expected.m[10] = -2; // -(f + n) / (f - n)
    // This element copies −z into the clip w.
    expected.m[11] = -1;
    expected.m[14] = -3; // -2fn / (f - n)
    expectNear(p, expected);

    TXMatrix44 o;
    // Near −1 and far 1 put eye z = 1 on clip −1 and z = −1 on clip +1.
    TXMatrix44::createOrthographicProjection(o, 0, 4, 0, 2, -1, 1);
    // Corners of the box land on the corners of the clip cube.
    expectNear(o.transformPoint({0, 0, 1}), {-1, -1, -1});
    expectNear(o.transformPoint({4, 2, -1}), {1, 1, 1});
    // The last element stays 1, so orthographic points keep w = 1.
    EXPECT_EQ(o.m[15], 1.0f);
}

TEST(TXMatrix44Test, InverseUndoesTheMatrix)
{
    TXMatrix44 r = rotationAbout(0.7f, {1, 2, 3});
    TXMatrix44 t, s;
    t.setTranslate({4, -5, 6});
    s.setScale({2, 0.5f, 3});
    TXMatrix44 projection;
    TXMatrix44::createPerspectiveProjection(projection, -1, 1, -1, 1, 0.5f, 100);
    // An affine product with non-uniform scale, a perspective matrix whose last row is not (0, 0,
    // 0, 1), and a pure rotation.
    for (const TXMatrix44& m : {t * r * s, projection, r}) {
        TXMatrix44 inv;
        ASSERT_TRUE(inv.setInverse(m));
        expectNear(m * inv, TXMatrix44::identity(), 1e-4f);
        // In place: the source may be the destination.
        TXMatrix44 same = m;
        // Source and destination are the same object; the result must still match the one computed
        // into a separate matrix.
        ASSERT_TRUE(same.setInverse(same));
        expectNear(same, inv);
    }
    TXMatrix44 transposed;
    transposed.setTranspose(r);
    TXMatrix44 inverse;
    inverse.setInverse(r);
    // A rotation is orthonormal, so its inverse equals its transpose.
    expectNear(inverse, transposed);
}

TEST(TXMatrix44Test, SingularMatrixIsRefused)
{
    TXMatrix44 m = rotationAbout(0.3f, {0, 1, 0});
    // Indexes 1, 5, 9 and 13 step by four, one element from each group of four, so the determinant
    // is zero and setInverse reports false.
    m.m[1] = m.m[5] = m.m[9] = m.m[13] = 0; // a zero row
    TXMatrix44 inv;
    EXPECT_FALSE(inv.setInverse(m));
}

TEST(TXMatrix44Test, QuaternionRoundTripsInEveryBranch)
{
    TXMatrix44 identity;
    TXVector4 q;
    // The identity's quaternion is compared exactly, so this path must add no rounding.
    identity.toQuaternion(q);
    EXPECT_EQ(q, TXVector4(0, 0, 0, 1));

    TXMatrix44 halfTurnX;
    // A half turn about X has trace −1, so the result is x = 1, w = 0 up to sign.
    halfTurnX.setRotateX(kPi);
    halfTurnX.toQuaternion(q);
    EXPECT_NEAR(q.x, 1, 1e-6f);
    EXPECT_NEAR(q.w, 0, 1e-6f);

    const TXMatrix44 matrices[] = {
        rotationAbout(0.5f, {1, 1, 0}), // trace branch
        rotationAbout(kPi, {1, 0.1f, 0.1f}), // X pivot
        rotationAbout(kPi, {0.1f, 1, 0.2f}), // Y pivot
        rotationAbout(kPi, {0.2f, 0.1f, 1}), // Z pivot
        rotationAbout(3.0f, {-1, 2, -0.5f}),
        rotationAbout(kPi - 1e-4f, {0.3f, 0.5f, 0.2f}), // rounding leaves a tiny trace
    };
    // q and −q give the same matrix, so the round trip holds whichever sign a branch picks.
    for (const TXMatrix44& m : matrices) {
        m.toQuaternion(q);
        TXMatrix44 back;
        back.setRotateQuat(q);
        expectNear(back, m);
    }
}

} // namespace
