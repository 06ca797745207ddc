/*
 * Drives DiceManager through touch gestures: a touch picks the dice up into the rolling state, the
 * finger's samples up to a release set the throw impulse, and a cancel sends a hold back to the
 * hand. The fixture marks the dice in the air and rolls them before every test. Its helpers step
 * the manager in fixed frames and read the force ODE has gathered on a die's body. Parameterised
 * cases check that touchToWorld keeps points inside each board's walls.
 */
#include "DiceFixture.h"

#include <cmath>

namespace {

using DiceTest::anyCamera;
using DiceTest::DiceFixture;
using DiceTest::kFrame;
using DiceTest::touch;
using tarnex::TXVector3;

// Pixel x = 300 + 10 k lies over world x = k (FakeHost's ray).
class DiceTouchTest : public DiceFixture {
protected:
    DiceTouchTest()
    {
        dice.setDiceInAir(true);
        dice.rollDice(true);
    }
    void frames(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += kFrame)
            dice.updateDice(kFrame);
    }
    // Picks the dice up at pixel x and holds them until they hang on the finger.
    void pickUp(int x, double t)
    {
        // ASSERT_* in a void helper returns only from the helper, so the calling test goes on
        // after a failed pick-up.
        ASSERT_TRUE(dice.touchBegan(touch(1, x, 300, t), anyCamera()));
        EXPECT_EQ(dice.getState(), DiceManager::kStateMoveToRolling);
        frames(0.3f);
        ASSERT_EQ(dice.getState(), DiceManager::kStateRolling);
    }
    TXVector3 force(int i)
    {
        // ODE clears a body's force accumulator after each world step, so reading it right after a
        // release, before any update, shows only the throw's force.
        const dReal* f = dBodyGetForce(dice.getDie(i)->getBody());
        return {float(f[0]), float(f[1]), float(f[2])};
    }
};

TEST_F(DiceTouchTest, AFlickThrowsTheDiceOneWayWhateverItsSpeed)
{
    // At 10 pixels per world unit, steps of 20 and 2 pixels are 2 and 0.2 units per 0.05 s sample.
    // Both passes expect the same force, so only the flick's direction counts.
    for (int step : {20, 2}) { // a fast and a slow flick to +x
        pickUp(300, 0.0);
        dice.touchMoved(touch(1, 300 + step, 300, 0.05), anyCamera());
        dice.touchMoved(touch(1, 300 + 2 * step, 300, 0.1), anyCamera());
        EXPECT_TRUE(dice.touchEnded(touch(1, 300 + 3 * step, 300, 0.15), anyCamera()));
        EXPECT_EQ(dice.getState(), DiceManager::kStatePhysics);
        for (int i = 0; i < 2; ++i) {
            const TXVector3 f = force(i); // impulse (10, -10, 0) over one 0.01 s step
            EXPECT_NEAR(f.x, 1000.0f, 0.05f);
            EXPECT_NEAR(f.y, -1000.0f, 0.05f);
            EXPECT_NEAR(f.z, 0.0f, 0.05f);
        }
        EXPECT_GT(runToRest(), 0.0f);
        dice.rollDice(true);
    }
}

TEST_F(DiceTouchTest, AReleaseWithoutAFlickThrowsWithTheFixedImpulse)
{
    pickUp(300, 0.0);
    dice.touchMoved(touch(1, 300, 300, 0.1), anyCamera());
    EXPECT_TRUE(dice.touchEnded(touch(1, 300, 300, 0.2), anyCamera()));
    EXPECT_EQ(dice.getState(), DiceManager::kStatePhysics);
    EXPECT_EQ(force(0), TXVector3(0.0f, 2500.0f, 1000.0f));
    EXPECT_EQ(force(1), TXVector3(0.0f, 2500.0f, 1000.0f));
}

TEST_F(DiceTouchTest, SamplesCloserThanAMillisecondCountOnlyInTheDivisor)
{
    pickUp(300, 0.0);
    // Trace: world x goes 0, 1, 2 at 0, 0.0005 and 0.1005 s. The first pair is under a millisecond
    // and adds no velocity but still counts, so 1 / 0.1 = 10 is divided by two pairs to give 5.
    dice.touchMoved(touch(1, 310, 300, 0.0005), anyCamera());
    dice.touchMoved(touch(1, 320, 300, 0.1005), anyCamera());
    TXVector3 v(9, 9, 9);
    EXPECT_TRUE(dice.shouldThrowDice(&v));
    EXPECT_NEAR(v.x, 5.0f, 1e-3f); // 1 unit in 0.1 s, over two pairs
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);
}

TEST_F(DiceTouchTest, ACancelledHoldGoesBackToTheHand)
{
    EXPECT_EQ(dice.touchCancelled(), 1); // nothing held yet
    pickUp(300, 0.0);
    // 2 marks a hold that was called off; the dice head for kStateMoveToReady, and a repeat cancel
    // returns 1 again.
    EXPECT_EQ(dice.touchCancelled(), 2);
    EXPECT_EQ(dice.getState(), DiceManager::kStateMoveToReady);
    EXPECT_EQ(dice.touchCancelled(), 1);
    EXPECT_FALSE(dice.touchEnded(touch(1, 300, 300, 1.0), anyCamera()));
    frames(0.3f);
    EXPECT_EQ(dice.getState(), DiceManager::kStateReady);
}

TEST_F(DiceTouchTest, TheControllersTouchesUseTheScenesCamera)
{
    // These overloads take no camera. They return 1 for a touch they handle and 0 for a finger
    // other than the one that began, as with id 3 below.
    EXPECT_EQ(dice.touchBegan(touch(2, 300, 300, 0.0)), 1);
    frames(0.3f);
    EXPECT_EQ(dice.touchMoved(touch(3, 310, 300, 0.1)), 0);
    EXPECT_EQ(dice.touchMoved(touch(2, 310, 300, 0.1)), 1);
    EXPECT_FALSE(dice.isThrown());
    EXPECT_EQ(dice.touchEnded(touch(2, 320, 300, 0.2)), 1);
    EXPECT_TRUE(dice.isThrown());
    EXPECT_EQ(dice.touchCancelled(), 1); // a flying throw is not called off
    EXPECT_GT(runToRest(), 0.0f);
    EXPECT_FALSE(dice.isThrown());
}

TEST_F(DiceTouchTest, AnotherFingerIsIgnored)
{
    pickUp(300, 0.0);
    // While finger 1 holds the dice, every event from finger 2 returns false and the state stays
    // kStateRolling.
    EXPECT_FALSE(dice.touchBegan(touch(2, 350, 300, 0.1), anyCamera()));
    EXPECT_FALSE(dice.touchMoved(touch(2, 350, 300, 0.1), anyCamera()));
    EXPECT_FALSE(dice.touchEnded(touch(2, 350, 300, 0.2), anyCamera()));
    EXPECT_EQ(dice.getState(), DiceManager::kStateRolling);
    EXPECT_TRUE(dice.touchMoved(touch(1, 310, 300, 0.2), anyCamera()));
}

TEST_F(DiceTouchTest, HeldDiceFadeAndComeBackAfterTheThrow)
{
    pickUp(300, 0.0);
    // Half a second into the hold the alpha lies between 0.75 and 0.95. A further second brings it
    // to exactly 0.75, on the manager and on each of the three dice checked.
    frames(0.5f);
    EXPECT_LT(dice.getAlpha(), 0.95f);
    EXPECT_GT(dice.getAlpha(), 0.75f);
    frames(1.0f);
    EXPECT_EQ(dice.getAlpha(), 0.75f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dice.getDie(i)->getAlpha(), 0.75f) << "the fade material of die " << i;
    dice.touchEnded(touch(1, 300, 300, 2.0), anyCamera());
    frames(1.1f);
    EXPECT_EQ(dice.getAlpha(), 1.0f);
}

TEST_F(DiceTouchTest, TheHoldPointFollowsTheFingerOnTheRollPlane)
{
    pickUp(400, 0.0);
    frames(0.1f);
    EXPECT_EQ(dice.getHoldPoint(), TXVector3(10.0f, 6.0f, 0.0f));
    for (int i = 0; i < 2; ++i) // each die hangs near the finger plus its place in the hand
        EXPECT_LT((dice.getDie(i)->getPosition() - TXVector3(10, 6, 0)).length(), 15.01f);
}

struct ClampCase {
    int gameType;
    int orientation;
    int px, py;
    TXVector3 unclamped, clamped;
};

class DiceClampTest : public DiceFixture, public ::testing::WithParamInterface<ClampCase> {
protected:
    DiceClampTest()
        : DiceFixture(GetParam().gameType)
    {
    }
};

TEST_P(DiceClampTest, ATouchBeyondTheWallsIsKeptInsideThem)
{
    const ClampCase& c = GetParam();
    dice.setDiceOrientation(c.orientation);
    dice.rollDice(true);
    // The 42 in the fourth float checks that touchToWorld writes only the first three.
    float out[4] = {0, 0, 0, 42};
    TXVector3 unclamped;
    dice.touchToWorld(c.px, c.py, anyCamera(), DiceManager::kRollPlane, out, &unclamped);
    EXPECT_NEAR(unclamped.x, c.unclamped.x, 1e-4f);
    EXPECT_EQ(unclamped.y, 6.0f); // on the roll plane: the offset has no height
    EXPECT_NEAR(unclamped.z, c.unclamped.z, 1e-4f);
    EXPECT_NEAR(out[0], c.clamped.x, 1e-4f);
    EXPECT_EQ(out[1], 6.0f);
    EXPECT_NEAR(out[2], c.clamped.z, 1e-4f);
    EXPECT_EQ(out[3], 42.0f);
}

// Pixel 600 lies over world 30 and pixel 0 over -30. Orientation 2 moves z from 5 to 2.755 and
// orientation 4 moves x from 30 to 27.755, a shift of 2.245 each time. The speed board's limits
// are each 4.093 below the classic ones.
INSTANTIATE_TEST_SUITE_P(Walls, DiceClampTest,
    ::testing::Values(
        // Classic board, identity dice area: x within 13.3255, z within 17.2955.
        ClampCase {0, 0, 600, 600, {30, 6, 30}, {13.3255f, 6, 17.2955f}},
        ClampCase {0, 0, 0, 0, {-30, 6, -30}, {-13.3255f, 6, -17.2955f}},
        ClampCase {0, 0, 400, 350, {10, 6, 5}, {10, 6, 5}},
        // The portrait offset moves the point before the clamp.
        ClampCase {0, 2, 400, 350, {10, 6, 2.755f}, {10, 6, 2.755f}},
        // Speed board: walls at 14.325.
        ClampCase {3, 0, 600, 600, {30, 6, 30}, {9.2325f, 6, 13.2025f}},
        // A turned dice area turns the hand's extent with it.
        ClampCase {0, 4, 600, 600, {27.755f, 6, 30}, {17.2955f, 6, 13.3255f}}));

TEST_F(DiceFixture, AnAutomaticThrowAimsAtRandomPointsOverTheTable)
{
    // With rollDice(false), touchToWorld ignores the pixel. Over 50 draws it writes a random point
    // with x and z in [0, kWallHalfSize) and y in [-5, 5), and it leaves the unclamped output as
    // it was.
    dice.rollDice(false);
    for (int i = 0; i < 50; ++i) {
        float out[4] = {};
        TXVector3 untouched(7, 7, 7);
        dice.touchToWorld(0, 0, anyCamera(), DiceManager::kRollPlane, out, &untouched);
        EXPECT_GE(out[0], 0.0f);
        EXPECT_LT(out[0], DiceManager::kWallHalfSize);
        EXPECT_GE(out[1], -5.0f);
        EXPECT_LT(out[1], 5.0f);
        EXPECT_GE(out[2], 0.0f);
        EXPECT_LT(out[2], DiceManager::kWallHalfSize);
        EXPECT_EQ(untouched, TXVector3(7, 7, 7));
    }
}

} // namespace
