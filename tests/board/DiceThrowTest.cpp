#include "DiceFixture.h"

#include <ode/ode.h>

#include <array>
#include <cmath>

namespace {

using DiceTest::DiceFixture;
using DiceTest::kFrame;
using tarnex::TXUtil;
using tarnex::TXVector3;

class DiceThrowTest : public DiceFixture { };

TEST_F(DiceThrowTest, ReportsTheRestOnceAndReadsTheFacesUp)
{
    EXPECT_EQ(dice.updateDice(kFrame), DiceManager::kDiceIdle);
    for (int round = 0; round < 3; ++round) {
        dice.rollDice(false);
        int rests = 0;
        bool flew = false;
        for (int frame = 0; frame < 400; ++frame) {
            const unsigned char r = dice.updateDice(kFrame);
            flew = flew || r == DiceManager::kDiceFlying;
            rests += r == DiceManager::kDiceAtRest;
        }
        EXPECT_TRUE(flew);
        EXPECT_EQ(rests, 1);
        EXPECT_EQ(dice.getState(), DiceManager::kStateIdle);
        int d1 = 0, d2 = 0, d3 = 0;
        dice.getRollResults(d1, d2, d3);
        EXPECT_EQ(dice.getDie(0)->getResult(), d1);
        EXPECT_EQ(dice.getDie(1)->getResult(), d2);
        EXPECT_EQ(d3, 0); // the speed die was not in play
    }
}

TEST_F(DiceThrowTest, AnAutomaticThrowPassesThroughRollingInOneFrame)
{
    dice.rollDice(false);
    EXPECT_EQ(dice.getState(), DiceManager::kStateMoveToRolling);
    int frames = 0;
    while (dice.getState() == DiceManager::kStateMoveToRolling && frames < 100) {
        dice.updateDice(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 8); // 0.25 s of frames
    EXPECT_EQ(dice.getState(), DiceManager::kStatePhysics);
}

TEST_F(DiceThrowTest, EveryThrowIsReadWithinTheCountdownAndTheSettleDelay)
{
    for (int round = 0; round < 20; ++round) {
        dice.rollDice(false);
        const float t = runToRest();
        EXPECT_GT(t, 0.25f + 1.0f);
        EXPECT_LE(t, 0.25f + 5.0f + 1.0f + 2 * kFrame);
    }
}

TEST_F(DiceThrowTest, TheSpeedDieIsReadOnlyWhenItsSeatThrowsIt)
{
    dice.setRushDieEnabled(true);
    dice.rollDice(false);
    ASSERT_GT(runToRest(), 0.0f);
    int d1, d2, d3;
    dice.getRollResults(d1, d2, d3);
    EXPECT_EQ(dice.getDie(2)->getResult(), d3);
    const int kept = d3;

    host.seatThrowsRushDie = false;
    for (int round = 0; round < 4; ++round) {
        dice.rollDice(false);
        ASSERT_GT(runToRest(), 0.0f);
        dice.getRollResults(d1, d2, d3);
        EXPECT_EQ(d3, kept);
    }
}

TEST_F(DiceThrowTest, SameSeedSameThrows)
{
    auto play = [](std::array<int, 30>& values, TXVector3& last) {
        DiceTest::FakeHost host;
        TXUtil::seedForReplay(77, 3);
        DiceManager dice;
        dice.setHost(&host);
        dice.init(false);
        dice.setRushDieEnabled(true);
        for (int i = 0; i < 10; ++i) {
            dice.rollDice(false);
            for (int f = 0; f < 300 && dice.updateDice(kFrame) != DiceManager::kDiceAtRest; ++f) { }
            dice.getRollResults(values[3 * i], values[3 * i + 1], values[3 * i + 2]);
        }
        last = dice.getDie(0)->getPosition();
    };
    std::array<int, 30> first {}, second {};
    TXVector3 firstAt, secondAt;
    play(first, firstAt);
    play(second, secondAt);
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstAt, secondAt);
}

// Each face of each die comes up about equally often: Pearson's chi-squared
// over 1000 seeded throws stays below 20.52, the 0.1 % bound for 5 degrees
// of freedom.
TEST_F(DiceThrowTest, FacesAreEquallyLikely)
{
    const int throws = 1000;
    int counts[3][7] = {};
    dice.setRushDieEnabled(true);
    for (int i = 0; i < throws; ++i) {
        dice.rollDice(false);
        ASSERT_GT(runToRest(), 0.0f);
        int d[3];
        dice.getRollResults(d[0], d[1], d[2]);
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(d[k], 1);
            ASSERT_LE(d[k], 6);
            ++counts[k][d[k]];
        }
    }
    for (int k = 0; k < 3; ++k) {
        const double expected = throws / 6.0;
        double chi2 = 0.0;
        for (int face = 1; face <= 6; ++face)
            chi2 += (counts[k][face] - expected) * (counts[k][face] - expected) / expected;
        EXPECT_LT(chi2, 20.52) << "die " << k + 1;
    }
}

TEST_F(DiceThrowTest, OneFrameRunsAtMostItsShareOfSteps)
{
    // On the table the Ready state steps the world: a die let go 10 above it
    // falls for one frame's allowance of steps, not for the whole long frame.
    dice.setDiceInAir(false);
    dice.rollDice(true);
    ASSERT_EQ(dice.getState(), DiceManager::kStateReady);
    dice.getDie(0)->setPosition({3.97f, 10.0f, 0.0f});
    dice.updateDice(1.0f);
    const float fallen = 10.0f - dice.getDie(0)->getPosition().y;
    const float steps = DiceManager::kMaxStepsPerFrame;
    // Each step adds one step's gravity to the speed (the body's damping
    // takes off a little); a whole second would have dropped it on the table.
    const float expected = 150.0f * 0.01f * 0.01f * steps * (steps + 1) / 2;
    EXPECT_NEAR(fallen, expected, 0.05f);
    dice.updateDice(kFrame); // the dropped time does not come back
    EXPECT_LT(10.0f - dice.getDie(0)->getPosition().y, 2 * expected);
}

// The deck boxes lie turned a quarter about y: their rotations are true
// rotations (unit, perpendicular rows), on both boards.
TEST(DiceDeckBoxTest, DeckBoxesTurnWithoutStretching)
{
    for (int gameType : {0, 3}) {
        SCOPED_TRACE(gameType);
        DiceTest::FakeHost host;
        host.gameType = gameType;
        DiceManager dice;
        dice.setHost(&host);
        dice.init(false);
        dSpaceID space = dGeomGetSpace(dBodyGetFirstGeom(dice.getDie(0)->getBody()));
        int boxes = 0;
        for (int i = 0; i < dSpaceGetNumGeoms(space); ++i) {
            dGeomID geom = dSpaceGetGeom(space, i);
            if (dGeomGetClass(geom) != dBoxClass || dGeomGetBody(geom) != nullptr)
                continue;
            ++boxes;
            const dReal* r = dGeomGetRotation(geom);
            for (int a = 0; a < 3; ++a) {
                for (int b = 0; b < 3; ++b) {
                    const dReal dot = r[a * 4] * r[b * 4] + r[a * 4 + 1] * r[b * 4 + 1]
                        + r[a * 4 + 2] * r[b * 4 + 2];
                    EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-9) << "rows " << a << ", " << b;
                }
            }
            EXPECT_NEAR(std::fabs(r[0]), std::sqrt(0.5), 1e-9) << "a quarter turn";
        }
        EXPECT_EQ(boxes, 4);
    }
}

TEST_F(DiceThrowTest, PrepareToRollLeavesReadyAlone)
{
    dice.prepareToRoll();
    EXPECT_EQ(dice.getState(), DiceManager::kStateMoveToReady);
    dice.rollDice(true);
    ASSERT_EQ(dice.getState(), DiceManager::kStateReady);
    dice.getDie(0)->setPosition({1, 2, 3});
    dice.prepareToRoll();
    EXPECT_EQ(dice.getState(), DiceManager::kStateReady);
    EXPECT_EQ(dice.getDie(0)->getPosition(), TXVector3(1, 2, 3));
}

TEST_F(DiceThrowTest, PrepareToRollLeavesAThrowUnderWayAlone)
{
    // The game makes the dice ready for a touch as soon as a throw starts;
    // a throw already on its way must still come to rest.
    dice.rollDice(false);
    for (int expected : {DiceManager::kStateMoveToRolling, DiceManager::kStatePhysics}) {
        for (int f = 0; f < 60 && dice.getState() != expected; ++f)
            dice.updateDice(kFrame);
        ASSERT_EQ(dice.getState(), expected);
        dice.prepareToRoll();
        EXPECT_EQ(dice.getState(), expected);
    }
    EXPECT_GT(runToRest(), 0.0f);
    dice.prepareToRoll(); // at rest the dice come back to the hand
    EXPECT_EQ(dice.getState(), DiceManager::kStateMoveToReady);
}

TEST_F(DiceThrowTest, CollisionSoundsNeedAThrowAndKeepTheirDistance)
{
    for (int f = 0; f < 60; ++f) {
        TXUtil::m_fTotalTime += kFrame;
        dice.updateDice(kFrame);
    }
    EXPECT_TRUE(host.sounds.empty());
    for (int round = 0; round < 5; ++round) {
        dice.rollDice(false);
        ASSERT_GT(runToRest(), 0.0f);
    }
    ASSERT_FALSE(host.sounds.empty());
    float last[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    for (const auto& s : host.sounds) {
        ASSERT_TRUE(s.id == 4 || s.id == 7);
        if (last[s.id] >= 0.0f) {
            EXPECT_GT(s.time - last[s.id], 0.1f);
        }
        last[s.id] = s.time;
    }
    host.sounds.clear();
    dice.setDiceModels(nullptr, nullptr, nullptr);
    dice.resetDice();
    for (int f = 0; f < 60; ++f)
        dice.updateDice(kFrame);
    EXPECT_TRUE(host.sounds.empty());
}

} // namespace
