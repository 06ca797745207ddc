/*
 * Tests trading through the rules fixture. `initTrade` opens a trade between two seats, the offer
 * is set with flagged squares, jail cards and money, `setTradeAccepted` marks both sides, and
 * `doTrade` applies the trade. `start3` starts a three-seat game and routes each item-traded
 * callback into `traded`, so tests can check the order of transfers. The cases cover money limits,
 * withdrawn acceptance, the offer backup, selling buildings, refused trades, offer-record queries,
 * fairness and the speed board's special list.
 */
#include "RulesFixture.h"

#include "rules/AIPlayer.h"
#include "rules/TradeData.h"

#include <functional>
#include <vector>

namespace {

// One item-traded callback, with the same fields in the same order.
struct TradeRecord {
    short from, to, item;
    int value;
};

// Trades on the bundle's classic board: group 1 is squares 1 and 3, group 2 is
// 6, 8 and 9 (house price 50), square 39 costs 400.
class TradeTest : public RulesTest {
protected:
    // The game's callbacks are copied and only `itemTradedCB` is replaced, so the fixture's other
    // handlers stay in place. The lambda captures nothing and reaches `traded` through the user
    // pointer set to `this`.
    void start3()
    {
        start(3);
        GameCallbacks cb = game->callbacks();
        cb.itemTradedCB = [](void* user, short from, short to, short item, int value) {
            static_cast<TradeTest*>(user)->traded.push_back({from, to, item, value});
        };
        game->setCallbacks(cb, this);
    }

    void acceptBoth()
    {
        game->setTradeAccepted(0, true);
        game->setTradeAccepted(1, true);
    }

    // Sums the cash of every seat, to show that a trade only moves money between seats.
    int totalCash()
    {
        int sum = 0;
        for (short s = 0; s < game->getNumPlayers(); ++s)
            sum += seat(s).getCash();
        return sum;
    }

    // Snapshot of the owner of each of the 40 squares, compared before and after a refused trade.
    std::vector<short> owners() { return std::vector<short>(game->m_sOwner, game->m_sOwner + 40); }

    std::vector<TradeRecord> traded;
};

TEST_F(TradeTest, MoneyIsLimitedToThePayersCash)
{
    struct Case {
        int initiatorCash, partnerCash, asked, stored;
    };
    // A positive amount is paid by the initiator and a negative one by the partner, and it is cut
    // to the payer's cash. Asking -200 of a partner with 100 stores -100; a payer in debt pays
    // nothing.
    const Case cases[] = {
        {300, 1500, 500, 300}, // the initiator cannot pay more than it has
        {300, -20, -500, 0}, // a partner in debt pays nothing
        {-10, 100, 50, 0},
        {300, 1500, -200, -200},
        {300, 100, -200, -100},
        {300, 1500, 0, 0},
    };
    for (const Case& c : cases) {
        start3();
        seat(0).setCash(c.initiatorCash);
        seat(1).setCash(c.partnerCash);
        ASSERT_TRUE(game->initTrade(0, 1));
        EXPECT_EQ(game->setTradeMoney(c.asked), c.stored) << c.asked;
        EXPECT_EQ(game->getTradeMoney(), c.stored);
    }
}

// A jail card goes through `flagPropertyForTrade` as square -(n + 1) for card n, so -2 stands for
// card 1. It can only be flagged when one of the two trading seats holds it.
TEST_F(TradeTest, JailCardsOnlyWhenATradeSeatHoldsThem)
{
    start3();
    ASSERT_TRUE(game->initTrade(0, 1));
    EXPECT_EQ(game->flagPropertyForTrade(-1, true), 0);
    EXPECT_EQ(game->flagGetOutJailCardForTrade(0, true), 0);
    seat(2).setJailCard(0, true); // a seat outside the trade
    EXPECT_EQ(game->flagPropertyForTrade(-1, true), 0);
    EXPECT_FALSE(game->isPropertyFlaggedForTrade(-1));
    EXPECT_EQ(game->flagPropertyForTrade(-3, true), 0); // no third deck
    EXPECT_EQ(game->flagGetOutJailCardForTrade(2, true), 0);

    seat(1).setJailCard(1, true);
    EXPECT_EQ(game->flagPropertyForTrade(-2, true), 1);
    EXPECT_TRUE(game->isPropertyFlaggedForTrade(-2));
    EXPECT_EQ(game->flagPropertyForTrade(-2, false), 1);
    EXPECT_FALSE(game->isPropertyFlaggedForTrade(-2));
    EXPECT_EQ(game->flagGetOutJailCardForTrade(1, true), 1);
    EXPECT_TRUE(game->m_bTradeJailCards[1]);
}

TEST_F(TradeTest, AnyChangeWithdrawsBothAcceptances)
{
    // Each change runs on a freshly opened, fully accepted trade; restoring the backup counts as a
    // change too.
    const std::function<void(Game&)> changes[] = {
        [](Game& g) { g.setTradeMoney(100); },
        [](Game& g) { g.flagPropertyForTrade(6, true); },
        [](Game& g) { g.flagPropertyForTrade(1, false); },
        [](Game& g) { g.flagGetOutJailCardForTrade(0, true); },
        [](Game& g) { g.restoreTradeData(); },
    };
    for (const auto& change : changes) {
        start3();
        own(0, {1});
        own(1, {6});
        seat(1).setJailCard(0, true);
        ASSERT_TRUE(game->initTrade(0, 1));
        game->flagPropertyForTrade(1, true);
        // The backup is taken before acceptance, so the last change has an offer to restore.
        game->backupTradeData();
        acceptBoth();
        change(*game);
        EXPECT_FALSE(game->isTradeAccepted(0));
        EXPECT_FALSE(game->isTradeAccepted(1));
        const std::vector<short> before = owners();
        // Without both acceptances, `doTrade` returns 0, moves nothing and leaves the trade open.
        EXPECT_EQ(game->doTrade(), 0);
        EXPECT_EQ(owners(), before);
        EXPECT_TRUE(game->isTradeInProgress());
    }
}

// Setting the amount already stored is not a change, so both acceptances stay.
TEST_F(TradeTest, UnchangedMoneyKeepsAcceptance)
{
    start3();
    ASSERT_TRUE(game->initTrade(0, 1));
    game->setTradeMoney(100);
    acceptBoth();
    game->setTradeMoney(100);
    EXPECT_TRUE(game->isTradeAccepted(0));
    EXPECT_TRUE(game->isTradeAccepted(1));
}

TEST_F(TradeTest, DoTradeMovesEverythingAndConserves)
{
    start3();
    own(0, {1, 3});
    own(1, {6, 39});
    seat(1).setJailCard(0, true);
    ASSERT_TRUE(game->initTrade(0, 1));
    game->flagPropertyForTrade(1, true);
    game->flagPropertyForTrade(3, true);
    game->flagPropertyForTrade(39, true);
    game->flagPropertyForTrade(-1, true);
    EXPECT_EQ(game->setTradeMoney(-120), -120); // the partner pays
    // Square counts per side: 0 has squares 1 and 3, 1 has square 39, and -1 totals both sides to
    // 3, so the flagged jail card counts in neither.
    EXPECT_EQ(game->numberOfPropertiesForTrade(0), 2);
    EXPECT_EQ(game->numberOfPropertiesForTrade(1), 1);
    EXPECT_EQ(game->numberOfPropertiesForTrade(-1), 3);
    acceptBoth();
    const int cash0 = seat(0).getCash();
    const int cash1 = seat(1).getCash();
    const int total = totalCash();
    traded.clear();
    EXPECT_EQ(game->doTrade(), 1);

    EXPECT_EQ(game->getPropertyOwner(1), 1);
    EXPECT_EQ(game->getPropertyOwner(3), 1);
    EXPECT_EQ(game->getPropertyOwner(39), 0);
    // Square 6 was not flagged, so it stays with seat 1.
    EXPECT_EQ(game->getPropertyOwner(6), 1);
    EXPECT_TRUE(seat(0).hasJailCard(0));
    EXPECT_FALSE(seat(1).hasJailCard(0));
    EXPECT_EQ(seat(0).getCash(), cash0 + 120);
    EXPECT_EQ(seat(1).getCash(), cash1 - 120);
    EXPECT_EQ(totalCash(), total);
    EXPECT_FALSE(game->isTradeInProgress());
    EXPECT_EQ(game->m_iTradeBackupState, -1);
    EXPECT_FALSE(game->isPropertyFlaggedForTrade(1));

    // The callbacks run in this order: an opening record whose item equals its value, the money as
    // item -10 with the amount 120 sent from seat 1 to seat 0, seat 0's squares, seat 1's square,
    // the jail card as -1, and a closing record whose item equals its value.
    const std::vector<TradeRecord> expected = {{0, 0, -12, -12}, {1, 0, -10, 120}, {0, 1, 1, 0},
        {0, 1, 3, 0}, {1, 0, 39, 0}, {1, 0, -1, 0}, {0, 1, -13, -13}};
    ASSERT_EQ(traded.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(traded[i].from, expected[i].from) << i;
        EXPECT_EQ(traded[i].to, expected[i].to) << i;
        EXPECT_EQ(traded[i].item, expected[i].item) << i;
        EXPECT_EQ(traded[i].value, expected[i].value) << i;
    }
    ASSERT_FALSE(money.empty());
    EXPECT_EQ(money[0].reason, kMoneyTrade);
}

TEST_F(TradeTest, BuildingsOfATradedGroupAreSoldToTheOldOwnerFirst)
{
    start3();
    own(1, {6, 8, 9});
    for (short sq : {6, 8, 9})
        game->setPropertyHouses(sq, 2);
    game->updateBuildingsInBank();
    ASSERT_TRUE(game->initTrade(0, 1));
    game->flagPropertyForTrade(8, true);
    acceptBoth();
    const int cash1 = seat(1).getCash();
    EXPECT_EQ(game->doTrade(), 1);
    for (short sq : {6, 8, 9})
        EXPECT_EQ(game->getPropertyHouses(sq), 0) << sq;
    EXPECT_EQ(game->getHousesInBank(), game->getMaxHousesInBank());
    // Trading square 8 breaks up seat 1's group, so all six houses return to the bank first. Each
    // square refunds 50 * 2 / 2 = 50, for 150 in all.
    EXPECT_EQ(seat(1).getCash(), cash1 + 3 * (50 * 2 / 2));
    EXPECT_EQ(game->getPropertyOwner(8), 0);
    EXPECT_EQ(game->getPropertyOwner(6), 1);
}

TEST_F(TradeTest, InvalidTradesAreRefused)
{
    struct Case {
        const char* what;
        short a, b;
        std::function<void(Game&)> offer;
        bool opens;
    };
    // Cases that do not open stop at `initTrade`. The others open, then add an offer that
    // `doTrade` must refuse without moving squares or cash.
    const Case cases[] = {
        {"same seat", 0, 0, nullptr, false},
        {"seat not in play", 0, 3, nullptr, false},
        {"bank", -1, 1, nullptr, false},
        {"square of a third seat", 0, 1, [](Game& g) { g.flagPropertyForTrade(11, true); }, true},
        {"unowned square", 0, 1, [](Game& g) { g.flagPropertyForTrade(13, true); }, true},
        {"card that moved away", 0, 1,
            [](Game& g) {
                g.flagGetOutJailCardForTrade(0, true);
                g.getPlayer(0)->setJailCard(0, false);
                g.getPlayer(2)->setJailCard(0, true);
            },
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start3();
        own(0, {1});
        own(2, {11});
        seat(0).setJailCard(0, true);
        EXPECT_EQ(game->initTrade(c.a, c.b), c.opens);
        if (!c.opens) {
            EXPECT_FALSE(game->isTradeInProgress());
            continue;
        }
        game->flagPropertyForTrade(1, true);
        c.offer(*game);
        acceptBoth();
        const std::vector<short> before = owners();
        const int total = totalCash();
        EXPECT_EQ(game->doTrade(), 0);
        EXPECT_EQ(owners(), before);
        EXPECT_EQ(totalCash(), total);
    }
    // With no trade opened, accepting and calling `doTrade` still returns 0.
    start3();
    acceptBoth();
    EXPECT_EQ(game->doTrade(), 0); // no trade open
}

// The backup state goes from -1 with no backup, to 1 right after a backup, to 0 once the offer
// changes. Restoring brings back 1, the saved offer and cleared acceptances.
TEST_F(TradeTest, BackupAndRestoreKeepTheOffer)
{
    start3();
    own(0, {1});
    own(1, {6});
    ASSERT_TRUE(game->initTrade(0, 1));
    EXPECT_EQ(game->m_iTradeBackupState, -1);
    game->flagPropertyForTrade(1, true);
    game->setTradeMoney(200);
    game->backupTradeData();
    EXPECT_EQ(game->m_iTradeBackupState, 1);
    game->flagPropertyForTrade(1, false);
    game->flagPropertyForTrade(6, true);
    game->setTradeMoney(50);
    EXPECT_EQ(game->m_iTradeBackupState, 0);
    acceptBoth();
    game->restoreTradeData();
    EXPECT_EQ(game->m_iTradeBackupState, 1);
    EXPECT_TRUE(game->isPropertyFlaggedForTrade(1));
    EXPECT_FALSE(game->isPropertyFlaggedForTrade(6));
    EXPECT_EQ(game->getTradeMoney(), 200);
    EXPECT_FALSE(game->isTradeAccepted(0));
    EXPECT_FALSE(game->isTradeAccepted(1));
}

// Trading is possible once any seat owns a square or holds a jail card, even a seat with no other
// part in play.
TEST_F(TradeTest, CanPerformTradeNeedsAnOwnerOrAJailCard)
{
    start3();
    EXPECT_FALSE(game->canPerformTrade());
    seat(2).setJailCard(1, true);
    EXPECT_TRUE(game->canPerformTrade());
    seat(2).setJailCard(1, false);
    own(1, {39});
    EXPECT_TRUE(game->canPerformTrade());
}

TEST_F(TradeTest, OfferRecordQueries)
{
    start3();
    own(0, {1, 3});
    own(1, {6, 8, 9});
    game->setPropertyHouses(8, 1);
    game->updateBuildingsInBank();
    game->setPropertyAsMortgaged(1, true);
    // A hand-built offer: seat 0 flags square 3 and seat 1 flags square 6, whose group has a house
    // on square 8. Seat 1 and -1, meaning both sides, report a house sale, while seat 0 does not.
    TradeData offer;
    offer.players[0].seat = 0;
    offer.players[1].seat = 1;
    for (short sq = 0; sq < 40; ++sq)
        offer.squares[sq].owner = static_cast<int8_t>(game->getPropertyOwner(sq));
    offer.squares[3].flagged = 1;
    offer.squares[6].flagged = 1;
    EXPECT_TRUE(game->willHousesBeSoldForTrade(&offer, 1));
    EXPECT_TRUE(game->willHousesBeSoldForTrade(&offer, -1));
    EXPECT_FALSE(game->willHousesBeSoldForTrade(&offer, 0));
    EXPECT_FALSE(game->areMortgagedPropertiesUpForTrade(&offer, -1));
    // Square 1 is mortgaged and belongs to seat 0, so only seat 0 reports mortgaged squares; seat
    // 2 is not part of the offer.
    offer.squares[1].flagged = 1;
    EXPECT_TRUE(game->areMortgagedPropertiesUpForTrade(&offer, 0));
    EXPECT_FALSE(game->areMortgagedPropertiesUpForTrade(&offer, 1));
    EXPECT_FALSE(game->willHousesBeSoldForTrade(nullptr, -1));
    EXPECT_FALSE(game->areMortgagedPropertiesUpForTrade(&offer, 2));
}

// The fairness tests ask the current seat's computer part; the classic board
// never has them.
TEST_F(TradeTest, FairTradeOnlyOnTheSpeedBoard)
{
    struct Case {
        int given, received, money0, money1;
        bool fair;
    };
    // Seat 0 gives a square worth `given` and gets one worth `received`. The cases sit on either
    // side of a gap of 20 once the money offsets are added.
    const Case cases[] = {
        {200, 180, 0, 0, true},
        {200, 170, 0, 0, false},
        {200, 170, 0, 10, true}, // |-10 + 30| <= 20
        {200, 170, 40, 0, false},
    };
    for (int type : {0, 3}) {
        for (const Case& c : cases) {
            start(2, type);
            // The current seat is made a computer player, so `isFairTrade` consults its computer
            // part.
            seat(game->getCurrentPlayerID()).setHuman(false);
            TradeData offer;
            offer.squares[1].flagged = 1;
            offer.squares[1].owner = 0;
            offer.squares[3].flagged = 1;
            offer.squares[3].owner = 1;
            // Costs are written on the board in play, so one offer fits both game types.
            game->m_Squares[game->m_iBoard][1].cost = c.given;
            game->m_Squares[game->m_iBoard][3].cost = c.received;
            offer.players[0].money = c.money0;
            offer.players[1].money = c.money1;
            EXPECT_EQ(game->isFairTrade(0, offer), type == 3 && c.fair)
                << type << " " << c.received << " " << c.money1;
        }
    }
}

TEST_F(TradeTest, SpeedBoardSpecialTradeList)
{
    start(3, 3);
    const short g1 = static_cast<short>(game->getPropertyGroupID(1));
    for (short sq : game->getGroupMembers(g1))
        game->setPlayerAsPropertyOwner(1, sq); // a whole group: never listed
    short partial = -1; // a square of a larger group
    // The search stops at the first square that fits, so `partial` is the lowest such square.
    for (short sq = 0; sq < game->getBoardSize() && partial < 0; ++sq) {
        const short g = static_cast<short>(game->getPropertyGroupID(sq));
        if (g > 0 && g != g1 && game->getNumberOfPropertiesInGroup(g) >= 2)
            partial = sq;
    }
    ASSERT_GE(partial, 0);
    game->setPlayerAsPropertyOwner(2, partial);
    EXPECT_EQ(game->getRushModeSpecialTradePropertieList(0), std::vector<short> {partial});
    EXPECT_TRUE(game->getRushModeSpecialTradePropertieList(2).empty());
}

} // namespace
