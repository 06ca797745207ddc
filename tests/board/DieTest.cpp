/*
 * Checks a single Die, the first of the dice fixture, on its ODE body. It covers which face a
 * rotation reads as up, and how lockOrientation snaps the read face straight up or draws one when
 * none reads. It also covers the spring, sphere and touch constraints that steer a held die. The
 * helpers set the body's rotation from an axis and an angle in degrees, and they read where a body
 * axis points in the world.
 */
#include "DiceFixture.h"

#include <cmath>

namespace {

using DiceTest::DiceFixture;
using tarnex::TXUtil;
using tarnex::TXVector3;

constexpr double kDeg = M_PI / 180.0;

class DieTest : public DiceFixture {
protected:
    Die& die() { return *dice.getDie(0); }
    void turn(double ax, double ay, double az, double degrees)
    {
        dMatrix3 r;
        dRFromAxisAndAngle(r, ax, ay, az, degrees * kDeg);
        dBodySetRotation(die().getBody(), r);
    }
    TXVector3 axisImage(int axis)
    {
        const dReal* r = dBodyGetRotation(die().getBody());
        // ODE's dMatrix3 keeps three rows of four, so the column at axis, axis + 4 and axis + 8 is
        // the world image of that body axis.
        return {float(r[axis]), float(r[4 + axis]), float(r[8 + axis])};
    }
};

TEST_F(DieTest, ReadsTheFaceThatPointsUp)
{
    struct Case {
        double ax, ay, az, degrees;
        int face;
    };
    // 0 means no face reads up. A lean of 8 degrees still reads, 10 does not, and edges and
    // corners read 0.
    const Case cases[] = {
        {0, 0, 1, 0, 1}, // flat, +y up
        {1, 0, 0, 180, 6}, // turned over
        {0, 0, 1, 90, 5}, // +x up
        {0, 0, 1, -90, 2}, // -x up
        {1, 0, 0, -90, 3}, // +z up
        {1, 0, 0, 90, 4}, // -z up
        {0, 0, 1, 8, 1}, // leaning 8 degrees still shows its face
        {0, 0, 1, 10, 0}, // 10 degrees is on its way to an edge
        {0, 0, 1, 45, 0}, // balanced on an edge
        {1, 0, 1, 35.26, 0}, // on a corner
    };
    for (const Case& c : cases) {
        turn(c.ax, c.ay, c.az, c.degrees);
        EXPECT_EQ(die().getResult(), c.face)
            << c.degrees << " degrees about (" << c.ax << ", " << c.ay << ", " << c.az << ")";
    }
}

TEST_F(DieTest, SnapsTheFaceItReadsStraightUp)
{
    for (double degrees : {0.0, 5.0, -7.5}) {
        turn(1, 0, 1, degrees);
        const int before = die().getResult();
        short face = 0;
        die().lockOrientation(face, false);
        EXPECT_EQ(face, before);
        EXPECT_NEAR(axisImage(1).y, 1.0f, 1e-5f);
        EXPECT_EQ(die().getResult(), face);
    }
}

TEST_F(DieTest, AnEdgeGetsARandomFaceThatThenPointsUp)
{
    // At 45 degrees no face reads, so the face returned is drawn from 1 to 6.
    turn(0, 0, 1, 45);
    short face = 0;
    die().lockOrientation(face, false);
    EXPECT_GE(face, 1);
    EXPECT_LE(face, 6);
    EXPECT_EQ(die().getResult(), face);
}

TEST_F(DieTest, AFaceAlreadyUpLeavesTheBodyUnchanged)
{
    turn(0, 0, 1, 0.01);
    // q points at the body's own quaternion, so the reads after the call see its current values.
    const dReal* q = dBodyGetQuaternion(die().getBody());
    const dReal before[4] = {q[0], q[1], q[2], q[3]};
    short face = 0;
    die().lockOrientation(face, false);
    EXPECT_EQ(face, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(q[i], before[i]);
}

TEST_F(DieTest, AFaceStraightDownTurnsHalfAboutWorldZ)
{
    // A seed whose first draw is face 1, which lies straight down on a die
    // showing 6.
    unsigned seed = 1;
    // Reseeding before each try, and again after the search, makes lockOrientation see the same
    // first draw of 0.
    for (;; ++seed) {
        TXUtil::seedForReplay(seed, 5);
        if (TXUtil::randomInt(6) == 0)
            break;
    }
    TXUtil::seedForReplay(seed, 5);
    turn(1, 0, 0, 180);
    short face = 0;
    die().lockOrientation(face, true);
    EXPECT_EQ(face, 1);
    EXPECT_EQ(die().getResult(), 1);
    // After the half turn about x, a half turn about world z sends body x to (-1, 0, 0) and keeps
    // body z at (0, 0, -1), which the two checks read.
    const TXVector3 x = axisImage(0);
    EXPECT_NEAR(x.x, -1.0f, 1e-5f);
    EXPECT_NEAR(axisImage(2).z, -1.0f, 1e-5f);
}

TEST_F(DieTest, SpringPullsByStretchAndNotWithinATolerance)
{
    die().setPosition({1, 5, 1});
    // An offset of 0.0005 on each axis adds no force. In the second call the 1.0 comes off the
    // 3-unit stretch, and f reads the live accumulator that holds both calls.
    die().applySpringForce({1.0005f, 5.0005f, 0.9995f}, 0.0f, 800.0f);
    const dReal* f = dBodyGetForce(die().getBody());
    EXPECT_EQ(f[0], 0.0);
    EXPECT_EQ(f[1], 0.0);
    EXPECT_EQ(f[2], 0.0);
    die().applySpringForce({4, 5, 1}, 1.0f, 800.0f);
    EXPECT_NEAR(f[0], 1600.0, 1e-3); // 800 x (3 - 1) towards the target
    EXPECT_NEAR(f[1], 0.0, 1e-9);
}

TEST_F(DieTest, SphereKeepsTheDieInsideAndStopsOnlyOutwardMotion)
{
    const TXVector3 centre(0, 6, 0);
    die().setPosition({3, 6, 0});
    die().setLinearVelocity({5, 1, 0});
    // Inside the radius of 10, neither position nor velocity changes. Outside it, the die is put
    // back on the sphere and only a velocity component pointing away from the centre is dropped.
    die().constrainToSphere(centre, 10.0f);
    EXPECT_EQ(die().getPosition(), TXVector3(3, 6, 0));
    EXPECT_EQ(die().getLinearVelocity(), TXVector3(5, 1, 0));

    die().setPosition({20, 6, 0});
    die().constrainToSphere(centre, 10.0f);
    EXPECT_EQ(die().getPosition(), TXVector3(10, 6, 0));
    EXPECT_EQ(die().getLinearVelocity(), TXVector3(0, 1, 0));

    die().setPosition({20, 6, 0});
    die().setLinearVelocity({-5, 1, 0});
    die().constrainToSphere(centre, 10.0f);
    EXPECT_EQ(die().getLinearVelocity(), TXVector3(-5, 1, 0));
}

TEST_F(DieTest, AHeldDieRollsAlongItsMotionAndSpinsAboutTheHold)
{
    die().setSpring(800.0f, 0.0f, 15.0f);
    die().setPosition({0, 1, 0});
    die().setLinearVelocity({1, 0, 0});
    die().constrainToTouch({0, 6, 0});
    const dReal* w = dBodyGetAngularVel(die().getBody());
    const float roll = 0.6297229f;
    EXPECT_NEAR(w[0], 0.0, 1e-6);
    EXPECT_NEAR(w[1], -2.0 * roll, 1e-5); // 2 |w| towards the die, seen from the hold
    EXPECT_NEAR(w[2], -roll, 1e-6);

    // With the motion straight up there is no rolling, so the angular velocity set just before
    // stays as it was on x.
    die().setAngularVelocity({1, 2, 3});
    die().setLinearVelocity({0, 4, 0}); // straight up: no rolling
    die().constrainToTouch({0, 6, 0});
    EXPECT_EQ(w[0], 1.0);
}

} // namespace
