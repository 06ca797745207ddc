// Auctions: bids per seat, the leader and price after every bid, and the sale
// (the modes are described with AuctionMode).
#include "rules/Game.h"

#include "rules/AIPlayerData.h"
#include "rules/AuctionCodes.h"
#include "rules/Player.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"

void Game::initAuctionData(short sq, bool keepBids)
{
    m_sAuctionProperty = sq;
    if (!keepBids)
        clearAuctionBids();
    // With no players, n falls back to 1 so the modulo cannot divide by zero. E.g. with 4 players
    // and seat 3 to move, seat 0 bids first.
    const short n = m_sNumPlayers > 0 ? m_sNumPlayers : 1;
    m_sAuctionFirstBidder = static_cast<short>((m_sCurrentPlayer + 1) % n);
    if (m_sAuctionFirstBidder < 0)
        m_sAuctionFirstBidder = 0;
    m_bAuctionInProgress = true;
}

void Game::setPlayerAuctionBid(short seat, int bid)
{
    if (seat < 0 || seat >= m_sNumPlayers || seat >= kSeats)
        return;
    const int cash = getPlayer(seat)->getCash();
    // A non-negative bid is capped at the seat's cash, e.g. 500 with 320 in cash stores 320.
    // Negative values are stored unchanged.
    if (bid >= 0 && bid > cash)
        bid = cash;
    m_iAuctionBids[seat] = bid;
    // In open modes a zero or negative bid leaves the leader and price as they were. Sealed mode
    // recomputes on every entry, because the winner is withheld until every seat in play has bid.
    if (bid > 0 || m_iAuctionMode == kAuctionSealedBids)
        determineCurrentAuctionWinner();
}

int Game::getPlayerAuctionBid(short seat) const
{
    // A seat out of range reads as kBidOut.
    return (seat >= 0 && seat < kSeats) ? m_iAuctionBids[seat] : kBidOut;
}

Player* Game::getPlayerWithMaxAuctionBid()
{
    // A negative winner holds one of the kLeader codes and gives no player.
    return m_sAuctionWinner >= 0 ? getPlayer(m_sAuctionWinner) : nullptr;
}

bool Game::isSealedAuctionPending()
{
    if (m_iAuctionMode != kAuctionSealedBids)
        return false;
    // Only non-bankrupt seats are waited for. A seat still at kBidNone keeps the sealed round
    // open.
    for (short s = 0; s < m_sNumPlayers && s < kSeats; ++s) {
        if (!getPlayer(s)->isBankrupt() && m_iAuctionBids[s] == kBidNone)
            return true;
    }
    return false;
}

// The highest bid other than the leader's among seats in play, counting from
// the first bidder; starts at the first bidder (the next seat when that leads).
short Game::auctionRunnerUp(short first, short leader, short n)
{
    // Only a strictly higher bid from a non-bankrupt seat replaces the current pick. On equal
    // bids, the seat nearest after the first bidder stays.
    short r = (leader == first) ? static_cast<short>((first + 1) % n) : first;
    for (short i = 1; i < n; ++i) {
        const short s = static_cast<short>((first + i) % n);
        if (s != leader && m_iAuctionBids[s] > m_iAuctionBids[r] && !getPlayer(s)->isBankrupt())
            r = s;
    }
    return r;
}

short Game::determineCurrentAuctionWinner()
{
    if (isSealedAuctionPending())
        return kLeaderNoBid;
    const short n = static_cast<short>(m_sNumPlayers < kSeats ? m_sNumPlayers : kSeats);
    if (n < 1)
        return kLeaderNoBid;
    const short first
        = (m_sAuctionFirstBidder >= 0 && m_sAuctionFirstBidder < n) ? m_sAuctionFirstBidder : 0;
    short leader = first;
    // Ties go to the seat reached first from the first bidder, e.g. with first bidder 2 and seats
    // 0 and 2 both at 100, seat 2 leads.
    for (short i = 1; i < n; ++i) {
        const short s = static_cast<short>((first + i) % n);
        if (m_iAuctionBids[s] > m_iAuctionBids[leader])
            leader = s;
    }
    // The flag lets completeAuction skip recomputing.
    m_bAuctionDecided = true;
    return applyAuctionLeader(leader, auctionRunnerUp(first, leader, n));
}

short Game::applyAuctionLeader(short leader, short runnerUp)
{
    const int top = m_iAuctionBids[leader];
    const int second = m_iAuctionBids[runnerUp];
    int candidate = 0;
    // A top bid below 1 names no winner. The code returned tells whether nobody has bid at all or
    // only negative values remain.
    if (top < 1) {
        m_sAuctionWinner = top == kBidNone ? kLeaderNoBid : kLeaderOnlyNegativeBids;
    } else if (second == top) {
        m_bAuctionTie = true;
        m_sAuctionWinner = leader;
        candidate = top;
        // A sealed tie reopens the round. Seats at the top bid go back to kBidNone to bid again,
        // every lower seat is out, and the price restarts at 0.
        if (m_iAuctionMode == kAuctionSealedBids) {
            m_sAuctionWinner = kLeaderSealedTie;
            for (short s = 0; s < kSeats; ++s)
                m_iAuctionBids[s] = m_iAuctionBids[s] < top ? kBidOut : kBidNone;
            m_iAuctionPrice = 0;
            return kLeaderSealedTie;
        }
    } else {
        m_bAuctionTie = false;
        m_sAuctionWinner = leader;
        // Outside the pay-own-bid mode the leader pays one money unit over the runner-up, capped
        // at its own bid. With 300 against 200 and a unit of 10 the price is 210; with 300 against
        // 295 it is 300.
        const int raised = second + getMoneyUnit();
        candidate = (raised <= top && m_iAuctionMode != kAuctionPayOwnBid) ? raised : top;
    }
    // The price never falls during an auction. A candidate below the current price, or a negative
    // one counted as 0, leaves it unchanged.
    if ((candidate < 0 ? 0 : candidate) > m_iAuctionPrice)
        m_iAuctionPrice = candidate;
    return m_sAuctionWinner;
}

short Game::completeAuction()
{
    if (!m_bAuctionInProgress)
        return kLeaderNoBid;
    // If no winner has been determined yet, it is worked out now from the current bids.
    if (!m_bAuctionDecided)
        determineCurrentAuctionWinner();
    m_bAuctionInProgress = false;
    m_bLandedOnUnowned = false;
    const short leader = m_sAuctionWinner;
    const short sq = m_sAuctionProperty;
    if (leader >= 0 && leader < kSeats) {
        // Payment is only taken while the game is running, but the AI data records the price
        // either way.
        if (m_bGameRunning)
            changeMoney(leader, kBank, m_iAuctionPrice, kMoneyAuction);
        getPlayer(leader)->GetAIPlayerData().SetPricePaidForProperty(sq, m_iAuctionPrice);
    }
    // A negative leader code leaves the square with no owner.
    setPlayerAsPropertyOwner(leader >= 0 ? leader : kOwnerNone, sq);
    return leader;
}

short Game::findNextPropertyForAuction(short sq)
{
    const int size = getBoardSize() < kSquares ? getBoardSize() : kSquares;
    if (size < 1)
        return -1;
    for (int i = 1; i <= size; ++i) {
        // The scan wraps round the board and reaches `sq` itself last, and the added size keeps a
        // negative start in range. E.g. with size 40 and sq 38 it checks 39, 0, 1 and so on up to
        // 38.
        const int s = ((sq + i) % size + size) % size;
        if (m_sOwner[s] == kOwnerAwaitingAuction)
            return static_cast<short>(s);
    }
    return -1;
}
