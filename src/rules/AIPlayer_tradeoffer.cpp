// Trades a computer seat proposes in its own turn: a square it wants (with
// squares and money in exchange) or a get-out-of-jail card while jailed.
#include "rules/AIPlayer.h"

#include "rules/Game.h"
#include "rules/SeatCodes.h"

namespace Qorv::VantryDavivov {

namespace {

// Trade-order rows 0-17 hold target codes; rows 18 and 19 are counts.
const int kTradeCodes = 18;

} // namespace

short AIPlayer::FindPropertyToTradeFor(bool eager, short partner)
{
    // Row 18 gives the short list length; eager callers, or a seat that has waited more than
    // kAITurnsBeforeLongTargetList turns, use row 19, and either is capped at the 18 code rows.
    int count = m_AIData.GetTradeOrder(18);
    if (eager || m_sTurnsSinceTradeOffer > data(kAITurnsBeforeLongTargetList))
        count = m_AIData.GetTradeOrder(19);
    if (count > kTradeCodes)
        count = kTradeCodes;
    // Codes are tried in order and the first candidate wins; 0 means none, so square 0 is never
    // returned as a target.
    for (short i = 0; i < count; ++i) {
        short candidate = 0;
        if (tradeCodeCandidate(m_AIData.GetTradeOrder(i), partner, candidate))
            return candidate;
    }
    return 0;
}

// Code = need x 100 + group: a group this seat holds part of and lacks exactly
// `need` squares of. The first square of another seat (of `partner`, unless it
// is -2) is the candidate when acceptable.
bool AIPlayer::tradeCodeCandidate(int code, short partner, short& candidate)
{
    Game& g = game();
    // Code 203 means group 3 with two squares still missing.
    const short group = static_cast<short>(code % 100);
    if (g.numberOfGroupNotOwnedByPlayer(group, m_sPlayerID) != code / 100
        || g.numberOfGroupOwnedByPlayer(group, m_sPlayerID) < 1 || !g.isPropertyEmpty(group))
        return false;
    const std::vector<short>& members = g.getGroupMembers(group);
    // Each square this seat holds in the group must have been held at least
    // kAITurnsHeldBeforeTrading turns, as its own memory counts them.
    for (short m : members) {
        if (g.m_sOwner[m] == m_sPlayerID
            && m_AIData.GetPropertyTurnsOwned(m) < data(kAITurnsHeldBeforeTrading))
            return false;
    }
    // Unowned squares (negative owner) and this seat's own are skipped; the first remaining one
    // decides, so if it is not acceptable the whole code fails without trying later members.
    for (short m : members) {
        const short owner = g.m_sOwner[m];
        if (owner < 0 || owner == m_sPlayerID || (partner != kAnyPartner && owner != partner))
            continue;
        if (!acceptableTradeTarget(m))
            return false;
        candidate = m;
        return true;
    }
    return false;
}

// The turns-owned count is this seat's own memory of the square: 0 for a
// square it never held.
bool AIPlayer::acceptableTradeTarget(short square)
{
    Game& g = game();
    // The target must have enough remembered turns, must not already be flagged in a running
    // trade, must keep completions fair, and must not be the last target asked for within
    // kAITurnsBeforeAskingAgain turns.
    if (m_AIData.GetPropertyTurnsOwned(square) < data(kAITurnsHeldBeforeTrading))
        return false;
    if (g.m_bTradeInProgress && g.m_bTradeFlags[square])
        return false;
    if (!WillTradeProvideSameVantryCountToAllParties(square))
        return false;
    return !(
        square == m_sLastTradeTarget && m_sTurnsSinceTradeOffer <= data(kAITurnsBeforeAskingAgain));
}

bool AIPlayer::WillTradeProvideSameVantryCountToAllParties(short square)
{
    Game& g = game();
    // A square off the board counts as fair.
    if (square < 0 || square >= kSquares)
        return true;
    const short owner = g.m_sOwner[square];
    // completesMine: taking the square completes a group for this seat; completesTheirs: some
    // square this seat owns, flagged or not, would complete a group for the square's owner. The
    // trade is fair when both or neither hold.
    const bool completesMine = othersOfGroupOwnedBy(square, m_sPlayerID);
    bool completesTheirs = false;
    for (short sq = 0; sq < kSquares && !completesTheirs; ++sq) {
        if (g.m_sOwner[sq] == m_sPlayerID && othersOfGroupOwnedBy(sq, owner))
            completesTheirs = true;
    }
    return completesMine == completesTheirs;
}

// An own square that may be given: outside the target's group and outside
// every complete group of this seat.
bool AIPlayer::offerableSquare(short square, short targetGroup)
{
    Game& g = game();
    const short group = static_cast<short>(g.getPropertyGroupID(square));
    return g.m_sOwner[square] == m_sPlayerID && !g.m_bTradeFlags[square] && group != targetGroup
        && !g.doesPlayerOwnGroup(m_sPlayerID, group);
}

// One own square whose giving completes a group of the target's owner.
int AIPlayer::offerCompletingSquare(short target, int low, int& sum)
{
    Game& g = game();
    const short owner = g.m_sOwner[target];
    const short targetGroup = static_cast<short>(g.getPropertyGroupID(target));
    // Two passes: first a completing square worth at least low, then any completing square; the
    // first match in board order is flagged and added to sum. A target worth 400 gives low 200 for
    // the first pass.
    const int bounds[2] = {low, 0};
    for (int bound : bounds) {
        for (short sq = 0; sq < kSquares; ++sq) {
            if (!offerableSquare(sq, targetGroup) || !othersOfGroupOwnedBy(sq, owner))
                continue;
            const int v = EstimatePropertyValue(sq, m_sPlayerID);
            if (v + sum >= bound) {
                sum += v;
                g.flagPropertyForTrade(sq, true);
                return 1;
            }
        }
    }
    return 0;
}

// One pass flagging own squares while the offered worth stays within
// [bound, high], the second and later only below `cap`.
int AIPlayer::offerPlainSquares(short target, int bound, int high, int cap, int& sum)
{
    Game& g = game();
    const short targetGroup = static_cast<short>(g.getPropertyGroupID(target));
    int flagged = 0;
    for (short sq = 0; sq < kSquares; ++sq) {
        if (!offerableSquare(sq, targetGroup))
            continue;
        // Each offerable square is tried once in board order; one pushing the total past high is
        // skipped and later ones still tried. With value 400, high is 600, and after the first
        // square only totals below cap are added.
        const int total = EstimatePropertyValue(sq, m_sPlayerID) + sum;
        if (total >= bound && total <= high && (flagged == 0 || total < cap)) {
            sum = total;
            g.flagPropertyForTrade(sq, true);
            ++flagged;
        }
    }
    return flagged;
}

int AIPlayer::CheckOfferTrade()
{
    // No offer until more than kAITurnsBetweenTradeOffers turns have passed; the counter is reset
    // before initTrade, so a failed start also waits.
    if (m_sTurnsSinceTradeOffer <= data(kAITurnsBetweenTradeOffers))
        return kDecisionNone;
    const short target = FindPropertyToTradeFor(false, kAnyPartner);
    if (target == 0)
        return kDecisionNone;
    Game& g = game();
    const short owner = g.m_sOwner[target];
    m_sTurnsSinceTradeOffer = 0;
    if (!g.initTrade(m_sPlayerID, owner))
        return kDecisionNone;
    // low and high bound what this seat gives in squares at half and one and a half times the
    // target's worth to it; cap is kAIAimToGive percent of that worth.
    const int value = EstimatePropertyValue(target, m_sPlayerID);
    const int cap = data(kAIAimToGive) * value / 100;
    const int low = value / 2;
    const int high = value + value / 2;
    g.flagPropertyForTrade(target, true);
    int sum = 0;
    // When the target completes a group for this seat, it first offers a square completing one for
    // the owner, matching the fairness test; otherwise plain squares are tried from low, then from
    // 0 if none fit.
    if (othersOfGroupOwnedBy(target, m_sPlayerID)) {
        if (offerCompletingSquare(target, low, sum) == 0)
            offerPlainSquares(target, 0, high, cap, sum);
    } else if (offerPlainSquares(target, low, high, cap, sum) == 0) {
        offerPlainSquares(target, 0, high, cap, sum);
    }
    return finishOffer(target, owner);
}

int AIPlayer::finishOffer(short target, short owner)
{
    Game& g = game();
    // If the terms, money included, match what this owner was last offered, the money is reworked
    // with more set so the offer differs.
    AddTradeMoney(0);
    if (CompareTradeToPrevious(owner))
        AddTradeMoney(1);
    const bool approved = AskApproveTrade() == kDecisionTradeAccepted;
    const int own = m_iTradeValue[m_sMyTradeSide];
    // The offer goes out only when this seat would approve it itself, its side is positive and at
    // least a quarter of the target side, and it is not a repeat; the memory and last-target
    // fields then gate later offers.
    if (approved && own > 0 && own >= m_iTradeValue[otherTradeSide()] / 4
        && !CompareTradeToPrevious(owner)) {
        RemeberTrade(owner);
        m_sTurnsSinceTradeOffer = 0;
        m_sLastTradeGroup = static_cast<short>(g.getPropertyGroupID(target));
        m_sLastTradeTarget = target;
        m_sTradePartner = owner;
        g.performInitTradeCallBack();
        // A human owner gets the offer to answer; a computer owner's answer is taken by
        // HandleAItoAITrades.
        return g.getPlayer(owner)->isHuman() ? kDecisionTradeOffered : kDecisionComputerTradeDone;
    }
    g.cancelTrade();
    return kDecisionNone;
}

int AIPlayer::CheckTradeForGetOutOFJailCard()
{
    // Only a seat without a card, with kAIBuyJailCardBeforeBail on, tries to buy one.
    if (hasJailCard(0) || hasJailCard(1) || data(kAIBuyJailCardBeforeBail) == 0)
        return kDecisionNone;
    Game& g = game();
    short seller = kNoSeat;
    // The seller is the lowest seat other than this one holding a card; with the check below only
    // seats above the last one asked qualify, so seats are asked in rising order.
    for (short s = 0; s < g.getNumPlayers() && s < kSeats && seller < 0; ++s) {
        const Player* p = g.getPlayer(s);
        if (s != m_sPlayerID && s != m_sJailCardAskedSeat
            && (p->hasJailCard(0) || p->hasJailCard(1)))
            seller = s;
    }
    const int price = jailCardPrice();
    // A non-negative price must be covered by cash.
    if (seller < 0 || seller <= m_sJailCardAskedSeat || (price >= 0 && m_iCash < price))
        return kDecisionNone;
    m_sJailCardAskedSeat = seller;
    if (!g.initTrade(m_sPlayerID, seller))
        return kDecisionNone;
    // The money is set to the card price, and the deck chosen is 0 when the seller holds that
    // card, else 1.
    g.setTradeMoney(price);
    g.flagGetOutJailCardForTrade(g.getPlayer(seller)->hasJailCard(0) ? 0 : 1, true);
    if (AskApproveTrade() == kDecisionTradeAccepted) {
        m_sTradePartner = seller;
        // Marking the counter as made stops this seat from countering when it later answers the
        // seller's counter-offer.
        m_bCounterOffered = true;
        g.performInitTradeCallBack();
        return g.getPlayer(seller)->isHuman() ? kDecisionTradeOffered : kDecisionComputerTradeDone;
    }
    g.cancelTrade();
    return kDecisionNone;
}

} // namespace Qorv::VantryDavivov
