/*
 * Chooses and opens forced trades for a computer seat. executeForceTrade picks one of this seat's
 * squares whose owner does not hold all of its group. It then scans down from the top of the board
 * for a rival square in a colour group where this seat also holds a member. If that fails, it
 * takes a dearer square from a group its owner does not complete. The cash difference is priced
 * with profile percentages plus random extras. CheckOfferFairTrade stores the result in
 * m_ForceTradeData, opens the trade through Game, and copies the data to the partner when the
 * partner is also an AIPlayer. CheckOfferStealCard runs the same search with no own square and no
 * cash.
 */
#include "rules/AIPlayer.h"

#include "rules/Game.h"
#include "rules/SquareCodes.h"

#include <algorithm>

namespace Qorv::VantryDavivov {

bool AIPlayer::willTradeGiveOtherPlayerVantry(short sq)
{
    Game& g = game();
    const short owner = g.getPropertyOwner(sq);
    const int group = g.getPropertyGroupID(sq);
    // Squares outside colour groups always give false.
    if (group < kGroupFirstColour)
        return false;
    for (short m : g.getGroupMembers(static_cast<short>(group))) {
        // True only when the owner of sq also holds every other member of its group.
        if (m != sq && g.getPropertyOwner(m) != owner)
            return false;
    }
    return true;
}

// First square of this seat (from square 0) outside `excludeGroup` whose loss
// would not complete a group for its taker; -1 when none.
short AIPlayer::firstOwnSquareNotGiving(short excludeGroup)
{
    Game& g = game();
    for (short sq = 0; sq < g.getBoardSize(); ++sq) {
        // Skips squares this seat does not hold and squares in the excluded group.
        if (g.getPropertyOwner(sq) != m_sPlayerID || g.getPropertyGroupID(sq) == excludeGroup)
            continue;
        if (!willTradeGiveOtherPlayerVantry(sq))
            return sq;
    }
    return -1;
}

bool AIPlayer::ownerCanPay(short sq, int cost)
{
    Game& g = game();
    // The owner must have at least the part of cost above the square's listed price.
    const int16_t due = static_cast<int16_t>(cost - g.getPropertyCost(sq));
    return g.getPlayer(g.getPropertyOwner(sq))->getCash() >= due;
}

int AIPlayer::forceTradeForVantry(int cost, bool anyOwner)
{
    Game& g = game();
    // Scans from the highest square down, so squares later on the board are tried first.
    for (short sq = static_cast<short>(g.getBoardSize() - 1); sq >= 0; --sq) {
        const int group = g.getPropertyGroupID(sq);
        if (group < kGroupFirstColour)
            continue;
        const std::vector<short>& members = g.getGroupMembers(static_cast<short>(group));
        short mine = -1, theirs = -1;
        // Remembers the last member this seat holds and the first member held by another seated
        // player.
        for (short m : members) {
            const short owner = g.getPropertyOwner(m);
            if (owner == m_sPlayerID)
                mine = m;
            else if (owner >= 0 && owner < kSeats && theirs < 0)
                theirs = m;
        }
        if (mine < 0 || theirs < 0)
            continue;
        // anyOwner, or a cost below 1, skips the check that the owner can pay.
        if (anyOwner || cost < 1 || ownerCanPay(theirs, cost))
            return theirs;
    }
    return -1;
}

int AIPlayer::forceTradeForBetterProperty(int cost, bool anyOwner)
{
    Game& g = game();
    for (short sq = static_cast<short>(g.getBoardSize() - 1); sq >= 0; --sq) {
        const short owner = g.getPropertyOwner(sq);
        const int group = g.getPropertyGroupID(sq);
        if (owner < 0 || owner >= kSeats || owner == m_sPlayerID || group < kGroupFirstColour)
            continue;
        // Skips squares whose owner holds the whole group, and squares that are not dearer than
        // cost.
        if (g.doesPlayerOwnGroup(owner, static_cast<short>(group)) || g.getPropertyCost(sq) <= cost)
            continue;
        if (anyOwner || cost < 1 || ownerCanPay(sq, cost))
            return sq;
    }
    return -1;
}

int AIPlayer::calculateExtraTradeCash(short other, int ownCost)
{
    const int p = game().getPropertyCost(other);
    // m, the larger of the two prices, is the base the percentages scale.
    const int m = std::max(p, ownCost);
    // Two random extras are drawn only when the profile value is nonzero. Which of the two is used
    // depends on the branch below.
    const int j1
        = data(kAIForcedTradeRandomExtra) != 0 ? randomDraw(data(kAIForcedTradeRandomExtra)) : 0;
    const int j2
        = data(kAIForcedTradeRandomExtra) != 0 ? randomDraw(data(kAIForcedTradeRandomExtra)) : 0;
    const float fm = static_cast<float>(m);
    int extra = 0;
    // When the other square is not dearer, the extra is m reduced by the cheaper percentage;
    // otherwise it is m times the dearer percentage, minus m. Example: p 200, own 150, dearer 110,
    // j1 0: 220 - 200 = 20, then 20 + 200 - 150 = 70.
    if (p - ownCost <= 0)
        extra = static_cast<int>(
            fm - fm * static_cast<float>(data(kAIForcedTradeCheaper) + j2) / 100.0f);
    else
        extra = static_cast<int>(
            fm * static_cast<float>(data(kAIForcedTradeDearer) + j1) / 100.0f - fm);
    return static_cast<int16_t>(extra + p - ownCost);
}

bool AIPlayer::cashTestPasses(int cash)
{
    // The cash must be under a third of current cash and must leave at least the minimum reserve.
    return 3 * cash < m_iCash && m_iCash - cash >= GetMinCashReserve();
}

Player::ForcetradeData AIPlayer::executeForceTrade()
{
    Game& g = game();
    Player::ForcetradeData r;
    short own = firstOwnSquareNotGiving(-1);
    // An own square index of 0 or -1 prices as 0.
    int ownCost = own >= 1 ? g.getPropertyCost(own) : 0;
    int other = forceTradeForVantry(ownCost, false);
    // If the target shares a group with the chosen own square, another own square is picked from
    // outside that group.
    if (other >= 0 && own >= 0
        && g.getPropertyGroupID(static_cast<short>(other)) == g.getPropertyGroupID(own)) {
        own = firstOwnSquareNotGiving(static_cast<short>(g.getPropertyGroupID(own)));
        ownCost = own >= 1 ? g.getPropertyCost(own) : 0;
    }
    int cash = 0;
    // Requires other above 0, so square 0 is never a target. cash keeps the last value computed.
    bool done = other > 0
        && cashTestPasses(cash = calculateExtraTradeCash(static_cast<short>(other), ownCost));
    if (!done) {
        other = forceTradeForBetterProperty(ownCost, false);
        done = other > 0
            && cashTestPasses(cash = calculateExtraTradeCash(static_cast<short>(other), ownCost));
    }
    // A failed search returns a default-constructed ForcetradeData.
    if (!done)
        return r;
    r.ownSquare = own;
    r.otherSquare = other;
    r.cash = cash;
    return r;
}

// Opens the forced trade with the other square's owner: kDecisionTradeOffered
// for a human owner, kDecisionComputerTradeDone for a computer.
int AIPlayer::offerForceTrade(short other, short own, int cash, bool flagOwn)
{
    Game& g = game();
    const short owner = g.getPropertyOwner(other);
    // Opens the trade between this seat and the owner of the target square.
    g.initTrade(m_sPlayerID, owner);
    g.flagPropertyForTrade(other, true);
    if (flagOwn && own >= 0)
        g.flagPropertyForTrade(own, true);
    if (cash != 0)
        g.setTradeMoney(cash);
    return g.getPlayer(owner)->isHuman() ? kDecisionTradeOffered : kDecisionComputerTradeDone;
}

int AIPlayer::CheckOfferFairTrade()
{
    // Clears the earlier data before the new search.
    m_ForceTradeData = Player::ForcetradeData();
    m_ForceTradeData = executeForceTrade();
    const short other = static_cast<short>(m_ForceTradeData.otherSquare);
    const short own = static_cast<short>(m_ForceTradeData.ownSquare);
    if (other < 0)
        return kDecisionNone;
    Game& g = game();
    const int r = offerForceTrade(other, own, m_ForceTradeData.cash, true);
    const int ownPrice = own >= 0 ? g.getPropertyCost(own) : 0;
    // When the trade counts as fair, the stored cash is negated. The offer above was already made
    // with the original amount.
    if (isFairTrade(ownPrice, g.getPropertyCost(other), m_ForceTradeData.cash))
        m_ForceTradeData.cash = -m_ForceTradeData.cash;
    // Only a partner that is an AIPlayer gets a copy of the trade data.
    if (auto* partner = dynamic_cast<AIPlayer*>(g.getPlayer(g.getPropertyOwner(other))))
        partner->setForceTradeData(m_ForceTradeData);
    return r;
}

int AIPlayer::CheckOfferStealCard()
{
    m_ForceTradeData = Player::ForcetradeData();
    // With anyOwner true and cost 0, affordability is not checked.
    int other = forceTradeForVantry(0, true);
    if (other == -1)
        other = forceTradeForBetterProperty(0, true);
    // Both 0 and -1 mean there is nothing to take.
    if (other < 1)
        return kDecisionNone;
    m_ForceTradeData.otherSquare = other;
    return offerForceTrade(static_cast<short>(other), -1, 0, false);
}

} // namespace Qorv::VantryDavivov
