/*
 * Tests BoardManager's layouts for the 40-square classic board and the 32-square rush board,
 * chosen with setRushBoard. It also covers the square mappings between the two boards, loading a
 * rule-set section, and how DiceManager reads the speed die.
 */
#include "board/BoardManager.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardGeometryTest, SpecialSquaresOfBothBoards)
{
    struct Row {
        bool rush;
        // A value of -1 means the rush board has no such square.
        int count, jail, goToJail, tax1, tax2, rest, t1, f1, t2, f2, t3, f3, electric, water;
    };
    const Row rows[] = {{false, 40, 10, 30, 4, 38, 20, 2, 7, 17, 22, 33, 36, 12, 28},
        {true, 32, 8, 24, 10, 22, 16, 2, 6, 14, 18, 26, 30, -1, -1}};
    for (const Row& r : rows) {
        BoardManager b;
        b.setRushBoard(r.rush);
        EXPECT_EQ(b.GetBoardSquareCount(), r.count);
        EXPECT_EQ(b.GetJailSquareIndex(), r.jail);
        EXPECT_EQ(b.GetGoToJailSquareIndex(), r.goToJail);
        EXPECT_EQ(b.GetIncomeTaxSquareIndex(), r.tax1);
        EXPECT_EQ(b.GetLuxuryTaxSquareIndex(), r.tax2);
        EXPECT_EQ(b.GetFreeRestSquareIndex(), r.rest);
        // On both boards the corner-three square is the free-rest square.
        EXPECT_EQ(b.GetCornerThreeSquareIndex(), r.rest);
        EXPECT_EQ(b.GetFirstTreasurySquareIndex(), r.t1);
        EXPECT_EQ(b.GetFirstFortuneSquareIndex(), r.f1);
        EXPECT_EQ(b.GetSecondTreasurySquareIndex(), r.t2);
        EXPECT_EQ(b.GetSecondFortuneSquareIndex(), r.f2);
        EXPECT_EQ(b.GetThirdTreasurySquareIndex(), r.t3);
        EXPECT_EQ(b.GetThirdFortuneSquareIndex(), r.f3);
        EXPECT_EQ(b.GetElectricCoSquareIndex(), r.electric);
        EXPECT_EQ(b.GetWaterWorksSquareIndex(), r.water);
    }
}

TEST(BoardGeometryTest, SquareMappings)
{
    const std::pair<int, int> speedToClassic[]
        = {{0, 0}, {4, 5}, {10, 4}, {22, 38}, {29, 37}, {30, 36}, {31, 39}};
    for (auto [speed, classic] : speedToClassic)
        EXPECT_EQ(BoardManager::GetDavivovTileEquivalent(speed), classic) << speed;
    const std::pair<int, int> classicToSpeed[]
        = {{4, 0}, {5, 4}, {12, 10}, {13, 0}, {36, 0}, {38, 30}, {39, 31}};
    for (auto [classic, speed] : classicToSpeed)
        EXPECT_EQ(BoardManager::GetRushFortuneTreasuryCardEquivalent(classic), speed) << classic;
    // Inputs outside each board's range, such as -1, 32 and 40, give 0.
    EXPECT_EQ(BoardManager::GetDavivovTileEquivalent(-1), 0);
    EXPECT_EQ(BoardManager::GetDavivovTileEquivalent(32), 0);
    EXPECT_EQ(BoardManager::GetRushFortuneTreasuryCardEquivalent(40), 0);
}

TEST(BoardGeometryTest, BoardSectionNeedsTwentyBytes)
{
    BoardManager b;
    const char bytes[20] = {1, 0, 0, 0};
    // A 19-byte section is refused with -1. With 20 bytes the call returns the 20 bytes it
    // consumed, and value 0 reads back as 1.
    EXPECT_EQ(b.loadRuleSet(5, bytes, 19), -1);
    EXPECT_EQ(b.loadRuleSet(5, bytes, 20), 20);
    EXPECT_EQ(b.getRuleSetValue(0), 1);
}

TEST(DiceManagerTest, SpeedDieFaces)
{
    struct Case {
        short d1, d2, face;
        int number, event;
    };
    // Faces 1, 2 and 5 add 3, 2 and 1 with no event. Faces 3 and 4 give the bus and 6 the mascot,
    // each adding 0. A double with a number face gives the triple event.
    const Case cases[]
        = {{1, 2, 1, 3, DiceManager::kRushNone}, {1, 2, 2, 2, DiceManager::kRushNone},
            {1, 2, 5, 1, DiceManager::kRushNone}, {1, 2, 3, 0, DiceManager::kRushBus},
            {1, 2, 4, 0, DiceManager::kRushBus}, {1, 2, 6, 0, DiceManager::kRushMascot},
            {3, 3, 1, 3, DiceManager::kRushTriple}, {2, 2, 2, 2, DiceManager::kRushTriple}};
    for (const Case& c : cases) {
        DiceManager d;
        // While the speed die is disabled, the result is 0 for every face.
        EXPECT_EQ(d.getRushDieNumberRollResult(c.d1, c.d2, c.face), 0);
        d.setRushDieEnabled(true);
        EXPECT_EQ(d.getRushDieNumberRollResult(c.d1, c.d2, c.face), c.number);
        EXPECT_EQ(d.getRushEvent(), c.event);
    }
}

} // namespace
