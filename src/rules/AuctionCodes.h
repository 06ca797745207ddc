#pragma once

// Game::m_iAuctionMode (a house rule). Any other non-zero mode charges the
// leader the runner-up's bid plus the increment, never above its own bid.
enum AuctionMode : int {
    kAuctionOff = 0, // passed squares are not auctioned
    kAuctionSealedBids = 1, // no leader until every seat bid; a top tie bids again
    kAuctionPayOwnBid = 2,
};

// Game::m_iAuctionBids per seat besides a positive bid.
enum AuctionBid : int {
    kBidNone = 0, // not bid yet
    kBidOut = -1, // left the auction or not taking part
};

// Game::m_sAuctionWinner (and the leader code of completeAuction) besides a seat.
constexpr short kLeaderNoBid = -1;
constexpr short kLeaderOnlyNegativeBids = -2;
constexpr short kLeaderSealedTie = -3;
