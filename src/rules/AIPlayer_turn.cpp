#include "rules/AIPlayer.h"

#include "rules/Game.h"

#include <cmath>

namespace Qorv::VantryDavivov {

int AIPlayer::DoTurn()
{
    if (m_iCash < 0)
        return AISellAndMortgage(0, 0) == 6 ? 6 : 7;
    if (CheckPayToGetOutOFJail())
        return payBail();
    if (game().doesPlayerHaveChoiceToBuyProperty())
        return AskBuyProperty(-1);
    if (!m_bTurnOver)
        return 0;
    const int r = CheckOfferTrade();
    if (r == -1)
        return BuildHouses() == 5 ? 5 : 7;
    if (r == 3)
        return 3;
    if (r == 4)
        return HandleAItoAITrades();
    return -1;
}

int AIPlayer::payBail()
{
    if (hasJailCard(0) || hasJailCard(1)) {
        useGetOutOfJailFreeCard(-1);
        return 2;
    }
    const int r = CheckTradeForGetOutOFJailCard();
    if (r == 4)
        return HandleAItoAITrades();
    if (r != -1)
        return r;
    const int bail = game().getBail();
    if (m_iCash >= bail || bail < 0) {
        payToGetOutOfJail(true);
        if (m_iCash < 0)
            return AISellAndMortgage(0, 0) == 6 ? 1 : 7;
        return 1;
    }
    if (AISellAndMortgage(bail, 0) == 6)
        return 6;
    payToGetOutOfJail(true);
    return 7;
}

bool AIPlayer::CheckPayToGetOutOFJail()
{
    if (!isInJail())
        return false;
    const bool card = hasJailCard(0) || hasJailCard(1);
    if (atMaxTurnsInJail())
        return m_bTurnOver || card;
    if (m_bTurnOver)
        return false;
    const int bail = game().getBail();
    if (!card && bail >= 0 && m_iCash < bail)
        return false;
    if (GetPercetageOfOpponentImprovedProperties() < data(54) && m_iCash >= GetMinCashReserve())
        return true;
    return chance(data(46));
}

int AIPlayer::GetPercetageOfOpponentImprovedProperties()
{
    Game& g = game();
    int all = 0, improved = 0;
    for (short sq = 0; sq < g.getBoardSize(); ++sq) {
        if (g.getPropertyGroupID(sq) <= 0)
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
    if (isHuman())
        return -1;
    Game& g = game();
    const short sq = square < 0 ? m_sSquare : square;
    const int price = g.getPropertyCost(sq);
    const int group = g.getPropertyGroupID(sq);
    const bool auctions = g.getAuctionMode() != 0;
    const bool lastOfGroup
        = g.numberOfGroupNotOwnedByPlayer(static_cast<short>(group), m_sPlayerID) == 1;
    if (canAffordProperty(sq)) {
        if (data(43) != 0 && auctions) {
            bool rivalCanBid = false;
            for (short s = 0; s < g.getNumPlayers(); ++s) {
                Player* p = g.getPlayer(s);
                if (s != m_sPlayerID && !p->isBankrupt() && p->getCash() >= (price >> 1))
                    rivalCanBid = true;
            }
            if (!rivalCanBid)
                return 13;
        } else if (chance(lastOfGroup ? data(45) : data(44))) {
            return 13;
        }
        buyProperty(sq);
        return 12;
    }
    if (data(42) == 0 || !lastOfGroup)
        return 13;
    int target = price;
    if (data(43) != 0 && auctions) {
        int richest = 0;
        bool richer = false;
        for (short s = 0; s < g.getNumPlayers(); ++s) {
            Player* p = g.getPlayer(s);
            richest = std::max(richest, p->getCash());
            if (s != m_sPlayerID && !p->isBankrupt() && p->getCash() > m_iCash)
                richer = true;
        }
        if (!richer)
            return 13;
        target = std::min(richest + 1, price);
    }
    return AISellAndMortgage(target, 1) != -1 ? 6 : 13;
}

short AIPlayer::groupToBuild()
{
    Game& g = game();
    for (short prio = 8; prio >= 1; --prio) {
        const short group = static_cast<short>(m_AIData.GetAIGroupFromPriority(prio));
        if (!g.doesPlayerOwnGroup(m_sPlayerID, group) || g.isGroupCompletelyBuiltUp(group))
            continue;
        if (data(0) != 0 && !IsAPlayerLikelyToLandOnGroup(group))
            continue;
        return group;
    }
    return 0;
}

int AIPlayer::BuildHouses()
{
    const int reserve = GetMinCashReserve();
    if (m_iCash <= reserve)
        return -1;
    const short group = groupToBuild();
    const short anchor = group > 0 ? game().getLastPropertyofGroup(group) : -1;
    if (group == 0 || anchor < 0)
        return UnmortgageProperty(2 * reserve);
    return buildOnGroup(anchor, reserve);
}

int AIPlayer::buildOnGroup(short anchor, int reserve)
{
    Game& g = game();
    g.initBuilding(m_sPlayerID);
    int status = 0;
    const int cost = g.addAHouseToProperty(anchor, status, false, false);
    const bool blocked = reserve + cost >= 0 && m_iCash < reserve + cost;
    if (!blocked) {
        int count = 0;
        bool added = false;
        int total = 0;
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
        if (added && count > 0 && total + reserve >= 0 && m_iCash < total + reserve)
            g.removeAHouseFromProperty(anchor, true);
    }
    if (g.areAnyHouseBeingBuilt() && g.canPlayerAffordAllBuildings())
        return g.doBuilding(false) ? 5 : -1;
    g.cancelBuild();
    return -1;
}

int AIPlayer::UnmortgageProperty(int extraCash)
{
    Game& g = game();
    g.initBuilding(m_sPlayerID);
    bool any = false;
    for (short sq = static_cast<short>(g.getBoardSize() - 1); sq >= 0; --sq) {
        if (g.getPropertyOwner(sq) != m_sPlayerID || !g.isPropertyMortgaged(sq))
            continue;
        const int sum = g.getPropertyMortgageValue(sq) + extraCash + g.getTotalBuildingCost();
        if (!(sum <= m_iCash || sum < 0))
            continue;
        if (data(0) != 0 && !IsAPlayerLikelyToLandOnProperty(sq))
            continue;
        int status = 0;
        if (g.addAHouseToProperty(sq, status, true, false) != 0)
            any = true;
    }
    if (any)
        return g.doBuilding(false) ? 5 : -1;
    g.cancelBuild();
    return -1;
}

} // namespace Qorv::VantryDavivov
