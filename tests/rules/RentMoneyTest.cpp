/*
 * Checks how the game prices and moves money: rent for colour, station and utility squares, rent
 * payment, the one-time half-rent bonus, money refused after the game ends, debt carried and
 * settled, income tax kinds, the payer's level multiplier and the winner choice. Each case calls
 * start() to set up a fresh game and own() to hand squares to seat 1, so cases do not leak state
 * into each other.
 */
#include "RulesFixture.h"

namespace {

// Stations 5, 15, 25, 35 ask 25/50/100/200; utilities 12, 28 ask 4x or 10x the
// dice; square 1 asks 3 unimproved (group 1 is squares 1 and 3).
class RentTest : public RulesTest { };

TEST_F(RentTest, RentByGroupKind)
{
    struct Case {
        const char* what;
        std::initializer_list<short> owned;
        short mortgaged;
        short sq;
        short level;
        bool cardModifier;
        int moveTotal;
        int rent;
    };
    // Traced values: owning both group squares doubles 3 to 6, and a mortgaged partner (houses -1)
    // still counts; three stations ask 100 and the card doubles that to 200; one utility is 4x7=28
    // or, after a card, 10x7=70; both utilities are 10x9=90.
    const Case cases[] = {
        {"lone colour square", {1}, -1, 1, 0, false, 7, 3},
        {"whole group doubles", {1, 3}, -1, 1, 0, false, 7, 6},
        {"mortgaged member still doubles", {1, 3}, 3, 1, 0, false, 7, 6},
        {"mortgaged square asks nothing", {1, 3}, 1, 1, 0, false, 7, 0},
        {"two houses", {1, 3}, -1, 1, 2, false, 7, 34},
        {"hotel", {1, 3}, -1, 1, 5, false, 7, 260},
        {"one station", {5}, -1, 5, 0, false, 7, 25},
        {"three stations", {5, 15, 25}, -1, 15, 0, false, 7, 100},
        {"three stations after a card", {5, 15, 25}, -1, 15, 0, true, 7, 200},
        {"one utility", {12}, -1, 12, 0, false, 7, 28},
        {"one utility after a card", {12}, -1, 12, 0, true, 7, 70},
        {"both utilities", {12, 28}, -1, 28, 0, false, 9, 90},
    };
    for (const Case& c : cases) {
        // The game is restarted for every case, so ownership, houses and the card flag from the
        // previous case are gone.
        start(2);
        own(1, c.owned);
        if (c.mortgaged >= 0)
            game->setPropertyHouses(c.mortgaged, -1);
        if (c.level > 0)
            game->setPropertyHouses(c.sq, c.level);
        game->setCardRentModifier(c.cardModifier);
        // Utility rent multiplies this dice total; the other square kinds ignore it.
        game->m_sMoveTotal = static_cast<short>(c.moveTotal);
        EXPECT_EQ(game->getPropertyRent(c.sq), c.rent) << c.what;
    }
}

TEST_F(RentTest, PayingRentMovesMoneyToTheOwnerWithReasonSix)
{
    start(2);
    own(1, {39});
    seat(0).setSquare(39);
    const int before0 = seat(0).getCash(), before1 = seat(1).getCash();
    EXPECT_EQ(game->payRent(false, &seat(0)), 50);
    EXPECT_EQ(seat(0).getCash(), before0 - 50);
    EXPECT_EQ(seat(1).getCash(), before1 + 50);
    ASSERT_EQ(money.size(), 1u);
    EXPECT_EQ(money[0].reason, kMoneyRent);
    // The paid rent is also added to the square's running income.
    EXPECT_EQ(game->getPropertyTotalIncome(39), 50);
}

TEST_F(RentTest, HalfRentBonusHalvesByShiftOnce)
{
    game->m_bBonusesOn = true;
    start(2);
    own(1, {5, 15, 25});
    seat(0).setSquare(15);
    game->m_sMoveTotal = 7;
    game->setCardRentModifier(false);
    // Rent 100 -> 50 with the bonus, then full price.
    EXPECT_EQ(game->payRent(true, &seat(0)), 50);
    // The bonus is spent by the first payment, so the same square asks full price next time.
    EXPECT_EQ(game->payRent(true, &seat(0)), 100);
    own(1, {11});
    game->setPropertyHouses(11, 1);
    // Clearing the used flag arms the bonus again, so square 11 with one house asks 50 halved to
    // 25.
    seat(0).markCheatAsUsed(kBonusHalfRent, false);
    seat(0).setSquare(11);
    EXPECT_EQ(game->payRent(true, &seat(0)), 25); // 50 >> 1
}

TEST_F(RentTest, MoneyMovesOnlyWhileTheGameRuns)
{
    start(2);
    game->endGame(false, false);
    const int cash = seat(0).getCash();
    // With the game ended the transfer returns 0 and leaves cash and the money log untouched.
    EXPECT_EQ(game->changeMoney(-1, 0, 100, kMoneyCard), 0);
    EXPECT_EQ(seat(0).getCash(), cash);
    EXPECT_TRUE(money.empty());
}

TEST_F(RentTest, DebtIsSettledWhenTheDebtorGainsMoney)
{
    start(2);
    seat(0).setCash(30);
    const int receiver = seat(1).getCash();
    // Seat 0 has 30 and owes 50: it pays 30 now, goes to -20 and owes 20 as debt.
    game->changeMoney(0, 1, 50, kMoneyRent);
    EXPECT_EQ(seat(0).getCash(), -20);
    EXPECT_EQ(seat(0).getDebt(), 20);
    EXPECT_EQ(seat(1).getCash(), receiver + 30);
    // The 100 from the bank brings seat 0 to 80, and the 20 still owed goes straight to seat 1.
    game->changeMoney(-1, 0, 100, kMoneyCard);
    EXPECT_EQ(seat(0).getCash(), 80);
    EXPECT_EQ(seat(0).getDebt(), 0);
    EXPECT_EQ(seat(1).getCash(), receiver + 50);
}

TEST_F(RentTest, IncomeTaxKinds)
{
    start(2);
    seat(0).setCash(1500); // worth 1500, divisor 10, flat 200
    struct Case {
        int kind, paid;
    };
    // With 1500 in cash, kind 0 pays the smaller of 10% (150) and the flat 200, kind 1 the flat
    // 200, kind 2 the 10% alone, and kind 5 nothing.
    const Case cases[] = {{0, 150}, {1, 200}, {2, 150}, {5, 0}};
    for (const Case& c : cases) {
        seat(0).setCash(1500);
        EXPECT_EQ(seat(0).payIncomeTax(c.kind), c.paid) << c.kind;
    }
    seat(0).setCash(3000);
    // 10% of 3000 is 300, so the flat 200 is charged instead.
    EXPECT_EQ(seat(0).payIncomeTax(0), 200); // capped by the flat tax
}

TEST_F(RentTest, LevelMultiplierOnThePayer)
{
    start(2, 3);
    seat(0).upgradePlayerLevel();
    ASSERT_EQ(seat(0).getPlayerLevel(), 1);
    // Speed square 5 (cost 100, alone): 25 -> 30; speed square 4 (station): 25 -> 50.
    own(1, {5, 4});
    seat(0).setSquare(5);
    EXPECT_EQ(game->payRent(false, &seat(0)), 30);
    seat(0).setSquare(4);
    EXPECT_EQ(game->payRent(false, &seat(0)), 50);
}

TEST_F(RentTest, WinnerIsTheRichestLowestSeatOnTies)
{
    start(3);
    seat(0).setCash(500);
    seat(1).setCash(900);
    seat(2).setCash(900);
    // Seats 1 and 2 tie on cash at 900, so the lower seat wins; giving seat 2 square 1 tips the
    // worth its way.
    EXPECT_EQ(game->getWinnerID(), 1);
    own(2, {1});
    EXPECT_EQ(game->getWinnerID(), 2);
}

} // namespace
