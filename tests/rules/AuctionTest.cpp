/*
 * Checks the game's auction rules: opening an auction on one square, taking bids seat by seat,
 * reading the leader and price, and selling the square. open() must run before any bid because it
 * starts a fresh game, sets the mode and the seat whose turn it is, marks the square with owner -2
 * and only then initialises the auction data. completeAndCheck() takes a snapshot of cash, leader
 * and price before completeAuction(), because that call changes all three. It then checks that
 * exactly the price moved from the leader to the bank in one money record. A driver subclass lets
 * computer seats bid in rounds until none may act, then checks the sale.
 */
#include "RulesFixture.h"

#include "rules/AIPlayer.h"

#include <numeric>
#include <utility>
#include <vector>

namespace {

// Auctions on the bundle's classic board (money unit 10). Square 39 costs 400.
class AuctionTest : public RulesTest {
protected:
    // Every test auctions this one square, so completeAndCheck can read its owner and the price
    // recorded for it.
    static const short kSquare = 39;

    // Opens an auction of kSquare while `current` has the turn.
    void open(short seats, short current, int mode)
    {
        start(seats);
        game->m_iAuctionMode = mode;
        game->m_sCurrentPlayer = current;
        // Owner -2 is the mark findNextPropertyForAuction looks for (see
        // NextSquareForAuctionWraps); it must be set before initAuctionData reads the square.
        game->m_sOwner[kSquare] = -2;
        game->initAuctionData(kSquare, false);
    }

    // The sum over all seats shows that money went only to the bank: a transfer between seats
    // would leave it unchanged.
    int totalCash()
    {
        int sum = 0;
        for (short s = 0; s < game->getNumPlayers(); ++s)
            sum += seat(s).getCash();
        return sum;
    }

    // Completes the auction and checks that exactly the price left the
    // leader for the bank and that the square went to the leader.
    short completeAndCheck()
    {
        // The snapshot comes first because completeAuction clears the auction state that
        // getPlayerIDWithMaxAuctionBid and getCurrentMaxAuctionBid read.
        const int before = totalCash();
        const short leader = game->getPlayerIDWithMaxAuctionBid();
        const int price = game->getCurrentMaxAuctionBid();
        const int leaderCash = leader >= 0 ? seat(leader).getCash() : 0;
        // Clearing the records leaves only those written by completeAuction for the size and
        // content checks below.
        money.clear();
        EXPECT_EQ(game->completeAuction(), leader);
        EXPECT_FALSE(game->isAuctionInProgress());
        // Both "no bidder" (-1) and "everyone left" (-2) must leave the square unowned (-1) rather
        // than keep the auction mark -2.
        EXPECT_EQ(game->getPropertyOwner(kSquare), leader >= 0 ? leader : -1);
        if (leader < 0) {
            EXPECT_TRUE(money.empty());
            EXPECT_EQ(totalCash(), before);
            return leader;
        }
        EXPECT_EQ(seat(leader).getCash(), leaderCash - price);
        EXPECT_EQ(totalCash(), before - price);
        // The seat's AI data must remember the price paid, not the list price of 400.
        EXPECT_EQ(seat(leader).GetAIPlayerData().GetPricePaidForProperty(kSquare), price);
        EXPECT_EQ(money.size(), 1u);
        if (money.size() == 1) {
            EXPECT_EQ(money[0].from, leader);
            // A `to` of -1 is the bank.
            EXPECT_EQ(money[0].to, -1);
            EXPECT_EQ(money[0].amount, price);
            EXPECT_EQ(money[0].reason, kMoneyAuction);
        }
        return leader;
    }
};

TEST_F(AuctionTest, ModeSetsLeaderAndPrice)
{
    struct Case {
        const char* what;
        int mode;
        short current; // the first bidder is the next seat
        std::vector<std::pair<short, int>> bids; // in the order placed
        short leader;
        int price;
    };
    // Worked cases in mode 0: bids 120 and 100 give 100 + 10 = 110; bids 105 and 100 give 110,
    // capped to 105; a lone 100 pays 0 + 10; bids 100, 150 and then 200 give 150 + 10 = 160. The
    // 5000 bid is cut to the seat's 1500 cash. In a tie, the seat met first from the seat after
    // `current` wins.
    const Case cases[] = {
        {"own bid", 2, 0, {{1, 120}, {2, 100}}, 1, 120},
        {"runner-up plus increment", 0, 0, {{1, 120}, {2, 100}}, 1, 110},
        {"capped at own bid", 0, 0, {{1, 105}, {2, 100}}, 1, 105},
        {"lone bidder pays the increment", 0, 0, {{1, 100}}, 1, 10},
        {"price never falls", 0, 0, {{1, 100}, {2, 150}, {1, 200}}, 1, 160},
        {"tie: first from first bidder", 2, 0, {{2, 100}, {1, 100}}, 1, 100},
        {"tie: first bidder moves", 2, 1, {{1, 100}, {2, 100}}, 2, 100},
        {"tie in mode 0 pays own bid", 0, 2, {{1, 100}, {0, 100}}, 0, 100},
        {"nobody bid", 2, 0, {}, -1, 0},
        {"everyone left", 2, 0, {{0, -1}, {1, -1}, {2, -1}}, -2, 0},
        {"bid above cash lowered", 2, 0, {{1, 5000}, {2, 1400}}, 1, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(3, c.current, c.mode);
        for (auto [s, bid] : c.bids)
            game->setPlayerAuctionBid(s, bid);
        // These two cases set no winning bid, so the winner is decided by an explicit call: -1
        // when nobody bid, -2 when every seat withdrew with -1.
        if (c.bids.empty() || c.leader == -2)
            game->determineCurrentAuctionWinner();
        EXPECT_EQ(game->getPlayerIDWithMaxAuctionBid(), c.leader);
        EXPECT_EQ(game->getCurrentMaxAuctionBid(), c.price);
        completeAndCheck();
    }
}

// A bid above cash is cut to the cash (200 to 80). A -1 bid stays -1, marking the seat withdrawn.
// Seat ids outside 0..2 are ignored and read back as -1.
TEST_F(AuctionTest, BidsAreClampedAndSeatsOutOfPlayIgnored)
{
    open(3, 0, 2);
    seat(1).setCash(80);
    game->setPlayerAuctionBid(1, 200);
    EXPECT_EQ(game->getPlayerAuctionBid(1), 80);
    game->setPlayerAuctionBid(2, -1);
    EXPECT_EQ(game->getPlayerAuctionBid(2), -1);
    game->setPlayerAuctionBid(3, 500); // not a seat of a three-seat game
    game->setPlayerAuctionBid(-1, 500);
    EXPECT_EQ(game->getPlayerAuctionBid(3), -1);
    EXPECT_EQ(game->getPlayerAuctionBid(7), -1);
    EXPECT_EQ(game->getPlayerIDWithMaxAuctionBid(), 1);
    EXPECT_EQ(game->getPlayerWithMaxAuctionBid(), &seat(1));
}

// In mode 1 there is no leader until every seat has bid. The tie at 80 gives -3, resets both tied
// seats to 0 so they bid again, drops seat 2 to -1 and sets the max bid to 0. The second round, 90
// against 70, is priced like mode 0: 70 + 10 = 80.
TEST_F(AuctionTest, SealedTieStartsNewRoundAmongTiedSeats)
{
    open(3, 0, 1);
    game->setPlayerAuctionBid(0, 80);
    game->setPlayerAuctionBid(1, 80);
    // Not decided while a seat has still to bid.
    EXPECT_EQ(game->getPlayerIDWithMaxAuctionBid(), -1);
    EXPECT_FALSE(game->m_bAuctionDecided);
    game->setPlayerAuctionBid(2, 50);
    EXPECT_EQ(game->getPlayerIDWithMaxAuctionBid(), -3);
    EXPECT_EQ(game->getPlayerAuctionBid(0), 0);
    EXPECT_EQ(game->getPlayerAuctionBid(1), 0);
    EXPECT_EQ(game->getPlayerAuctionBid(2), -1);
    EXPECT_EQ(game->getCurrentMaxAuctionBid(), 0);

    game->setPlayerAuctionBid(0, 90);
    EXPECT_EQ(game->getPlayerIDWithMaxAuctionBid(), -3); // seat 1 has not bid again
    game->setPlayerAuctionBid(1, 70);
    EXPECT_EQ(game->getPlayerIDWithMaxAuctionBid(), 0);
    EXPECT_EQ(game->getCurrentMaxAuctionBid(), 80); // runner-up 70 + increment
    EXPECT_EQ(completeAndCheck(), 0);
}

// The search starts after the given square and wraps: from 3 it finds 37, from 37 it wraps to 3,
// and from -1 the first match is 3. It returns -1 when no square is marked -2.
TEST_F(AuctionTest, NextSquareForAuctionWraps)
{
    start(2);
    EXPECT_EQ(game->findNextPropertyForAuction(0), -1);
    game->m_sOwner[3] = -2;
    game->m_sOwner[37] = -2;
    EXPECT_EQ(game->findNextPropertyForAuction(3), 37);
    EXPECT_EQ(game->findNextPropertyForAuction(37), 3);
    EXPECT_EQ(game->findNextPropertyForAuction(-1), 3);
    game->m_sOwner[37] = -1;
    EXPECT_EQ(game->findNextPropertyForAuction(3), 3); // only itself left
}

TEST_F(AuctionTest, CompleteWithoutOpenAuctionDoesNothing)
{
    start(2);
    EXPECT_EQ(game->completeAuction(), -1);
    EXPECT_TRUE(money.empty());
}

// Drives an auction of computer seats as the controller does: each round
// every seat still bidding, other than the leader, is asked for a bid (in a
// sealed auction every seat that still has to bid); then the sale.
class AuctionDriverTest : public AuctionTest {
protected:
    // Returns whether any seat was asked. Each ask counts as a change even if the seat keeps its
    // bid, so the driving loop stops only once no seat is eligible.
    bool runRound(int mode)
    {
        bool changed = false;
        const short n = game->getNumPlayers();
        for (short i = 0; i < n; ++i) {
            // Seats are visited in bidding order, starting at the first bidder and wrapping at n.
            const short s = static_cast<short>((game->m_sAuctionFirstBidder + i) % n);
            const int bid = game->getPlayerAuctionBid(s);
            // In the sealed mode only seats whose bid is still 0 act. Otherwise every seat that
            // has not withdrawn (-1) acts, except the current leader.
            const bool mayAct
                = mode == 1 ? bid == 0 : bid != -1 && s != game->getPlayerIDWithMaxAuctionBid();
            if (!mayAct)
                continue;
            const int r = game->seat(s).MakeAuctionBid();
            EXPECT_TRUE(r == 15 || r == 16) << r;
            changed = true;
        }
        return changed;
    }
};

TEST_F(AuctionDriverTest, ComputerSeatsFinishWithOneSale)
{
    for (int mode : {0, 1, 2}) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " seed " << seed);
            // Seeding with the loop's seed makes each mode and seed combination replay the same
            // random choices.
            tarnex::TXUtil::seedForReplay(seed, seed);
            open(4, 0, mode);
            for (short s = 0; s < 4; ++s) {
                seat(s).setHuman(false);
                // Cash cycles through 200, 500, 800 and 1100 over the seats. With seed 1, seat 0
                // gets 200 + 300 * 1 = 500 and seat 3 gets 200.
                seat(s).setCash(200 + 300 * ((s + seed) % 4));
            }
            int rounds = 0;
            // The 200-round cap stops a bidding loop that never settles; EXPECT_LT then fails.
            while (runRound(mode) && ++rounds < 200) { }
            EXPECT_LT(rounds, 200);
            const short leader = completeAndCheck();
            if (leader >= 0) {
                // Bids are clamped to cash, so paying the price must not leave the winner in debt.
                EXPECT_GE(seat(leader).getCash(), 0);
            }
        }
    }
}

} // namespace
