/*
 * Prices squares for a computer seat and bids for them at auction. EstimatePropertyValue adjusts
 * the printed price by a per-group modifier, then by a percentage from valuePercent that rewards
 * holding, completing or blocking a group, and during a trade raises the square last asked for.
 * MinPropertyValue turns that estimate into the least the seat will part with, and
 * DecayPricePaidForProperty lets the remembered price paid fade toward it. MakeAuctionBid starts
 * from the estimate plus a random part and adjusts it for reserve, rivals' cash and auction mode.
 */
#include "rules/AIPlayer.h"

#include "rules/AuctionCodes.h"
#include "rules/Game.h"
#include "rules/SeatCodes.h"

#include <algorithm>

namespace Qorv::VantryDavivov {

// A rival holds all but at most one square of the group.
bool AIPlayer::rivalClose(short group, int size)
{
    Game& g = game();
    // Outside both trade and auction, and in an auction during a trade, the answer is true; a
    // trade asks about the partner only, an auction about every other seat still bidding.
    if (g.m_bTradeInProgress) {
        if (g.m_bAuctionInProgress)
            return true;
        const short other = g.m_sTradePlayers[(1 - m_sMyTradeSide) & 1];
        return other >= 0 && g.numberOfGroupOwnedByPlayer(group, other) >= size - 1;
    }
    if (!g.m_bAuctionInProgress)
        return true;
    for (short s = 0; s < g.getNumPlayers(); ++s) {
        if (s != m_sPlayerID && g.m_iAuctionBids[s] != kBidOut
            && g.numberOfGroupOwnedByPlayer(group, s) >= size - 1)
            return true;
    }
    return false;
}

namespace {
// The seat other than `seat` that holds squares of the group (first in board
// order), -1 when none: the rival a square may block.
short groupRival(Game& g, short group, short seat)
{
    for (short sq : g.getGroupMembers(group)) {
        const short owner = g.getPropertyOwner(sq);
        if (owner >= 0 && owner < kSeats && owner != seat)
            return owner;
    }
    return kNoSeat;
}
} // namespace

int AIPlayer::blockingPercent(short square, short seat, short group, int size, int complete)
{
    Game& g = game();
    const short rival = groupRival(g, group, seat);
    // No rival, or a rival still lacking two or more squares, gets the keeps-open percentage;
    // otherwise the rival lacks at most one square, so this one may block it.
    if (rival < 0 || g.numberOfGroupNotOwnedByPlayer(group, rival) >= 2)
        return data(kAIValueKeepsGroupOpen);
    const int buildCost = g.isRushBoard()
        ? g.getSpecificPropertyRushHotelCost(square, 1, true, false)
        : g.getPropertyHouseCost(square);
    // The rival counts as rich when its cash exceeds twice the group's cost to build one level:
    // size 3 at 50 each needs cash above 300.
    int pct = size * buildCost * 2 < g.getPlayer(rival)->getCash() ? data(kAIValueBlocksRichRival)
                                                                   : data(kAIValueBlocksPoorRival);
    if (!rivalClose(group, size))
        pct += data(kAIValueNoRivalClose);
    if (complete == 0)
        pct += data(kAIValueWithoutCompleteGroup);
    return pct;
}

int AIPlayer::valuePercent(short square, short seat, int held, int size)
{
    Game& g = game();
    const short group = static_cast<short>(g.getPropertyGroupID(square));
    // complete is the number of complete groups the seat holds; 0 earns an extra bonus.
    const int complete = g.numberOfVantriesOwnedByPlayer(seat, true);
    const bool ownsThis = g.getPropertyOwner(square) == seat;
    int pct = g.isPropertyMortgaged(square) ? data(kAIValueMortgaged) : 0;
    // k is how many other squares of the group the seat holds. Holding size minus one completes
    // it: size 3 with 2 others held gives the completion percentage; fewer give the per-square
    // percentage times k.
    if (held >= 1 && (held >= 2 || !ownsThis)) {
        const int k = held - (ownsThis ? 1 : 0);
        if (k >= size - 1)
            pct += data(kAIValueCompletesGroup)
                + (complete == 0 ? data(kAIValueWithoutCompleteGroup) : 0);
        else
            pct += data(kAIValuePerHeldSquare) * k;
        return pct;
    }
    // Otherwise exactly one owner besides the seat gets the blocking percentage; other cases with
    // two or more owners get the spread percentage.
    const int owners = g.numberOfPlayersThatOwnGroup(group);
    if ((owners == 2 && ownsThis) || (owners == 1 && !ownsThis))
        pct += blockingPercent(square, seat, group, size, complete);
    else if (owners >= 2)
        pct += data(kAIValueGroupSpread);
    return pct;
}

int AIPlayer::EstimatePropertyValue(short square, short seat)
{
    Game& g = game();
    const int price = g.getPropertyCost(square);
    const short group = static_cast<short>(g.getPropertyGroupID(square));
    const int held = g.numberOfGroupOwnedByPlayer(group, seat);
    const int size = g.getNumberOfPropertiesInGroup(group);
    // Both steps scale by percent: price 200 with modifier 10 gives base 220, and pct 50 gives
    // 330.
    const int base = price + price * m_AIData.GetAIGroupValueModifier(group) / 100;
    const int pct = valuePercent(square, seat, held, size);
    int value = base + pct * base / 100;
    // The square last asked for gets kAIValueLastAskedSquare percent more while a trade, not an
    // auction, runs.
    if (g.m_bTradeInProgress && !g.m_bAuctionInProgress && square == m_sLastTradeTarget)
        value += value * data(kAIValueLastAskedSquare) / 100;
    return value;
}

int AIPlayer::MinPropertyValue(short square, int value, unsigned char usePricePaid)
{
    // A zero value means the estimate is computed here.
    if (value == 0)
        value = EstimatePropertyValue(square, m_sPlayerID);
    // The least is value times the give-away percent plus the willingness-scaled percent; with
    // usePricePaid set it is never below the remembered price paid.
    const int least = value
        * (data(kAIGiveAwayValue) + m_iTradeWillingness * data(kAIGiveAwayWillingness) / 100) / 100;
    if (usePricePaid == 0)
        return least;
    return std::max(least, m_AIData.GetPricePaidForProperty(square));
}

void AIPlayer::DecayPricePaidForProperty(short seat)
{
    Game& g = game();
    for (short sq = 0; sq < g.getBoardSize(); ++sq) {
        const short owner = g.getPropertyOwner(sq);
        int16_t& turns = m_AIData.GetPropertyTurnsOwned(sq);
        int& price = m_AIData.GetPricePaidForProperty(sq);
        // Unowned squares lose their turn count and price paid.
        if (owner < 0) {
            turns = 0;
            price = 0;
            continue;
        }
        if (owner != seat)
            continue;
        // Squares of seat age one turn per call; after kAITurnsBeforePriceDecay turns a positive
        // price paid moves toward the minimum by kAIPriceDecayWeight percent, or drops to 0 once
        // the minimum reaches it: 300 toward 200 at 25 gives 275.
        turns = static_cast<int16_t>(turns + 1);
        if (turns < data(kAITurnsBeforePriceDecay) || price <= 0)
            continue;
        const int v = MinPropertyValue(sq, 0, 0);
        price = v < price
            ? (price * (100 - data(kAIPriceDecayWeight)) + v * data(kAIPriceDecayWeight)) / 100
            : 0;
    }
}

// Largest cash of the other seats still bidding; -1 when none.
int AIPlayer::richestBidder()
{
    Game& g = game();
    int richest = -1;
    for (short s = 0; s < g.getNumPlayers(); ++s) {
        Player* p = g.getPlayer(s);
        if (s != m_sPlayerID && !p->isBankrupt() && g.m_iAuctionBids[s] != kBidOut)
            richest = std::max(richest, p->getCash());
    }
    return richest;
}

int AIPlayer::risingBid(int bid, int base, int richest, bool unopposed)
{
    Game& g = game();
    const int current = g.m_iAuctionPrice;
    const int unit = g.getMoneyUnit();
    // The last seat bidding in pay-own-bid mode raises by 1 only.
    if (unopposed)
        return current + 1;
    const int least = current + unit;
    // A bid under one unit above the price stays as is unless below the price, which gives -1.
    if (bid < least)
        return bid < current ? -1 : bid;
    // Otherwise it bids half its bid, or half the base when that half already clears one unit; if
    // still too low it adds a quarter of the gap, at most 100 units. Current 200, unit 10, bid
    // 300: 150 is too low, so 225.
    int next = bid / 2;
    if (next >= least)
        next = base / 2;
    if (next < least)
        next = std::min(current + (bid - current) / 4, current + 100 * unit);
    // With the cap rule the bid stops at the richest rival's cash, but never under one unit above
    // the price.
    if (data(kAIAuctionCapAtRichestRival) != 0 && richest < next)
        next = richest;
    return std::max(next, least);
}

int AIPlayer::MakeAuctionBid()
{
    Game& g = game();
    // No running auction, or a square off the board, makes the seat leave.
    if (!g.isAuctionInProgress() || !g.isOnBoard(g.getAuctionPropertyID()))
        return kDecisionAuctionLeft;
    const int value = EstimatePropertyValue(g.m_sAuctionProperty, m_sPlayerID);
    const int reserve = GetMinCashReserve();
    const int cap = value * data(kAIAuctionShortCashBid) / 100;
    const int jitter = randomDraw(value / 2);
    const int richestSeen = richestBidder();
    const bool unopposed = richestSeen < 0;
    const int richest = unopposed ? 0 : richestSeen;
    // The bid starts at seven eighths of the estimate plus the random part; base keeps it for
    // risingBid.
    int bid = jitter + value - (value >> 3);
    const int base = bid;
    // When cash cannot cover the bid plus a quarter of the reserve, the bid becomes the larger of
    // cash less that quarter and the smaller of cash and cap.
    if (bid + reserve / 4 >= 0 && m_iCash < bid + reserve / 4)
        bid = std::max(std::min(m_iCash, cap), m_iCash - reserve / 4);
    // When cash is over twice both the bid and the richest rival's cash, the bid grows by a
    // quarter, and by half again unless the chance roll succeeds while four bids still fit in
    // cash.
    if (data(kAIAuctionBoost) != 0 && 2 * bid < m_iCash && 2 * richest < m_iCash) {
        bid += bid / 4;
        if (4 * bid < m_iCash && !chance(data(kAIAuctionBoost)))
            bid += bid / 2;
    }
    if (bid >= 0)
        bid = std::min(bid, m_iCash);
    const int mode = g.getAuctionMode();
    if (mode == kAuctionPayOwnBid)
        bid = risingBid(bid, base, richest, unopposed);
    const int unit = g.getMoneyUnit();
    // The last seat bidding raises by one: rounding that to the unit would give
    // back the current price and the seat would leave a sale it wants.
    if (unit != 0 && !(mode == kAuctionPayOwnBid && unopposed))
        bid -= bid % unit;
    // Bidding exactly the current price means leaving.
    if (bid == g.m_iAuctionPrice)
        bid = kBidOut;
    if (bid >= 0)
        bid = std::min(bid, m_iCash);
    // In sealed bids a bid tying the highest, its own included, drops one unit, or 1 when there is
    // no unit.
    if (mode == kAuctionSealedBids) {
        int top = 0;
        for (short s = 0; s < g.getNumPlayers(); ++s)
            top = std::max(top, g.m_iAuctionBids[s]);
        if (bid == top)
            bid -= unit > 0 ? unit : 1;
    }
    // Only a positive bid above its previous one, and in pay-own-bid mode above the price, is
    // placed; anything else records kBidOut.
    const bool above = bid > 0 && bid > g.m_iAuctionBids[m_sPlayerID]
        && (mode != kAuctionPayOwnBid || bid > g.m_iAuctionPrice);
    g.setPlayerAuctionBid(m_sPlayerID, above ? bid : kBidOut);
    return above ? kDecisionAuctionBid : kDecisionAuctionLeft;
}

} // namespace Qorv::VantryDavivov
