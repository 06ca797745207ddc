/*
 * Checks where DiceManager places the dice for each screen orientation and seat, which speed-die
 * faces give which number and event, how shadows shrink with height, where the dice area's edge
 * lies, and how CircularBuffer keeps its last entries. The TEST_F cases start from DiceFixture's
 * seeded, initialised manager and FakeHost, so the host's switches steer each case. The plain
 * TESTs use a bare DiceManager or static members. Most cases are tables of inputs and expected
 * values run in a loop.
 */
#include "DiceFixture.h"

namespace {

using DiceTest::DiceFixture;
using tarnex::TXVector3;

class DiceLayoutTest : public DiceFixture { };

// Compares each axis within 1e-5, because the manager computes positions in float while the tables
// hold rounded constants such as 3.97 and 2.245.
void expectNear(const TXVector3& a, const TXVector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// Orientations 2 and 8 mirror the pair along x with the touch offset on z. Orientation 4 lays them
// along z. Orientation 1 only counts when the host reports a table-top view.
TEST_F(DiceLayoutTest, OrientationTurnsTheDiceAreaAndItsTouchOffset)
{
    struct Case {
        int orientation;
        bool tableTop;
        TXVector3 ready1, ready2, offset;
    };
    const float h = DiceManager::kHeightInAir;
    const Case cases[] = {
        {2, false, {3.97f, h, 0}, {-3.97f, h, 0}, {0, 0, -2.245f}},
        {8, false, {-3.97f, h, 0}, {3.97f, h, 0}, {0, 0, 2.245f}},
        {4, false, {0, h, -3.97f}, {0, h, 3.97f}, {-2.245f, 0, 0}},
        {1, true, {0, h, 3.97f}, {0, h, -3.97f}, {2.245f, 0, 0}},
    };
    for (const Case& c : cases) {
        host.tableTop = c.tableTop;
        // Putting the dice in the air first makes every expected ready height kHeightInAir.
        dice.setDiceInAir(true);
        dice.setDiceOrientation(c.orientation);
        SCOPED_TRACE(c.orientation);
        expectNear(dice.getReadyPosition(0), c.ready1);
        expectNear(dice.getReadyPosition(1), c.ready2);
        // Die 0's hand offset must equal its ready position, and the group centre stays at the
        // origin in every orientation.
        expectNear(dice.getHandOffset(0), c.ready1);
        expectNear(dice.getTouchOffset(), c.offset);
        expectNear(dice.getGroupCentre(), {});
    }
}

TEST_F(DiceLayoutTest, OrientationOneOutsideTableTopChangesNothing)
{
    dice.setDiceInAir(true);
    // Orientation 8 is set first, so orientation 1 has a non-default layout that it must leave
    // exactly as it was.
    dice.setDiceOrientation(8);
    const TXVector3 ready = dice.getReadyPosition(0);
    const TXVector3 offset = dice.getTouchOffset();
    const tarnex::TXMatrix44 area = dice.getDiceAreaMatrix();
    dice.setDiceOrientation(1);
    EXPECT_EQ(dice.getReadyPosition(0), ready);
    EXPECT_EQ(dice.getTouchOffset(), offset);
    EXPECT_EQ(dice.getDiceAreaMatrix(), area);
}

TEST_F(DiceLayoutTest, AComputerSeatsDiceLieOnTheTable)
{
    // With the dice off the air, a computer seat's dice lie at table height 1.588. Die 2 waits
    // aside at (12.1 - 0.794, 12.1).
    dice.setDiceInAir(false);
    dice.updateDicePositionForAI();
    EXPECT_EQ(dice.getDie(0)->getPosition(), TXVector3(3.97f, 1.588f, 0));
    EXPECT_EQ(dice.getDie(1)->getPosition(), TXVector3(-3.97f, 1.588f, 0));
    EXPECT_EQ(dice.getDie(2)->getPosition(), TXVector3(-0.794f + 12.1f, 1.588f, 12.1f));
}

TEST_F(DiceLayoutTest, TheSpeedDieWaitsAsideUntilItIsInPlay)
{
    struct Case {
        int gameType;
        bool rushDie, seatThrows;
        TXVector3 ready3;
    };
    const float h = DiceManager::kHeightInAir, t = DiceManager::kHeightOnTable;
    // Game type 3 parks the speed die 12.1 aside and type 4 parks it 15.1 aside. With the rush die
    // on and this seat throwing, it joins the pair at x = -0.794 in the air.
    const Case cases[] = {
        {3, false, true, {-0.794f + 12.1f, t, 12.1f}},
        {4, false, true, {-0.794f + 15.1f, t, 15.1f}}, {4, true, true, {-0.794f, h, 0}},
        {4, true, false, {-0.794f, t, 0}}, // another seat's turn: kept on the table
    };
    for (const Case& c : cases) {
        host.gameType = c.gameType;
        host.seatThrowsRushDie = c.seatThrows;
        dice.setRushDieEnabled(c.rushDie);
        dice.setDiceInAir(true);
        expectNear(dice.getReadyPosition(2), c.ready3);
    }
    dice.setRushDieEnabled(false);
    dice.setEnableThirdDie(false);
    EXPECT_EQ(dice.getDiceOnBoard(), 2);
    host.gameType = 3;
    dice.setEnableThirdDie(true);
    EXPECT_EQ(dice.getDiceOnBoard(), 3);
    // Game type 3 with the rush die off puts the third die back aside.
    expectNear(dice.getReadyPosition(2), {-0.794f + 12.1f, t, 12.1f});
    dice.setRushDieEnabled(true);
    // seatThrowsRushDie is still false from the last case, so the enabled rush die sits at x =
    // -0.794 on the table, not in the air.
    expectNear(dice.getReadyPosition(2), {-0.794f, t, 0});
}

TEST_F(DiceLayoutTest, SpeedDieFacesGiveNumbersAndEvents)
{
    struct Case {
        short d1, d2, d3;
        int number, event;
        bool numberEvent;
    };
    // Matching first two dice and speed face 1 give the triple event with the pair's value, e.g.
    // 3,3,1 gives 3. Unmatched dice give the number-roll event instead, e.g. 3,4,1 gives 3.
    const Case cases[] = {
        {3, 3, 1, 3, DiceManager::kRushTriple, false}, {3, 4, 1, 3, DiceManager::kRushNone, true},
        {1, 1, 5, 1, DiceManager::kRushTriple, false}, {5, 6, 3, 0, DiceManager::kRushBus, false},
        {2, 2, 4, 0, DiceManager::kRushBus, false}, {6, 6, 6, 0, DiceManager::kRushMascot, false},
        {1, 2, 7, 0, DiceManager::kRushNone, false}, // no such face
    };
    dice.setRushDieEnabled(true);
    for (const Case& c : cases) {
        EXPECT_EQ(dice.getRushDieNumberRollResult(c.d1, c.d2, c.d3), c.number) << c.d3;
        EXPECT_EQ(dice.getRushEvent(), c.event) << c.d3;
        EXPECT_EQ(dice.isRushNumberRollEvent(), c.numberEvent || (c.d3 == 7)) << c.d3;
        EXPECT_EQ(dice.isRushBusEvent(), c.event == DiceManager::kRushBus);
        EXPECT_EQ(dice.isRushMrVantryEvent(), c.event == DiceManager::kRushMascot);
        EXPECT_EQ(dice.isRushThreeOfAKindEvent(), c.event == DiceManager::kRushTriple);
    }
    // Rolling 6,6,6 first leaves a mascot event behind, so the checks below show the event is
    // replaced, not kept.
    dice.getRushDieNumberRollResult(6, 6, 6);
    host.seatThrowsRushDie = false; // the switch is on, but not for this seat
    // With the seat not throwing, the same faces that gave 3 and a triple above now give 0 and no
    // event.
    EXPECT_EQ(dice.getRushDieNumberRollResult(3, 3, 1), 0);
    EXPECT_EQ(dice.getRushEvent(), DiceManager::kRushNone);
    EXPECT_FALSE(dice.isRushNumberRollEvent());
}

TEST(DiceShadowTest, HigherDiceCastSmallerShadowsOnTheTable)
{
    struct Case {
        float y, shadowY, scale;
    };
    // Shadow height is 0.35 for these dice and 0.3 for the die at 0.8. Scale falls with height:
    // 1.111 gives about 1, 16.588 gives 0.742, and 100 gives 0.2.
    const Case cases[] = {{1.111f, 0.35f, 0.99982f}, {16.588f, 0.35f, 0.74187f}, {0.8f, 0.3f, 1.0f},
        {100.0f, 0.35f, 0.2f}};
    for (const Case& c : cases) {
        TXVector3 shadow;
        float scale = 0.0f;
        DiceManager::getShadowPlacement({2, c.y, -3}, shadow, scale);
        EXPECT_NEAR(shadow.y, c.shadowY, 1e-5f) << c.y;
        EXPECT_EQ(shadow.x, 2.0f);
        EXPECT_EQ(shadow.z, -3.0f);
        EXPECT_NEAR(scale, c.scale, 1e-5f) << c.y;
    }
}

TEST(DiceHitTest, TheDiceAreaIsARoundedBand)
{
    // This is a bare manager with no init or host. The edge lies between 5.3 and 5.4 on x, and
    // between 3.5 and 3.6 on z at x = 0.5. It is also closed at z = -3.6.
    DiceManager dice;
    EXPECT_TRUE(dice.isOverDiceArea({5.3f, 0, 0}));
    EXPECT_FALSE(dice.isOverDiceArea({5.4f, 0, 0}));
    EXPECT_TRUE(dice.isOverDiceArea({0.5f, 0, 3.5f}));
    EXPECT_FALSE(dice.isOverDiceArea({0.5f, 0, 3.6f}));
    EXPECT_FALSE(dice.isOverDiceArea({0, 0, -3.6f}));
}

TEST(CircularBufferTest, KeepsTheLastThreeOldestFirst)
{
    CircularBuffer<int, 3> ring;
    // Rows are padded with zeros, and only the first count() entries are compared. After 4 appends
    // the oldest, 1, has dropped out and at(0) is 2.
    const int expected[][3] = {{1}, {1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 5}};
    for (int n = 1; n <= 5; ++n) {
        ring.append(n);
        ASSERT_EQ(ring.count(), n < 3 ? n : 3);
        for (int k = 0; k < ring.count(); ++k)
            EXPECT_EQ(ring.at(k), expected[n - 1][k]);
    }
    // clear() empties the ring, so the next append is read back at index 0.
    ring.clear();
    ring.append(9);
    EXPECT_EQ(ring.count(), 1);
    EXPECT_EQ(ring.at(0), 9);
}

} // namespace
