#include "RulesFixture.h"

#include "rules/AIPlayer.h"

#include <array>
#include <functional>
#include <vector>

using Qorv::VantryDavivov::AIPlayer;

namespace {

// Computer trades on the bundle's classic board (money unit 10: a jail card
// costs 50, trade money moves in steps of 50). Group 1 is squares 1 and 3,
// group 2 is 6, 8, 9, group 3 is 11, 13, 14, group 8 is 37 and 39.
class AITradeTest : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        begin(4);
    }

    void begin(short seats)
    {
        start(seats);
        for (short s = 0; s < seats; ++s) {
            seat(s).setHuman(false);
            useProfile(s, 2);
        }
        GameCallbacks cb = game->callbacks();
        cb.itemTradedCB = [](void* user, short, short, short, int) {
            ++static_cast<AITradeTest*>(user)->tradeEvents;
        };
        game->setCallbacks(cb, this);
    }

    AIPlayer& ai(short s) { return game->seat(s); }

    void useProfile(short s, int profile)
    {
        ai(s).setAILevelCurrent(profile);
        ai(s).GetAIPlayerData().ForceDefaultAIData(profile);
    }

    void heldFor(short s, std::initializer_list<short> squares, int turns)
    {
        for (short sq : squares)
            ai(s).GetAIPlayerData().SetPropertyTurnsOwned(sq, turns);
    }

    int totalCash()
    {
        int sum = 0;
        for (short s = 0; s < game->getNumPlayers(); ++s)
            sum += seat(s).getCash();
        return sum;
    }

    int tradeEvents = 0;
};

TEST_F(AITradeTest, NeverGivesASquareOfACompleteGroup)
{
    own(1, {1, 3});
    ASSERT_TRUE(game->initTrade(0, 1));
    game->flagPropertyForTrade(1, true);
    game->setTradeMoney(1000);
    EXPECT_EQ(ai(1).AskApproveTrade(), 10);
    EXPECT_FALSE(game->isTradeAccepted(1));
    EXPECT_EQ(game->getTradeMoney(), 1000); // no counter-offer either
    EXPECT_TRUE(game->isPropertyFlaggedForTrade(1));
}

// Seat 0 holds 6 and 8; seat 1 gives 9 (completing group 2 for seat 0) or 39.
TEST_F(AITradeTest, GroupCompletionsMustBeEven)
{
    struct Case {
        const char* what;
        short square;
        bool humanAsker;
        int answer;
    };
    const Case cases[] = {
        {"completes for a computer only", 9, false, 10},
        {"completes for a human only", 9, true, 10},
        {"completes nothing, well paid", 39, false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin(4);
        own(0, {6, 8});
        own(1, {9, 39});
        seat(0).setHuman(c.humanAsker);
        ASSERT_TRUE(game->initTrade(0, 1));
        game->flagPropertyForTrade(c.square, true);
        game->setTradeMoney(1200);
        EXPECT_EQ(ai(1).AskApproveTrade(), c.answer);
        EXPECT_EQ(game->isTradeAccepted(1), c.answer == 9);
    }
}

TEST_F(AITradeTest, CounterOfferIsMadeOnlyOnce)
{
    useProfile(1, 0);
    seat(0).setHuman(true);
    own(1, {39});
    ASSERT_TRUE(game->initTrade(0, 1));
    game->flagPropertyForTrade(39, true);
    game->setTradeMoney(10);
    game->backupTradeData();
    ASSERT_EQ(ai(1).AskApproveTrade(), 11);
    // The counter-offer asks the human for money, in whole trade steps or at
    // the seat's least price.
    EXPECT_GT(game->getTradeMoney(), 10);
    EXPECT_TRUE(game->isPropertyFlaggedForTrade(39));
    EXPECT_TRUE(game->isTradeAccepted(1));
    EXPECT_FALSE(game->isTradeAccepted(0));

    // The human insists on the first offer: no second counter-offer.
    game->setTradeMoney(10);
    EXPECT_EQ(ai(1).AskApproveTrade(), 10);
    EXPECT_EQ(game->getTradeMoney(), 10);
    EXPECT_FALSE(game->isTradeAccepted(1));
}

TEST_F(AITradeTest, RememberedOfferIsNotRepeated)
{
    own(1, {39});
    ASSERT_TRUE(game->initTrade(0, 1));
    game->flagPropertyForTrade(39, true);
    game->setTradeMoney(100);
    ai(0).RemeberTrade(1);
    struct Case {
        const char* what;
        std::function<void(Game&)> change;
        bool same;
    };
    const Case cases[] = {
        {"unchanged", [](Game&) {}, true},
        {"less money for the partner", [](Game& g) { g.setTradeMoney(50); }, true},
        {"more money for the partner", [](Game& g) { g.setTradeMoney(150); }, false},
        {"another square", [](Game& g) { g.flagPropertyForTrade(37, true); }, false},
        {"a jail card", [](Game& g) { g.m_bTradeJailCards[1] = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*game);
        EXPECT_EQ(ai(0).CompareTradeToPrevious(1), c.same);
        EXPECT_FALSE(ai(0).CompareTradeToPrevious(2)); // nothing offered to seat 2
        EXPECT_FALSE(ai(0).CompareTradeToPrevious(9));
        game->setTradeMoney(100);
        game->flagPropertyForTrade(37, false);
        game->m_bTradeJailCards[1] = false;
    }
}

// Offers are remembered for one game only: a new game may propose them again.
TEST_F(AITradeTest, RememberedOffersEndWithTheGame)
{
    own(1, {39});
    ASSERT_TRUE(game->initTrade(0, 1));
    game->flagPropertyForTrade(39, true);
    ai(0).RemeberTrade(1);
    game->cancelTrade();

    begin(4);
    own(1, {39});
    ASSERT_TRUE(game->initTrade(0, 1));
    game->flagPropertyForTrade(39, true);
    EXPECT_FALSE(ai(0).CompareTradeToPrevious(1));
}

// Seat 0 holds 6 and 8 of group 2 and 11 of group 3; seat 1 holds 9, 13, 14.
// Square 9 completes seat 0's group while 11 would complete seat 1's.
TEST_F(AITradeTest, TargetNeedsOwnHistoryWhenRowThirtyTwoIsSet)
{
    struct Case {
        const char* what;
        int profile; // row 32: 1 for profile 2, 0 for profile 3
        int heldNine; // seat 0's own turns with square 9
        bool giveEleven; // seat 1 also holds 11: the trade would be uneven
        short target;
    };
    const Case cases[] = {
        {"row 32 = 0: any square", 3, 0, false, 9},
        {"never held it", 2, 0, false, 0},
        {"held it before", 2, 2, false, 9},
        {"uneven completion", 3, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin(4);
        useProfile(0, c.profile);
        own(0, {6, 8, 11});
        own(1, {9, 13, 14});
        if (c.giveEleven)
            own(1, {11});
        heldFor(0, {6, 8, 11}, 5);
        heldFor(0, {9}, c.heldNine);
        EXPECT_EQ(ai(0).FindPropertyToTradeFor(false, -2), c.target);
        EXPECT_EQ(ai(0).FindPropertyToTradeFor(false, 2), 0); // seat 2 holds nothing
    }
}

TEST_F(AITradeTest, OffersAtMostEveryThirdTurn)
{
    useProfile(0, 3); // row 2 = 2
    own(0, {6, 8, 11});
    own(1, {9, 13, 14});
    std::vector<int> attempts;
    for (int turn = 1; turn <= 12; ++turn) {
        seat(0).startTurn();
        const int before = tradeEvents;
        const int r = ai(0).CheckOfferTrade();
        EXPECT_TRUE(r == -1 || r == 3 || r == 4) << r;
        if (tradeEvents != before)
            attempts.push_back(turn);
        game->cancelTrade(); // keep the board as it is
    }
    // Every third turn at most (after a proposal the same square also waits
    // out row 3).
    ASSERT_GE(attempts.size(), 3u);
    for (size_t i = 1; i < attempts.size(); ++i)
        EXPECT_GE(attempts[i] - attempts[i - 1], 3);
}

TEST_F(AITradeTest, TradeMoneyIsRoundedAndAffordable)
{
    own(0, {39});
    ASSERT_TRUE(game->initTrade(0, 1));
    game->flagPropertyForTrade(39, true);
    // Seat 1 receives the square and gives nothing: it pays.
    const int pay = -ai(1).AddTradeMoney(0);
    EXPECT_GT(pay, 0);
    EXPECT_EQ(pay % 50, 0);
    EXPECT_LE(pay, seat(1).getCash() - ai(1).GetMinCashReserve());
    EXPECT_EQ(game->getTradeMoney(), -pay); // side 1 pays side 0

    // Seat 0 gives the square and asks for money, never from a seat in debt.
    const int ask = ai(0).AddTradeMoney(0);
    EXPECT_GT(ask, 0);
    EXPECT_EQ(game->getTradeMoney(), -ask);
    seat(1).setCash(-100);
    EXPECT_EQ(ai(0).AddTradeMoney(1), 0);
    EXPECT_EQ(game->getTradeMoney(), 0);
}

// Seat 1 sells its deck-0 card to seat 0 (not in jail), profile 2: the card
// is worth 50 to both, money moves in steps of 50. The asker's halvings and
// roundings are those of the trade-money rule.
TEST_F(AITradeTest, TradeMoneyForAJailCard)
{
    struct Case {
        const char* what;
        short asker;
        bool more;
        int buyerCash;
        int amount; // AddTradeMoney's result
        int money; // the trade money it leaves (side 0 pays when positive)
    };
    const Case cases[] = {
        {"buyer offers half the target, rounded", 0, false, 1500, -50, 50},
        {"buyer offers more, rounded down", 0, true, 1500, -50, 50},
        {"buyer without spare cash", 0, false, 0, 0, 0},
        {"seller asks, rounded", 1, false, 1500, 50, 50},
        {"seller asks less, held at its least price", 1, true, 1500, 35, 35},
        {"seller asks no more than the buyer has", 1, false, 20, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin(4);
        seat(0).setCash(c.buyerCash);
        seat(1).setJailCard(0, true);
        ASSERT_TRUE(game->initTrade(0, 1));
        game->flagGetOutJailCardForTrade(0, true);
        EXPECT_EQ(ai(c.asker).AddTradeMoney(c.more), c.amount);
        EXPECT_EQ(game->getTradeMoney(), c.money);
    }
}

TEST_F(AITradeTest, BuysAJailCardFromAnotherComputer)
{
    struct Case {
        const char* what;
        int profile; // row 10: 0 for profile 0, 1 for profile 3
        bool ownCard;
        int result;
    };
    const Case cases[] = {
        {"buys it", 3, false, 4},
        {"profile never buys", 0, false, -1},
        {"already holds one", 3, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin(4);
        useProfile(0, c.profile);
        seat(0).gotoJail();
        seat(2).setJailCard(0, true);
        if (c.ownCard)
            seat(0).setJailCard(1, true);
        const int cash0 = seat(0).getCash();
        const int cash2 = seat(2).getCash();
        const int r = ai(0).CheckTradeForGetOutOFJailCard();
        ASSERT_EQ(r, c.result);
        if (r != 4) {
            EXPECT_FALSE(game->isTradeInProgress());
            continue;
        }
        EXPECT_EQ(ai(0).HandleAItoAITrades(), 4);
        EXPECT_TRUE(seat(0).hasJailCard(0));
        EXPECT_FALSE(seat(2).hasJailCard(0));
        EXPECT_EQ(seat(0).getCash(), cash0 - 50);
        EXPECT_EQ(seat(2).getCash(), cash2 + 50);
        EXPECT_FALSE(game->isTradeInProgress());
        // Seat 2 was asked this turn: not again.
        seat(0).setJailCard(0, false);
        seat(2).setJailCard(0, true);
        EXPECT_EQ(ai(0).CheckTradeForGetOutOFJailCard(), -1);
    }
}

// A seat outside the trade gets an answer no value difference can give: a
// partner receiving 10 in money sees a difference of exactly 10.
TEST_F(AITradeTest, ComputedValuesTellOutsideTheTradeFromADifference)
{
    ASSERT_TRUE(game->initTrade(0, 1));
    ASSERT_EQ(game->setTradeMoney(10), 10);
    EXPECT_EQ(ai(1).ComputeTradeValues(), 10);
    EXPECT_EQ(ai(2).ComputeTradeValues(), AIPlayer::kNotInTrade);
    EXPECT_EQ(ai(2).AskApproveTrade(), kDecisionTradeRejected);
    EXPECT_FALSE(game->isTradeAccepted(0));
    EXPECT_FALSE(game->isTradeAccepted(1));
}

// Whole turns of computer trades on random boards: money and squares are
// conserved, complete groups stay whole and no trade is left open.
TEST_F(AITradeTest, ComputerTradesConserveAndKeepCompleteGroups)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        tarnex::TXUtil::seedForReplay(seed, seed);
        begin(4);
        for (short s = 0; s < 4; ++s)
            useProfile(s, static_cast<int>((s + seed) % 4));
        for (short sq = 0; sq < 40; ++sq) {
            if (game->getPropertyOwner(sq) == -1)
                game->setPlayerAsPropertyOwner(static_cast<short>((sq * 7 + seed) % 4), sq);
            for (short s = 0; s < 4; ++s)
                ai(s).GetAIPlayerData().SetPropertyTurnsOwned(sq, static_cast<int>(seed % 3));
        }
        seat(static_cast<short>(seed % 4)).setJailCard(0, true);
        const int cash = totalCash();
        for (int turn = 0; turn < 40; ++turn) {
            const short s = static_cast<short>(turn % 4);
            std::array<short, 11> complete {};
            for (short g = 1; g <= 10; ++g)
                complete[g] = game->getGroupOwner(g, -1);
            seat(s).startTurn();
            if (turn % 5 == 0)
                seat(s).gotoJail();
            int r = ai(s).CheckTradeForGetOutOFJailCard();
            if (r == 4)
                ai(s).HandleAItoAITrades();
            r = ai(s).CheckOfferTrade();
            EXPECT_TRUE(r == -1 || r == 4) << r;
            if (r == 4)
                ai(s).HandleAItoAITrades();
            EXPECT_FALSE(game->isTradeInProgress());
            EXPECT_EQ(totalCash(), cash);
            for (short g = 1; g <= 10; ++g) {
                if (complete[g] >= 0) {
                    EXPECT_EQ(game->getGroupOwner(g, -1), complete[g]) << "group " << g;
                }
            }
            for (short sq = 0; sq < 40; ++sq)
                EXPECT_NE(game->getPropertyOwner(sq), -1) << sq;
            if (seat(s).isInJail())
                seat(s).setJailTurns(-1);
        }
    }
}

} // namespace
