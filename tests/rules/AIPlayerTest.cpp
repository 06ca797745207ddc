/*
 * Exercises a computer seat's decisions in a four-seat game built by the shared rules fixture:
 * buying, building, raising money in debt, jail exits, landing odds, valuation, price memory,
 * auctions, trade fairness, bus choices and forced trades. Each fixture makes every seat a
 * computer at profile 2. A test then changes one seat's profile, cash, squares or jail state,
 * calls a single AIPlayer method, and checks both its return code and the game state it leaves.
 * AIAuctionTest opens an auction on square 1 before any bid, and AISpeedTest restarts the game
 * with start's second argument set to 3.
 */
#include "RulesFixture.h"

#include "rules/AIPlayer.h"

using Qorv::VantryDavivov::AIPlayer;

namespace {

// Computer seats on the bundle's classic board; seat 0 has the turn.
class AIPlayerTest : public RulesTest {
protected:
    // The base SetUp must run before start, which builds the game. Profile 2 is then loaded for
    // every seat, so each test begins from the same tables no matter what an earlier test changed.
    void SetUp() override
    {
        RulesTest::SetUp();
        start(4);
        for (short s = 0; s < 4; ++s) {
            seat(s).setHuman(false);
            useProfile(s, 2);
        }
    }

    // Binds the game's seat s as an AIPlayer, so a test can call the decision methods on it
    // directly.
    AIPlayer& ai(short s) { return game->seat(s); }

    // The level is set first and the seat's tables are then overwritten with that profile's
    // defaults, so expectations never depend on data read earlier.
    void useProfile(short s, int profile)
    {
        ai(s).setAILevelCurrent(profile);
        ai(s).GetAIPlayerData().ForceDefaultAIData(profile);
    }

    // First colour square of `group`.
    short firstOf(short group) { return game->getFirstPropertyofGroup(group); }

    // Gives seat s every member square of the group, so the seat holds the complete group.
    void giveGroup(short s, short group)
    {
        for (short sq : game->getGroupMembers(group))
            game->setPlayerAsPropertyOwner(s, sq);
    }

    // Leaves the seat jailed, with its turn not over and one jail turn counted. Callers may
    // override those two fields afterwards.
    void sendToJail(short s)
    {
        seat(s).gotoJail();
        seat(s).setTurnOver(false);
        seat(s).setJailTurns(1);
    }
};

// A human seat is never asked to buy: AskBuyProperty returns -1 and square 1 keeps owner -1.
TEST_F(AIPlayerTest, HumanSeatIsNeverAskedToBuy)
{
    seat(0).setHuman(true);
    seat(0).setSquare(1);
    EXPECT_EQ(ai(0).AskBuyProperty(-1), -1);
    EXPECT_EQ(game->getPropertyOwner(1), -1);
}

// Each pass first returns the square to owner -1, so all 50 calls see an unowned square. Expecting
// 12 and seat 0 as owner on every pass shows that no draw ever leads to a refusal.
TEST_F(AIPlayerTest, ProfileThreeAlwaysBuysWithAuctionsOff)
{
    useProfile(0, 3);
    game->m_iAuctionMode = 0;
    seat(0).setCash(100000);
    for (int i = 0; i < 50; ++i) {
        // i = 0, 1, 2, 3 gives squares 1, 3, 5, 1.
        const short sq = static_cast<short>(1 + (i % 3) * 2); // squares 1, 3, 5
        game->setPlayerAsPropertyOwner(-1, sq);
        EXPECT_EQ(ai(0).AskBuyProperty(sq), 12) << i;
        EXPECT_EQ(game->getPropertyOwner(sq), 0);
    }
}

// Cash exactly at the reserve is not above it. Building is refused (-1), no houses appear, the
// mortgaged square 5 is left alone and cash is unchanged.
TEST_F(AIPlayerTest, NoBuildingAtExactlyTheReserve)
{
    giveGroup(0, 1);
    const int reserve = ai(0).GetMinCashReserve();
    seat(0).setCash(reserve);
    game->setPlayerAsPropertyOwner(0, 5);
    game->setPropertyAsMortgaged(5, true);
    EXPECT_EQ(ai(0).BuildHouses(), -1);
    EXPECT_EQ(game->getGroupHouses(1), 0);
    EXPECT_TRUE(game->isPropertyMortgaged(5)) << "must not try to unmortgage";
    EXPECT_EQ(seat(0).getCash(), reserve);
}

TEST_F(AIPlayerTest, BuildsOnACompleteGroupAboveTheReserve)
{
    useProfile(0, 0); // row 0 = 0: builds wherever rivals stand
    giveGroup(0, 1);
    seat(0).setCash(5000);
    // With cash well above the reserve the call returns 5, puts houses on group 1, and never
    // spends below the reserve.
    EXPECT_EQ(ai(0).BuildHouses(), 5);
    EXPECT_GT(game->getGroupHouses(1), 0);
    EXPECT_GE(seat(0).getCash(), ai(0).GetMinCashReserve());
}

// A seat at -50 that owns nothing has no way to raise money: the sale step returns -1 and the turn
// returns 7.
TEST_F(AIPlayerTest, NothingToSellEndsTheTurnInDebt)
{
    seat(0).setCash(-50);
    EXPECT_EQ(ai(0).AISellAndMortgage(0, 0), -1);
    EXPECT_EQ(ai(0).DoTurn(), 7);
}

// The only square the seat holds is mortgaged to cover the -10 debt. The turn then returns 6 and
// leaves cash at zero or above.
TEST_F(AIPlayerTest, RaisesMoneyByMortgagingWhenInDebt)
{
    game->setPlayerAsPropertyOwner(0, 1);
    seat(0).setCash(-10);
    EXPECT_EQ(ai(0).DoTurn(), 6);
    EXPECT_TRUE(game->isPropertyMortgaged(1));
    EXPECT_GE(seat(0).getCash(), 0);
}

// Taken together, the cases put the window at forward distances 5 to 9, wrapping past square 39.
// For example, 34 to 3 is 3 - 34 + 40 = 9 (likely), 33 gives 10 (not), 38 gives 5 (likely) and 39
// gives 4 (not).
TEST_F(AIPlayerTest, LandingWindowWrapsRoundTheBoard)
{
    struct Case {
        short rivalSquare;
        short target;
        bool likely;
    };
    const Case cases[] = {{34, 3, true}, {33, 3, false}, {38, 3, true}, {39, 3, false},
        {10, 16, true}, {11, 16, true}, {12, 16, false}};
    for (const Case& c : cases) {
        // Square 20 is 23 steps from square 3 and 36 from square 16, so the parked seats stay out
        // of the window.
        for (short s = 1; s < 4; ++s)
            seat(s).setSquare(20);
        seat(1).setSquare(c.rivalSquare);
        // Seat 0 stands 6 steps before the target, which is inside the window. A true result must
        // therefore come from seat 1.
        seat(0).setSquare(c.target - 6); // the seat itself never counts
        EXPECT_EQ(ai(0).IsAPlayerLikelyToLandOnProperty(c.target), c.likely)
            << c.rivalSquare << " -> " << c.target;
    }
}

TEST_F(AIPlayerTest, JailChoices)
{
    struct Case {
        const char* name;
        short jailTurns; // -1 not in jail
        bool rolled;
        bool card;
        int cash;
        bool leave;
    };
    const int bail = game->getBail();
    const int maxTurns = game->getMaxJailTurns();
    // On the last jail turn, the seat leaves after a roll or with a card. On an earlier turn it
    // stays once it has rolled, or when it holds one below the bail and no card. A rich seat
    // facing no rival buildings leaves.
    const Case cases[] = {
        {"not in jail", -1, false, false, 5000, false},
        {"last turn, rolled", short(maxTurns), true, false, 0, true},
        {"last turn, not rolled, no card", short(maxTurns), false, false, 5000, false},
        {"last turn, not rolled, card", short(maxTurns), false, true, 0, true},
        {"already rolled", 1, true, false, 5000, false},
        {"cannot pay, no card", 1, false, false, bail - 1, false},
        {"rich, no rival buildings", 1, false, false, 5000, true},
    };
    // Each case restarts from sendToJail and then sets all five fields, so nothing carries over
    // from the previous case.
    for (const Case& c : cases) {
        sendToJail(0);
        seat(0).setJailTurns(c.jailTurns);
        seat(0).setTurnOver(c.rolled);
        seat(0).setJailCard(0, c.card);
        seat(0).setCash(c.cash);
        EXPECT_EQ(ai(0).CheckPayToGetOutOFJail(), c.leave) << c.name;
    }
}

TEST_F(AIPlayerTest, LeavingJailUsesTheCardBeforeTheBail)
{
    sendToJail(0);
    seat(0).setCash(5000);
    seat(0).setJailCard(1, true);
    // A deck-1 card is used first: the turn returns 2, the card is gone and cash is untouched.
    EXPECT_EQ(ai(0).DoTurn(), 2);
    EXPECT_FALSE(seat(0).hasJailCard(1));
    EXPECT_EQ(seat(0).getCash(), 5000);

    sendToJail(0);
    // Without a card, the turn returns 1 and the bail comes out of the 5000.
    EXPECT_EQ(ai(0).DoTurn(), 1);
    EXPECT_EQ(seat(0).getCash(), 5000 - game->getBail());
    // Fails only if the seat is still jailed with a jail-turn count of zero or more.
    EXPECT_FALSE(seat(0).isInJail() && seat(0).getJailTurns() >= 0 && seat(0).getJailTurns() != -2);
}

TEST_F(AIPlayerTest, OpponentImprovementPercentRoundsHalfUp)
{
    // 22 colour squares plus stations and utilities on the classic board: one
    // improved rival square of n colour-coded squares gives 100 / n rounded.
    int all = 0;
    // Counts every square with a group id above 0, which is the denominator the method is expected
    // to use.
    for (short sq = 0; sq < game->getBoardSize(); ++sq)
        all += game->getPropertyGroupID(sq) > 0 ? 1 : 0;
    giveGroup(1, 1);
    game->setPropertyHouses(firstOf(1), 1);
    // Computed in float and then truncated after adding 0.5. For example, 28 coded squares give
    // 100 / 28 = 3.57, and 4.07 truncates to 4.
    const int expected = static_cast<int>(100.0f / float(all) + 0.5f);
    EXPECT_EQ(ai(0).GetPercetageOfOpponentImprovedProperties(), expected);
    EXPECT_EQ(ai(1).GetPercetageOfOpponentImprovedProperties(), 0) << "own buildings do not count";
}

TEST_F(AIPlayerTest, ValuationOfBlockingAndMortgagedSquares)
{
    useProfile(0, 3);
    useProfile(1, 3);
    const short group = 3;
    const std::vector<short> members = game->getGroupMembers(group);
    ASSERT_GE(members.size(), 2u);
    // The last member stays unowned while seat 1 holds the rest, so buying it would complete seat
    // 1's group.
    const short last = members.back();
    for (short sq : members) {
        if (sq != last)
            game->setPlayerAsPropertyOwner(1, sq);
    }
    seat(1).setCash(100000);
    const int price = game->getPropertyCost(last);
    // Price plus the group modifier as a percent of the price, using integer division. For
    // example, 200 with modifier 25 gives 250.
    const int base = price + price * ai(0).GetAIPlayerData().GetAIGroupValueModifier(group) / 100;
    // Rich rival about to complete: row 16 (90) plus row 19 (10), seat holds no group.
    EXPECT_EQ(ai(0).EstimatePropertyValue(last, 0), base + 100 * base / 100);

    // A lone mortgaged square of a group nobody else holds: row 18 (-40).
    const short other = firstOf(5);
    game->setPlayerAsPropertyOwner(0, other);
    game->setPropertyAsMortgaged(other, true);
    const int p5 = game->getPropertyCost(other);
    const int base5 = p5 + p5 * ai(0).GetAIPlayerData().GetAIGroupValueModifier(5) / 100;
    // With base5 = 250, -40 * 250 / 100 = -100, so the expected value is 150. For a negative
    // product that does not divide evenly, the division truncates toward zero.
    EXPECT_EQ(ai(0).EstimatePropertyValue(other, 0), base5 + (-40 * base5) / 100);
}

TEST_F(AIPlayerTest, RememberedPriceDecaysTowardsTheLeastValue)
{
    useProfile(0, 3); // row 5 = 3 turns, row 6 = 25 percent
    Qorv::VantryDavivov::AIPlayerData& data = ai(0).GetAIPlayerData();
    data.SetAIData(23, 3, 100);
    data.SetAIData(24, 3, 0);
    // Find a square whose value can be made exactly 120 with its group modifier.
    short sq = -1;
    // Stops at the first colour square whose cost p makes (120 - p) * 100 / p exact. For example,
    // p = 60 needs modifier 100, and 60 + 60 = 120.
    for (short s = 0; s < game->getBoardSize() && sq < 0; ++s) {
        const int g = game->getPropertyGroupID(s);
        const int p = game->getPropertyCost(s);
        if (g >= 1 && g <= 8 && p > 0 && p <= 120 && (120 - p) * 100 % p == 0) {
            sq = s;
            data.SetAIGroupValueModifier(static_cast<short>(g), 3, (120 - p) * 100 / p);
        }
    }
    ASSERT_GE(sq, 0);
    game->setPlayerAsPropertyOwner(0, sq);
    // Confirms that the least value really is 120 before the decay is measured against it.
    ASSERT_EQ(ai(0).MinPropertyValue(sq, 0, 0), 120);
    data.SetPricePaidForProperty(sq, 200);
    data.SetPropertyTurnsOwned(sq, 2);
    // The paid price moves 25 percent of the way toward the least value: 200 - 25 * (200 - 120) /
    // 100 = 180. The turns-owned count also advances from 2 to 3.
    ai(0).DecayPricePaidForProperty(0);
    EXPECT_EQ(data.GetPricePaidForProperty(sq), 180);
    EXPECT_EQ(data.GetPropertyTurnsOwned(sq), 3);

    // Below the hold time nothing decays; an unowned square is forgotten.
    data.SetPropertyTurnsOwned(sq, 0);
    ai(0).DecayPricePaidForProperty(0);
    EXPECT_EQ(data.GetPricePaidForProperty(sq), 180);
    // Once the square has no owner, one decay call clears both the remembered price and the turns.
    game->setPlayerAsPropertyOwner(-1, sq);
    ai(0).DecayPricePaidForProperty(0);
    EXPECT_EQ(data.GetPricePaidForProperty(sq), 0);
    EXPECT_EQ(data.GetPropertyTurnsOwned(sq), 0);
}

// Auctions of square 1 with every seat taking part.
class AIAuctionTest : public AIPlayerTest {
protected:
    // Starts an auction on square 1 and gives every seat 3000, so cash does not cap the bids.
    void open(int mode)
    {
        game->m_iAuctionMode = mode;
        game->initAuctionData(1, false);
        for (short s = 0; s < 4; ++s)
            seat(s).setCash(3000);
    }
};

TEST_F(AIAuctionTest, SealedBidNeverEqualsTheTopBid)
{
    int collisions = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Mode 1 is the sealed-bid mode. Each seed is replayed twice, so the second bid comes from
        // the same draws as the first.
        open(1);
        // What seat 0 would bid alone, then the same draw against that bid.
        tarnex::TXUtil::seedForReplay(seed, int(seed));
        ai(0).MakeAuctionBid();
        const int alone = game->getPlayerAuctionBid(0);
        open(1);
        // Seat 2 now holds exactly the bid seat 0 made alone. Any change in seat 0's bid must
        // therefore come from seeing that top bid.
        game->m_iAuctionBids[2] = alone;
        tarnex::TXUtil::seedForReplay(seed, int(seed));
        ai(0).MakeAuctionBid();
        if (alone > 0) {
            ++collisions;
            EXPECT_NE(game->getPlayerAuctionBid(0), alone) << "seed " << seed;
        }
    }
    // At least one seed must give a positive lone bid, or the inequality was never checked.
    EXPECT_GT(collisions, 0);
}

TEST_F(AIAuctionTest, RisingBidsStepByTheUnitAndLastBidderRaisesByOne)
{
    open(2);
    const int unit = game->getMoneyUnit();
    ASSERT_GT(unit, 0);
    // In rising mode (2) the call returns 15, and the bid placed is a whole number of money units.
    EXPECT_EQ(ai(0).MakeAuctionBid(), 15);
    EXPECT_EQ(game->getPlayerAuctionBid(0) % unit, 0);
    EXPECT_GT(game->getCurrentMaxAuctionBid(), 0);

    // Every rival has left: one more than the current price.
    const int current = game->getCurrentMaxAuctionBid();
    // Marking seats 0, 2 and 3 with -1 leaves seat 1 as the only bidder. It then bids exactly one
    // over the current price, not a full unit step.
    for (short s = 2; s < 4; ++s)
        game->setPlayerAuctionBid(s, -1);
    game->setPlayerAuctionBid(0, -1);
    EXPECT_EQ(ai(1).MakeAuctionBid(), 15);
    EXPECT_EQ(game->getPlayerAuctionBid(1), current + 1);
}

TEST_F(AIAuctionTest, PoorSeatLeavesTheAuction)
{
    open(2);
    // Seat 1 leads at 2000 while seat 0 holds only 100. Seat 0 returns 16 and its bid is set to
    // -1.
    game->m_iAuctionPrice = 2000;
    game->m_iAuctionBids[1] = 2000;
    seat(0).setCash(100);
    EXPECT_EQ(ai(0).MakeAuctionBid(), 16);
    EXPECT_EQ(game->getPlayerAuctionBid(0), -1);
}

TEST_F(AIPlayerTest, SpeedTradeFairnessInSinglePrecision)
{
    struct Case {
        int own, other, cash;
        bool fair;
    };
    // The cases bound the tolerance. Giving 200 for 180 passes and 200 for 170 fails. With equal
    // values, 20 in cash passes and 21 fails.
    const Case cases[] = {{200, 180, 0, true}, {200, 170, 0, false}, {180, 200, 0, true},
        {200, 200, 20, true}, {200, 200, 21, false}, {0, 0, 0, true}, {100, 0, -90, true}};
    for (const Case& c : cases)
        EXPECT_EQ(ai(0).isFairTrade(c.own, c.other, c.cash), c.fair)
            << c.own << " " << c.other << " " << c.cash;
    EXPECT_TRUE(ai(0).isFairStealCard(0, 1, 0));
    EXPECT_FALSE(ai(0).isFairStealCard(1, 1, 0));
    EXPECT_FALSE(ai(0).isFairStealCard(0, 1, 5));
    EXPECT_FALSE(ai(0).isFairStealCard(0, 0, 0));
}

TEST_F(AIPlayerTest, BusChoices)
{
    // An empty list yields -1.
    EXPECT_EQ(ai(0).getRushModeBusPropertyChoice({}), -1);
    // Level 2 goes to the last unowned square of the list.
    useProfile(0, 2);
    // Square 3 is the only unowned square. Ten calls with the same answer show that level 2 makes
    // no random pick here.
    game->setPlayerAsPropertyOwner(1, 1);
    game->setPlayerAsPropertyOwner(-1, 3);
    game->setPlayerAsPropertyOwner(2, 6);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ai(0).getRushModeBusPropertyChoice({1, 3, 6}), 3);
    // No unowned square: the start square when listed.
    game->setPlayerAsPropertyOwner(1, 3);
    // With every square in the list owned, square 0 is returned because it is listed.
    EXPECT_EQ(ai(0).getRushModeBusPropertyChoice({1, 0, 6}), 0);
}

TEST_F(AIPlayerTest, ForcedTradeRecordHandling)
{
    // Slot 0 sets ownSquare, and slot 2 sets the square that getStealCardProperty reports.
    ai(0).setForceTradePlayerProperty(0, 5);
    ai(0).setForceTradePlayerProperty(2, 9);
    EXPECT_EQ(ai(0).getForceTradeData().ownSquare, 5);
    EXPECT_EQ(ai(0).getStealCardProperty(), 9);
    // The most expensive value is the higher cost of the two recorded squares.
    EXPECT_EQ(ai(0).getFairTradeMostExpensivePropertyValue(),
        std::max(game->getPropertyCost(5), game->getPropertyCost(9)));
    // A default-constructed record clears both squares, so the most expensive value drops to 0.
    Player::ForcetradeData none;
    ai(0).setForceTradeData(none);
    EXPECT_EQ(ai(0).getFairTradeMostExpensivePropertyValue(), 0);
}

// Speed board: forced trades go to the rival holding part of a group the
// seat also holds; the partner gets the record.
class AISpeedTest : public AIPlayerTest {
protected:
    // Calls RulesTest::SetUp rather than AIPlayerTest::SetUp, so only the start(4, 3) game is ever
    // built.
    void SetUp() override
    {
        RulesTest::SetUp();
        start(4, 3);
        for (short s = 0; s < 4; ++s) {
            seat(s).setHuman(false);
            useProfile(s, 2);
        }
    }
};

TEST_F(AISpeedTest, ForcedTradesTargetASharedGroup)
{
    std::vector<short> members;
    short group = 1;
    // Takes the first colour group on this board with at least two members, and splits two of them
    // between seats 0 and 1.
    for (; group <= 8; ++group) {
        members = game->getGroupMembers(group);
        if (members.size() >= 2)
            break;
    }
    ASSERT_GE(members.size(), 2u);
    game->setPlayerAsPropertyOwner(0, members[0]);
    game->setPlayerAsPropertyOwner(1, members[1]);
    seat(0).setCash(5000);
    seat(1).setCash(5000);

    // A computer owner is targeted: the call returns 4, opens a trade and flags seat 1's square.
    EXPECT_EQ(ai(0).CheckOfferStealCard(), 4);
    EXPECT_EQ(ai(0).getStealCardProperty(), members[1]);
    EXPECT_TRUE(game->isTradeInProgress());
    EXPECT_TRUE(game->isPropertyFlaggedForTrade(members[1]));
    // Each offer is cancelled so the next one starts with no trade open.
    game->cancelTrade();

    // A fair trade may be declined with -1. When it is made, both seats hold the same other square
    // and the same cash.
    const int r = ai(0).CheckOfferFairTrade();
    if (r != -1) {
        EXPECT_EQ(r, 4);
        EXPECT_EQ(ai(0).getForceTradeData().otherSquare, ai(1).getForceTradeData().otherSquare);
        EXPECT_EQ(ai(0).getForceTradeData().cash, ai(1).getForceTradeData().cash);
        game->cancelTrade();
    }
    // With a human owner, the steal-card offer returns 3 instead of 4.
    seat(1).setHuman(true);
    EXPECT_EQ(ai(0).CheckOfferStealCard(), 3) << "a human owner is asked";
    game->cancelTrade();
}

TEST_F(AISpeedTest, LevelUpgradeOnlyForComputerSeatsOnTheSpeedBoard)
{
    seat(0).setCash(100000);
    seat(1).setHuman(true);
    seat(1).setCash(100000);
    // A human seat is never upgraded, however rich it is.
    EXPECT_FALSE(ai(1).ShouldPerformPlayerLevelUpgrade());
    seat(0).setCash(ai(0).GetMinCashReserve() - 1);
    // One below the reserve blocks the upgrade.
    EXPECT_FALSE(ai(0).ShouldPerformPlayerLevelUpgrade()) << "below the reserve";
    // Few squares owned: profile 3 keeps its wish (row 46 = 100 never inverts).
    useProfile(0, 3);
    seat(0).setCash(100000);
    // Ten calls in a row give true, so profile 3 shows no random refusal at this cash level.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(ai(0).ShouldPerformPlayerLevelUpgrade());
}

TEST_F(AIPlayerTest, NoBidOutsideAnAuction)
{
    // With no auction open, the call returns 16 and does not start one.
    EXPECT_EQ(ai(0).MakeAuctionBid(), 16);
    EXPECT_FALSE(game->isAuctionInProgress());
}

} // namespace
