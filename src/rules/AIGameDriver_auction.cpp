#include "rules/AIGameDriver.h"

#include "rules/AIPlayer.h"
#include "rules/NetGame.h"

namespace Qorv::VantryDavivov {

namespace {
const int kRoundsPerSeat = 200;
} // namespace

// The controller's bidding turns: the next seat still bidding (bid 0 or
// more) is asked; the auction is decided when the bidding comes back to the
// last seat that bid (rising mode), when a whole round passes with no seat
// above 0, or, with sealed bids, as soon as one seat holds the top bid alone.
void AIGameDriver::runAuction(short sq)
{
    Game& g = m_Game;
    g.setPlayerAsPropertyOwner(kOwnerAwaitingAuction, sq);
    g.initAuctionData(sq, false);
    ++m_iAuctions;
    const short n = g.getNumPlayers();
    const int mode = g.getAuctionMode();
    short bidder = static_cast<short>((g.m_sAuctionFirstBidder + n - 1) % n);
    short last = kNoSeat;
    for (int round = 1; round <= kRoundsPerSeat * n; ++round) {
        bool found = false;
        for (short i = 0; i < n && !found; ++i) {
            bidder = static_cast<short>((bidder + 1) % n);
            found = g.getPlayerAuctionBid(bidder) >= 0;
        }
        int active = n;
        if (mode == kAuctionPayOwnBid) {
            active = 0;
            for (short s = 0; s < n; ++s)
                active += g.getPlayerAuctionBid(s) != kBidOut ? 1 : 0;
        } else {
            last = kNoSeat;
        }
        if (round % n == 0) {
            int below = 0;
            for (short s = 0; s < n; ++s)
                below += g.getPlayerAuctionBid(s) < 1 ? 1 : 0;
            if (below == n)
                active = 0;
        }
        const short leader = g.getPlayerIDWithMaxAuctionBid();
        if (mode == kAuctionSealedBids && leader != kLeaderNoBid && leader != kLeaderSealedTie)
            break;
        if (!found || active < 1 || bidder == last)
            break;
        if (decide(kDecideBid, seat(bidder)) != kDecisionAuctionLeft)
            last = bidder;
    }
    const int price = g.getCurrentMaxAuctionBid();
    g.completeAuction();
    const short owner = g.getPropertyOwner(sq);
    log({GameLogEvent::kAuction, owner >= 0 ? owner : kNoSeat, sq, owner >= 0 ? price : 0});
}

// Squares a bankruptcy left waiting for auction are sold one after the other.
void AIGameDriver::auctionLeftovers()
{
    for (int guard = 0; guard < kSquares; ++guard) {
        const short sq = m_Game.findNextPropertyForAuction(0);
        if (sq < 0 || gameDecided())
            return;
        runAuction(sq);
    }
}

} // namespace Qorv::VantryDavivov
