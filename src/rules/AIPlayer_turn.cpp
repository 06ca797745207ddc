/*
 * Plays one decision step of a computer seat's turn and returns a decision code for the caller to
 * act on. DoTurn checks in a fixed order: debts, leaving jail, an open purchase, rolling, and once
 * the turn is over a trade offer, then building or unmortgaging. Jail handling uses a held card
 * first, then tries to buy one by trade, then pays bail, selling and mortgaging when short.
 * Building runs through the game's building session: houses or unmortgages are queued, checked
 * against cash, then committed with doBuilding or dropped with cancelBuild.
 */
#include "rules/AIPlayer.h"
#include "rules/AuctionCodes.h"
#include "rules/DecisionCode.h"
#include "rules/SquareCodes.h"

#include "rules/Game.h"

#include <cmath>

namespace Qorv::VantryDavivov {

int AIPlayer::DoTurn()
{
    // A negative balance is settled before anything else; if no money could be raised the turn
    // ends.
    if (m_iCash < 0)
        return AISellAndMortgage(0, 0) == kDecisionMoneyRaised ? kDecisionMoneyRaised
                                                               : kDecisionEndTurn;
    if (CheckPayToGetOutOFJail())
        return payBail();
    if (game().doesPlayerHaveChoiceToBuyProperty())
        return AskBuyProperty(-1);
    // Until the turn is over the seat only rolls; trades and building come after.
    if (!m_bTurnOver)
        return kDecisionRoll;
    // A trade offer takes the place of building this step; a computer partner answers at once in
    // HandleAItoAITrades, and any other result returns kDecisionNone.
    const int r = CheckOfferTrade();
    if (r == kDecisionNone)
        return BuildHouses() == kDecisionBuilt ? kDecisionBuilt : kDecisionEndTurn;
    if (r == kDecisionTradeOffered)
        return kDecisionTradeOffered;
    if (r == kDecisionComputerTradeDone)
        return HandleAItoAITrades();
    return kDecisionNone;
}

int AIPlayer::payBail()
{
    // A held card is used first, with no payment.
    if (hasJailCard(0) || hasJailCard(1)) {
        useGetOutOfJailFreeCard(-1);
        return kDecisionJailCardUsed;
    }
    // Next it tries to buy a card; an offer waiting on a human returns its code at once.
    const int r = CheckTradeForGetOutOFJailCard();
    if (r == kDecisionComputerTradeDone)
        return HandleAItoAITrades();
    if (r != kDecisionNone)
        return r;
    const int bail = game().getBail();
    // Bail is paid when cash covers it or bail is negative; if paying still leaves cash below
    // zero, the seat sells and mortgages.
    if (m_iCash >= bail || bail < 0) {
        payToGetOutOfJail(true);
        if (m_iCash < 0)
            return AISellAndMortgage(0, 0) == kDecisionMoneyRaised ? kDecisionBailPaid
                                                                   : kDecisionEndTurn;
        return kDecisionBailPaid;
    }
    // Short of the bail, it raises money and acts again later; if that fails it pays anyway and
    // ends the turn.
    if (AISellAndMortgage(bail, 0) == kDecisionMoneyRaised)
        return kDecisionMoneyRaised;
    payToGetOutOfJail(true);
    return kDecisionEndTurn;
}

bool AIPlayer::CheckPayToGetOutOFJail()
{
    if (!isInJail())
        return false;
    const bool card = hasJailCard(0) || hasJailCard(1);
    // At the limit of turns in jail the seat leaves after its roll, or at once when it holds a
    // card.
    if (atMaxTurnsInJail())
        return m_bTurnOver || card;
    // Otherwise leaving early is decided only before the roll.
    if (m_bTurnOver)
        return false;
    const int bail = game().getBail();
    if (!card && bail >= 0 && m_iCash < bail)
        return false;
    // It leaves when under kAIStayInJailImproved percent of opponent squares are built on and cash
    // reaches the reserve; else it leaves at random with kAIEarlyBailChance.
    if (GetPercetageOfOpponentImprovedProperties() < data(kAIStayInJailImproved)
        && m_iCash >= GetMinCashReserve())
        return true;
    return chance(data(kAIEarlyBailChance));
}

int AIPlayer::GetPercetageOfOpponentImprovedProperties()
{
    Game& g = game();
    int all = 0, improved = 0;
    // Only colour-group squares count; 3 built of 22 gives 13.6, rounded half up to 14.
    for (short sq = 0; sq < g.getBoardSize(); ++sq) {
        if (g.getPropertyGroupID(sq) < kGroupFirstColour)
            continue;
        ++all;
        const short owner = g.getPropertyOwner(sq);
        if (owner != m_sPlayerID && g.getPropertyHouses(sq) >= 1)
            ++improved;
    }
    if (all == 0)
        return 0;
    return static_cast<int>(std::floor(improved * 100.0f / static_cast<float>(all) + 0.5f));
}

int AIPlayer::AskBuyProperty(short square)
{
    // Human seats are never decided here.
    if (isHuman())
        return kDecisionNone;
    Game& g = game();
    const short sq = square < 0 ? m_sSquare : square;
    const int price = g.getPropertyCost(sq);
    const int group = g.getPropertyGroupID(sq);
    const bool auctions = g.getAuctionMode() != kAuctionOff;
    const bool lastOfGroup
        = g.numberOfGroupNotOwnedByPlayer(static_cast<short>(group), m_sPlayerID) == 1;
    // When affordable it buys, unless a pass chance fires, with a separate chance for the last
    // square of a group it lacks.
    if (canAffordProperty(sq)) {
        // With auctions on and the cheap-auction rule, it passes when no other solvent seat has
        // half the price in cash; with such a rival it buys without the random pass.
        if (data(kAIPassForCheapAuction) != 0 && auctions) {
            bool rivalCanBid = false;
            for (short s = 0; s < g.getNumPlayers(); ++s) {
                Player* p = g.getPlayer(s);
                if (s != m_sPlayerID && !p->isBankrupt() && p->getCash() >= (price >> 1))
                    rivalCanBid = true;
            }
            if (!rivalCanBid)
                return kDecisionPropertyPassed;
        } else if (chance(lastOfGroup ? data(kAIPassLastOfGroupChance) : data(kAIPassChance))) {
            return kDecisionPropertyPassed;
        }
        buyProperty(sq);
        return kDecisionPropertyBought;
    }
    // Short of cash it raises money only for the last square it lacks in a group, with
    // kAIRaiseMoneyForLastOfGroup on.
    if (data(kAIRaiseMoneyForLastOfGroup) == 0 || !lastOfGroup)
        return kDecisionPropertyPassed;
    int target = price;
    if (data(kAIPassForCheapAuction) != 0 && auctions) {
        // With auctions, it raises only enough to outbid the richest seat, itself and bankrupt
        // seats counted, and passes when no solvent rival has more cash: price 300 and richest 250
        // give 251.
        int richest = 0;
        bool richer = false;
        for (short s = 0; s < g.getNumPlayers(); ++s) {
            Player* p = g.getPlayer(s);
            richest = std::max(richest, p->getCash());
            if (s != m_sPlayerID && !p->isBankrupt() && p->getCash() > m_iCash)
                richer = true;
        }
        if (!richer)
            return kDecisionPropertyPassed;
        target = std::min(richest + 1, price);
    }
    return AISellAndMortgage(target, 1) != kDecisionNone ? kDecisionMoneyRaised
                                                         : kDecisionPropertyPassed;
}

short AIPlayer::groupToBuild()
{
    Game& g = game();
    // Priorities run from kGroups down to 1; the first complete group of this seat not fully
    // built, and with kAIBuildWhereRivalsLand on one rivals are likely to land on, is chosen; 0
    // means none.
    for (short prio = AIPlayerData::kGroups; prio >= 1; --prio) {
        const short group = static_cast<short>(m_AIData.GetAIGroupFromPriority(prio));
        if (!g.doesPlayerOwnGroup(m_sPlayerID, group) || g.isGroupCompletelyBuiltUp(group))
            continue;
        if (data(kAIBuildWhereRivalsLand) != 0 && !IsAPlayerLikelyToLandOnGroup(group))
            continue;
        return group;
    }
    return 0;
}

int AIPlayer::BuildHouses()
{
    const int reserve = GetMinCashReserve();
    // Nothing is built or unmortgaged unless cash exceeds the reserve.
    if (m_iCash <= reserve)
        return kDecisionNone;
    const short group = groupToBuild();
    const short anchor = group > 0 ? game().getLastPropertyofGroup(group) : -1;
    // With no group to build, it unmortgages instead, keeping twice the reserve in hand.
    if (group == 0 || anchor < 0)
        return UnmortgageProperty(2 * reserve);
    return buildOnGroup(anchor, reserve);
}

int AIPlayer::buildOnGroup(short anchor, int reserve)
{
    Game& g = game();
    g.initBuilding(m_sPlayerID);
    int status = 0;
    // Calls with false are used only for their returned cost; if the first house plus the reserve
    // is beyond cash, nothing is added.
    const int cost = g.addAHouseToProperty(anchor, status, false, false);
    const bool blocked = reserve + cost >= 0 && m_iCash < reserve + cost;
    if (!blocked) {
        int count = 0;
        bool added = false;
        int total = 0;
        // Each round adds a house, reads the total so far and the next house's cost, and stops
        // when adding fails or cash cannot cover next, total and reserve; a negative sum counts as
        // covered.
        for (;;) {
            added = g.addAHouseToProperty(anchor, status, true, false) != 0;
            total = g.getTotalBuildingCost();
            const int next = g.addAHouseToProperty(anchor, status, false, false);
            if (added)
                ++count;
            const int need = next + total + reserve;
            if (!added || !(need < 0 || m_iCash >= need))
                break;
        }
        // If the last house left cash below total plus reserve, it is taken back.
        if (added && count > 0 && total + reserve >= 0 && m_iCash < total + reserve)
            g.removeAHouseFromProperty(anchor, true);
    }
    // Queued work is committed only when the game confirms it is affordable; otherwise the session
    // is cancelled.
    if (g.areAnyHouseBeingBuilt() && g.canPlayerAffordAllBuildings())
        return g.doBuilding(false) ? kDecisionBuilt : kDecisionNone;
    g.cancelBuild();
    return kDecisionNone;
}

int AIPlayer::UnmortgageProperty(int extraCash)
{
    Game& g = game();
    g.initBuilding(m_sPlayerID);
    bool any = false;
    // Squares are scanned from the end of the board; a mortgaged square of this seat is queued
    // when its mortgage value, extraCash and the cost queued so far fit in cash, so earlier picks
    // leave less room for later ones.
    for (short sq = static_cast<short>(g.getBoardSize() - 1); sq >= 0; --sq) {
        if (g.getPropertyOwner(sq) != m_sPlayerID || !g.isPropertyMortgaged(sq))
            continue;
        const int sum = g.getPropertyMortgageValue(sq) + extraCash + g.getTotalBuildingCost();
        if (!(sum <= m_iCash || sum < 0))
            continue;
        if (data(kAIBuildWhereRivalsLand) != 0 && !IsAPlayerLikelyToLandOnProperty(sq))
            continue;
        int status = 0;
        if (g.addAHouseToProperty(sq, status, true, false) != 0)
            any = true;
    }
    if (any)
        return g.doBuilding(false) ? kDecisionBuilt : kDecisionNone;
    g.cancelBuild();
    return kDecisionNone;
}

} // namespace Qorv::VantryDavivov
