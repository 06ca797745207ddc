/*
 * Checks quaternion operations stored in TXVector4 as x, y, z, w: slerp along the shorter arc,
 * products matched against matrix products, normalization of zero and nonzero values, and
 * multiplyPoint keeping the projective w. aboutZ builds the unit quaternion of a turn about Z.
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

TXVector4 aboutZ(float angle)
{
    // Half angles: a quarter turn gives (0, 0, 0.7071, 0.7071).
    return {0, 0, std::sin(angle / 2), std::cos(angle / 2)};
}

void expectNear(const TXVector4& a, const TXVector4& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
    EXPECT_NEAR(a.w, b.w, 1e-5f);
}

TEST(TXQuaternionTest, SlerpFollowsTheShorterArc)
{
    const TXVector4 identity = TXVector4::identityQuaternion();
    TXVector4 r;
    // Halfway between the identity and a quarter turn is an eighth of a turn.
    r.quaternionSlerp(identity, aboutZ(kPi / 2), 0.5f);
    expectNear(r, aboutZ(kPi / 4));

    const TXVector4 q = aboutZ(1.0f);
    r.quaternionSlerp(q, q, 0.3f);
    EXPECT_EQ(r, q);
    // −q is the same rotation, so slerp toward it stays on q for every t, even t = 1.
    const TXVector4 negated {-q.x, -q.y, -q.z, -q.w};
    for (float t : {0.0f, 0.25f, 1.0f}) {
        r.quaternionSlerp(q, negated, t);
        expectNear(r, q);
    }
}

TEST(TXQuaternionTest, ProductRotatesByTheRightFactorFirst)
{
    const TXVector4 x {std::sin(kPi / 4), 0, 0, std::cos(kPi / 4)}; // 90 degrees about X
    const TXVector4 z = aboutZ(kPi / 2);
    TXVector4 xz;
    xz.quaternionMultiply(x, z);
    TXVector3 v {1, 0, 0};
    xz.quaternionRotateVector(v, v); // Z first: (0,1,0), then X: (0,0,1)
    EXPECT_NEAR(v.x, 0, 1e-6f);
    EXPECT_NEAR(v.y, 0, 1e-6f);
    EXPECT_NEAR(v.z, 1, 1e-6f);

    TXMatrix44 fromQuat, fromMatrices, mx, mz;
    xz.quaternionToMatrix_44(fromQuat);
    mx.setRotateX(kPi / 2);
    mz.setRotateZ(kPi / 2);
    fromMatrices.setMultiply(mx, mz);
    // The quaternion matrix must equal mx·mz in the same order, tying both conventions together.
    EXPECT_TRUE(fromQuat.nearlyEquals(fromMatrices, 1e-6f));
}

TEST(TXQuaternionTest, NormalizeLeavesZeroAlone)
{
    TXVector4 zero;
    // A zero quaternion has no length to divide by and is left as it is.
    zero.quaternionNormalize();
    EXPECT_EQ(zero, TXVector4());
    TXVector4 q {0, 0, 3, 4};
    q.quaternionNormalize();
    // The length of (0, 0, 3, 4) is 5.
    expectNear(q, {0, 0, 0.6f, 0.8f});
}

TEST(TXQuaternionTest, MultiplyPointKeepsTheProjectiveComponent)
{
    TXMatrix44 p;
    // With near 1 and far 3, m[10] = −4/2 = −2 and m[14] = −6/2 = −3, used for clip.z below.
    TXMatrix44::createPerspectiveProjection(p, -1, 1, -1, 1, 1, 3);
    TXVector4 clip;
    clip.multiplyPoint(p, {0, 0, -2});
    EXPECT_FLOAT_EQ(clip.w, 2.0f); // w = -z, not divided
    EXPECT_FLOAT_EQ(clip.z, 1.0f); // -2 * -2 - 3
}

} // namespace
