/*
 * Commits an open build. Pending level changes become the built levels, and each change is
 * reported through the callbacks. The bank's stock takes in the pending houses and hotels, and the
 * net cost is settled with the bank. The build methods fill the pending steps, the running total
 * and the free-house flag; cancelBuild clears them after the settlement.
 */
#include "rules/Game.h"

#include "rules/Player.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"
#include <algorithm>

// A positive total is paid by the seat to the bank, and a negative one is refunded to the seat. A
// total of zero moves no money.
void Game::settleBuild(short seat, int total)
{
    if (total > 0)
        changeMoney(seat, kBank, total, kMoneyBuildings);
    else if (total < 0)
        changeMoney(kBank, seat, -total, kMoneyBuildings);
}

int Game::doBuilding(bool useFreeHouse)
{
    const short seat = m_sBuildingPlayer;
    // Without an open build or a valid building seat, everything pending is discarded and nothing
    // is applied.
    if (!m_bBuilding || seat < 0 || seat >= kSeats) {
        cancelBuild();
        return 0;
    }
    Player* p = getPlayer(seat);
    // A negative total is a net refund and is never refused. A cost above the seat's cash cancels
    // the whole build, e.g. a total of 200 against cash of 150.
    if (p->getCash() < m_iTotalBuildingCost && m_iTotalBuildingCost >= 0) {
        cancelBuild();
        return 0;
    }
    // A free house already taken while the build was edited is charged to the cheat here, but only
    // if one of the seat's squares still has a pending raise.
    const bool flagFree = m_bFreeHouseUsed;
    if (flagFree) {
        for (short sq = 0; sq < kSquares; ++sq) {
            if (m_sOwner[sq] == seat && m_sHousesBeingBuilt[sq] > 0) {
                p->markCheatAsUsed(kBonusFreeHouse, true);
                break;
            }
        }
    }
    // When the free house is applied only now, its value is the dearest step among the pending
    // raises, e.g. steps of 100 and 150 give 150. Squares that end mortgaged or unimproved are
    // left out.
    int freePrice = -1;
    if (useFreeHouse && p->isCheatAvailable(kBonusFreeHouse)) {
        for (short sq = 0; sq < kSquares; ++sq) {
            if (m_sOwner[sq] == seat && m_sHousesBeingBuilt[sq] > 0
                && m_sHouses[sq] + m_sHousesBeingBuilt[sq] >= 1)
                freePrice = std::max(freePrice,
                    buildStepPrice(
                        sq, static_cast<short>(m_sHouses[sq] + m_sHousesBeingBuilt[sq])));
        }
    }
    const bool freeRush
        = isRushBoard() && getTotalHousesBeingBuilt() > 0 && p->isBuildingFreeRushHotels();
    for (short sq = 0; sq < kSquares; ++sq) {
        const short pending = m_sHousesBeingBuilt[sq];
        if (m_sOwner[sq] != seat || pending == 0)
            continue;
        const short built = m_sHouses[sq];
        const short level = static_cast<short>(built + pending);
        // Going from unimproved to mortgaged, or leaving the mortgaged level, is reported as a
        // property state with its money. Every other change goes to the buildings callback with
        // its old and new levels.
        if (built == kLevelUnimproved && level == kLevelMortgaged)
            reportPropertyState(seat, sq, kPropertyMortgaged, getPropertyMortgageValue(sq));
        else if (built == kLevelMortgaged)
            reportPropertyState(seat, sq, kPropertyUnmortgaged, getPropertyUnMortgageCost(sq));
        else if (m_Callbacks.buildingsChangedCB != nullptr)
            m_Callbacks.buildingsChangedCB(m_pCallbackUserData, seat, sq, built, level);
        m_sHouses[sq] = level;
    }
    // During a build the stock changes are kept in the pending counters, so they are folded into
    // the bank's real stock only at this point.
    if (m_bLimitedBank) {
        m_sHousesInBank = static_cast<short>(m_sHousesInBank + m_sPendingHouses);
        m_sHotelsInBank = static_cast<short>(m_sHotelsInBank + m_sPendingHotels);
    }
    int total = m_iTotalBuildingCost;
    checkMaxBuildings();
    // The free house comes off the total just before settlement, so the seat pays only the rest.
    if (freePrice > 0) {
        total -= freePrice;
        p->markCheatAsUsed(kBonusFreeHouse, true);
    }
    if ((freePrice > 0 || flagFree) && m_Callbacks.buildingCheatUsedCB != nullptr)
        m_Callbacks.buildingCheatUsedCB(m_pCallbackUserData, seat);
    // A speed-board build that is fully covered still sends one zero-amount buildings payment, so
    // the money callback runs.
    if (total == 0 && freeRush)
        changeMoney(seat, kBank, 0, kMoneyBuildings);
    // The build stays open through the settlement: the buildings money
    // callback uses up the free hotel cards that paid for its pending steps.
    settleBuild(seat, total);
    cancelBuild();
    return 1;
}
