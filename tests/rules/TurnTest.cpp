/*
 * Exercises the game's turn rules through the RulesTest fixture's game object and its seat(),
 * start() and own() helpers. It covers who moves first, how doubles and jail decide whether a seat
 * plays again, wrapping around the 40-square board, which after-move action a square yields, how
 * starting properties are dealt and paid for, and when the game ends. Most cases call start()
 * again inside their loop, so seat positions and ownership do not carry over from one case to the
 * next.
 */
#include "RulesFixture.h"

#include "rules/DecisionCode.h"
#include "rules/GameLogEvent.h"

namespace {

class TurnTest : public RulesTest { };

TEST_F(TurnTest, StartingPlayerIsReachedByTheFirstTurn)
{
    // Before startGame the current player is the seat just before the starting one: with three
    // seats and seat 0 starting it reads 2, so the first nextTurn advances onto seat 0.
    game->setNumPlayers(3);
    game->setStartingPlayer(0);
    EXPECT_EQ(game->getCurrentPlayerID(), 2);
    game->startGame();
    EXPECT_EQ(game->nextTurn(), 0);
    // startGame can run again on the same game; moving the starting seat to 2 makes the first
    // nextTurn return 2.
    game->setStartingPlayer(2);
    game->startGame();
    EXPECT_EQ(game->nextTurn(), 2);
}

TEST_F(TurnTest, ThirdDoubleGoesToJailWithoutMoving)
{
    start(2);
    seat(0).setSquare(5);
    for (int i = 0; i < 2; ++i) {
        // As in the other tests, the third argument is the speed die value and the last marks a
        // cheat roll.
        game->finishDiceRoll(2, 2, 1, false);
        game->moveCurrentPlayer(false);
        EXPECT_EQ(game->nextTurn(), 0) << "a double plays again";
    }
    // The third double (3+3) would carry the seat onward if it moved, so finding it exactly on
    // square 10 and in jail shows the move was replaced by the jail trip.
    game->finishDiceRoll(3, 3, 1, false);
    game->moveCurrentPlayer(false);
    EXPECT_EQ(seat(0).getSquare(), 10);
    EXPECT_TRUE(seat(0).isInJail());
    // The turn passes to seat 1 even though the last roll was a double.
    EXPECT_EQ(game->nextTurn(), 1);
}

TEST_F(TurnTest, JailAndDoubles)
{
    start(2);
    seat(0).gotoJail();
    game->finishDiceRoll(4, 4, 1, false);
    // Rolling a double while in jail, with no move made, does not keep the turn.
    EXPECT_EQ(game->nextTurn(), 1) << "a double in jail does not play again";
    game->finishDiceRoll(1, 2, 1, false);
    EXPECT_EQ(game->nextTurn(), 0);
    // Seat 1's non-double 1+2 hands the turn back to seat 0, which by then has one counted jail
    // turn.
    EXPECT_EQ(seat(0).getJailTurns(), 1);
    // Released by a double: moves, then the turn passes.
    seat(0).setJailTurns(-2);
    game->finishDiceRoll(5, 5, 1, false);
    game->moveCurrentPlayer(false);
    // The 5+5 release roll moves ten squares from the jail on 10 to 20, and the turn is still
    // marked over, so nextTurn goes to seat 1 despite the double.
    EXPECT_EQ(seat(0).getSquare(), 20);
    EXPECT_TRUE(seat(0).isTurnOver());
    EXPECT_EQ(game->nextTurn(), 1);
}

TEST_F(TurnTest, PassingAndLandingOnTheStartSquare)
{
    // Starting square, signed step count, expected square, and whether the start square counts as
    // passed.
    struct Case {
        short from, steps, to;
        bool passed;
    };
    // For example, 35+7=42 wraps to 2 with the start passed, and 39+1=40 wraps to 0, where landing
    // also counts as passed; 0+7 stays below 40 and does not pass.
    const Case cases[] = {{35, 5, 0, true}, {35, 7, 2, true}, {0, 7, 7, false}, {39, 1, 0, true}};
    for (const Case& c : cases) {
        start(2);
        seat(0).setSquare(c.from);
        EXPECT_EQ(seat(0).move(c.steps), c.to);
        EXPECT_EQ(seat(0).hasPassedStart(), c.passed) << c.from << "+" << c.steps;
    }
    start(2);
    seat(0).setSquare(38);
    seat(0).move(-39); // backwards past the start: positive modulo
    EXPECT_EQ(seat(0).getSquare(), 39);
}

TEST_F(TurnTest, CheatRollIsNotCounted)
{
    start(2);
    // The stats are copied before the cheat roll so the human-roll counter can be shown unchanged
    // afterwards.
    const StatData before = game->getStatData();
    // A cheat 6+6 must leave the dice statistics alone and use up the chosen-roll bonus.
    game->finishDiceRoll(6, 6, 1, true);
    EXPECT_EQ(game->getDiceStats().rolls[0], 0);
    EXPECT_EQ(game->getStatData().v[StatData::kHumanRolls], before.v[StatData::kHumanRolls]);
    EXPECT_FALSE(seat(0).isCheatAvailable(kBonusChosenRoll));
    game->finishDiceRoll(3, 4, 1, false);
    EXPECT_EQ(game->getDiceStats().rolls[0], 1);
    // The 3+4 roll totals 7 and is counted in bucket 5, that is, at index total minus 2.
    EXPECT_EQ(game->getDiceStats().totals[0][5], 1);
}

TEST_F(TurnTest, AfterMoveActions)
{
    struct Case {
        short square;
        int action;
    };
    // Each pair gives a square and the action code that an unowned landing by seat 0 in a fresh
    // two-seat game must return. The codes are compared only as numbers.
    const Case cases[] = {{1, 1}, {4, 7}, {38, 8}, {30, 6}, {20, 0}, {10, 0}, {2, 4}, {7, 3}};
    for (const Case& c : cases) {
        start(2);
        seat(0).setSquare(c.square);
        EXPECT_EQ(game->getAfterMoveAction(), c.action) << c.square;
    }
    start(2);
    // Once seat 1 owns square 1, landing there returns 2 instead of 1; after own(0, {1}) gives the
    // square to the seat that lands, the result drops to 0.
    own(1, {1});
    seat(0).setSquare(1);
    EXPECT_EQ(game->getAfterMoveAction(), 2);
    own(0, {1});
    EXPECT_EQ(game->getAfterMoveAction(), 0);
}

TEST_F(TurnTest, LandingOnGoToJailSendsTheSeatToJail)
{
    struct Case {
        int gameType;
        short goToJail;
        short jail;
    };
    // The game type changes the board: type 0 sends the seat from 30 to jail on 10, and type 3
    // from 24 to 8.
    const Case cases[] = {{0, 30, 10}, {3, 24, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameType);
        start(2, c.gameType);
        seat(0).setSquare(c.goToJail);
        // getAfterMoveAction does more than report: it jails the seat, moves it to the jail
        // square, keeps the go-to-jail square as the previous square and ends the turn.
        EXPECT_EQ(game->getAfterMoveAction(), kAfterMoveGoToJail);
        EXPECT_TRUE(seat(0).isInJail());
        EXPECT_EQ(seat(0).getSquare(), c.jail);
        EXPECT_EQ(seat(0).getPreviousSquare(), c.goToJail);
        EXPECT_TRUE(seat(0).isTurnOver());
    }
}

TEST_F(TurnTest, TheLoggedRollCarriesTheSpeedDiesNumberOrFace)
{
    struct Case {
        bool speedDie;
        short d3;
        int number;
        int face;
    };
    // With the speed die on, the d3 value picks the logged face: some values log a number face
    // with its number in d, others log bus or mascot with d left at 0. With the die off, the face
    // is kFaceNumber whatever d3 is.
    const Case cases[] = {
        {true, 1, 3, GameLogEvent::kFaceNumber},
        {true, 5, 1, GameLogEvent::kFaceNumber},
        {true, 3, 0, GameLogEvent::kFaceBus},
        {true, 4, 0, GameLogEvent::kFaceBus},
        {true, 6, 0, GameLogEvent::kFaceMascot},
        {false, 6, 0, GameLogEvent::kFaceNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d3);
        start(2, 4);
        board.getDiceManager().setRushDieEnabled(c.speedDie);
        game->finishDiceRoll(2, 5, c.d3, false);
        // The dice land in a and b, and the 12 passed in comes back unchanged in c.
        const GameLogEvent roll = MakeRollEvent(*game, 0, 12);
        EXPECT_EQ(roll.a, 2);
        EXPECT_EQ(roll.b, 5);
        EXPECT_EQ(roll.c, 12);
        EXPECT_EQ(roll.d, c.number);
        EXPECT_EQ(roll.e, c.face);
    }
}

TEST_F(TurnTest, DealAllGivesEverySeatItsShare)
{
    HouseRulesData rules;
    // A per-seat count far above the number of properties makes the deal hand out every property.
    rules.startingProperties = 256;
    game->setHouseRulesOn(true);
    game->applyHouseRules(rules);
    // House rules are on and applied before start(), so the deal happens as the game starts.
    start(3);
    int counts[3] = {};
    for (short sq = 0; sq < 40; ++sq) {
        const short o = game->getPropertyOwner(sq);
        // Squares in group 1 or higher are properties and must have an owner after the deal; every
        // other square reports -3.
        if (game->getPropertyGroupID(sq) >= 1)
            ASSERT_GE(o, 0) << sq;
        else
            EXPECT_EQ(o, -3);
        if (o >= 0)
            ++counts[o];
    }
    // 28 properties over 3 seats split as 9+9+10, so each seat ends with 9 or 10.
    EXPECT_EQ(counts[0] + counts[1] + counts[2], 28);
    for (int c : counts)
        EXPECT_TRUE(c == 9 || c == 10);
}

TEST_F(TurnTest, DealsThatCannotCompleteStop)
{
    struct Case {
        short perSeat;
        short seats;
        int cash;
    };
    // 4 x 8 = 32 > 28 properties; 2 x 10 with too little cash to afford any draw.
    const Case cases[] = {{8, 4, 5000}, {10, 2, 100}};
    for (const Case& c : cases) {
        HouseRulesData rules;
        rules.startingProperties = c.perSeat;
        rules.startingCash = c.cash;
        game->setHouseRulesOn(true);
        game->applyHouseRules(rules);
        start(c.seats);
        int owned = 0;
        for (short s = 0; s < c.seats; ++s)
            owned += game->numberOfPropertiesOwnedByPlayer(s);
        // Neither deal can finish as asked, so the test only requires it to stop with no more than
        // the 28 properties dealt.
        EXPECT_LE(owned, 28);
    }
}

TEST_F(TurnTest, DealPerSeatIsPaidFor)
{
    HouseRulesData rules;
    rules.startingProperties = 2;
    rules.startingCash = 1500;
    game->setHouseRulesOn(true);
    game->applyHouseRules(rules);
    game->setNumPlayers(2);
    game->setStartingPlayer(0);
    // The money records are cleared right before startGame, so only the deal's payments are
    // summed.
    money.clear();
    game->startGame();
    int paid = 0;
    for (const MoneyRecord& m : money) {
        EXPECT_EQ(m.reason, kMoneyPurchase);
        paid += m.amount;
    }
    // 2 properties for each of 2 seats gives 4 purchase records; the combined cash must equal
    // 2×1500 less their total.
    EXPECT_EQ(money.size(), 4u);
    EXPECT_EQ(seat(0).getCash() + seat(1).getCash(), 3000 - paid);
}

TEST_F(TurnTest, NotPropertySquaresStayNotProperty)
{
    start(4);
    for (short sq : {0, 2, 4, 7, 10, 17, 20, 22, 30, 33, 36, 38})
        EXPECT_EQ(game->getPropertyOwner(sq), -3) << sq;
    // numberOfPropertiesOwnedByPlayer still reports 0, so the count skips non-property squares
    // instead of trusting the owner array.
    game->m_sOwner[0] = 0; // even if forced, it is not counted
    EXPECT_EQ(game->numberOfPropertiesOwnedByPlayer(0), 0);
}

} // namespace

// A local game ends when one seat is left or when every human seat is out; a
// table of computer seats plays on, and a network game waits for the last seat.
TEST_F(TurnTest, GameOverByWhoIsLeft)
{
    struct Case {
        const char* what;
        bool humans[4];
        bool bankrupt[4];
        bool network;
        bool over;
    };
    const Case cases[] = {
        {"computers only, three left", {false, false, false, false}, {true, false, false, false},
            false, false},
        {"the only human is out", {true, false, false, false}, {true, false, false, false}, false,
            true},
        {"one human of two is out", {true, true, false, false}, {true, false, false, false}, false,
            false},
        {"one seat left", {false, false, false, false}, {true, true, true, false}, false, true},
        {"network game, humans out", {true, false, false, false}, {true, false, false, false}, true,
            false},
    };
    for (const Case& c : cases) {
        start(4);
        game->setNetworkGame(c.network);
        for (short s = 0; s < 4; ++s) {
            seat(s).setHuman(c.humans[s]);
            // The seats are bankrupted after the human flags are set, so isGameOver sees both
            // together.
            if (c.bankrupt[s])
                seat(s).goBankrupt(true);
        }
        EXPECT_EQ(game->isGameOver(), c.over) << c.what;
        // The network flag is cleared after each case so it does not carry into the next start(4).
        game->setNetworkGame(false);
    }
}
