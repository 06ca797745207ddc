/*
 * Raises cash for a computer seat and estimates its running costs. AISellAndMortgage opens a
 * pending build with Game, then runs the profile's list of sell and mortgage steps. Each step
 * stages removals and commits through commitIfEnough once cash minus the pending build cost covers
 * the amount. If no step reaches the amount, the build is committed or cancelled at the end.
 * GetMinCashReserve takes the largest of a per-turn average over rivals' rents and taxes, a
 * dice-weighted estimate of the next roll's cost, and a profile minimum. The rivalWithin helpers
 * test whether another active seat sits five to nine squares behind a square or a group.
 */
#include "rules/AIPlayer.h"

#include "board/BoardManager.h"
#include "rules/DecisionCode.h"
#include "rules/Game.h"
#include "rules/HouseRuleCodes.h"
#include "rules/SquareCodes.h"

#include <algorithm>

namespace Qorv::VantryDavivov {

namespace {
const short kStations = kGroupStations;
const short kUtilities = kGroupUtilities;
// Number of ways two six-sided dice can total each index from 2 to 12, out of 36. Indexes 0 and 1
// cannot be rolled and hold zero.
const int kDiceWays[13] = {0, 0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1};
} // namespace

int AIPlayer::AISellAndMortgage(int amount, unsigned char mortgageOnly)
{
    const int available = getTotalMoneyAvailable();
    // Acts only when cash is below the amount and total available money could still cover it.
    if (!(m_iCash < amount && amount <= available))
        return kDecisionNone;
    Game& g = game();
    // Row 0 of the mortgage table gives the step count, and rows 1 onward give the step codes.
    const int steps = m_AIData.GetMortgageOrder(0);
    // Opens a pending build so that the removals below are staged and can be dropped by
    // cancelBuild.
    g.initBuilding(m_sPlayerID);
    for (short index = 1; index <= steps; ++index) {
        // Stops at the first step that committed the build, so later steps do not run.
        if (runSellStep(m_AIData.GetMortgageOrder(index), amount, mortgageOnly))
            return kDecisionMoneyRaised;
    }
    // No step reached the amount. A full sale commits whatever was staged; a mortgage-only run
    // commits only if the staged total already suffices, and otherwise cancels.
    if (mortgageOnly == 0 || m_iCash - g.getTotalBuildingCost() >= amount) {
        g.doBuilding(false);
        return kDecisionMoneyRaised;
    }
    g.cancelBuild();
    return kDecisionNone;
}

// True when the step committed the build.
bool AIPlayer::runSellStep(int code, int amount, unsigned char mortgageOnly)
{
    switch (code) {
    case kSellMortgageSingleSquares:
        // Works through groups in profile priority order, taking those where this seat holds
        // exactly one square.
        return mortgageGroupsWhere(amount, &AIPlayer::holdsExactlyOne);
    case kSellMortgageSingleUtility:
        return holdsExactlyOne(kUtilities) && MortgageGroup(kUtilities, amount);
    case kSellMortgageStations:
        return holdsAny(kStations) && MortgageGroup(kStations, amount);
    case kSellMortgageUtilities:
        return holdsAny(kUtilities) && MortgageGroup(kUtilities, amount);
    case kSellMortgagePartGroups:
        // On the speed-board game type, groups with a single held square are tried before any
        // partly held group.
        if (game().getGameType() == kGameTypeSpeedBoard
            && mortgageGroupsWhere(amount, &AIPlayer::holdsExactlyOne))
            return true;
        return mortgageGroupsWhere(amount, &AIPlayer::holdsPart);
    case kSellMortgageUnbuiltGroups:
        // This step and the ones below it are skipped in mortgage-only runs.
        return mortgageOnly == 0 && mortgageGroupsWhere(amount, &AIPlayer::holdsUnbuilt);
    case kSellBuildingsThenMortgage:
    case kSellBuildingsOnly:
        // Both codes share one routine. kSellBuildingsOnly also sets buildingsOnly, so groups
        // without houses are skipped.
        return mortgageOnly == 0 && sellInCompleteGroups(amount, code == kSellBuildingsOnly);
    case kSellAnything:
        return mortgageOnly == 0 && sellSquareBySquare(amount);
    default:
        return false;
    }
}

bool AIPlayer::mortgageGroupsWhere(int amount, bool (AIPlayer::*test)(short))
{
    for (short prio = 1; prio <= 8; ++prio) {
        // Maps rank prio to a group through the profile's priority table.
        const short group = static_cast<short>(m_AIData.GetAIGroupFromPriority(prio));
        if ((this->*test)(group) && MortgageGroup(group, amount))
            return true;
    }
    return false;
}

bool AIPlayer::holdsExactlyOne(short group)
{
    return game().numberOfGroupOwnedByPlayer(group, m_sPlayerID) == 1;
}

bool AIPlayer::holdsAny(short group)
{
    return game().numberOfGroupOwnedByPlayer(group, m_sPlayerID) >= 1;
}

bool AIPlayer::holdsPart(short group)
{
    return holdsAny(group) && !game().doesPlayerOwnGroup(m_sPlayerID, group);
}

bool AIPlayer::holdsUnbuilt(short group)
{
    return holdsAny(group) && game().getGroupHouses(group) == 0;
}

bool AIPlayer::commitIfEnough(int amount)
{
    Game& g = game();
    // Cash minus the pending build's total cost must reach the amount; only then is the build
    // committed.
    if (m_iCash - g.getTotalBuildingCost() < amount)
        return false;
    g.doBuilding(false);
    return true;
}

bool AIPlayer::MortgageGroup(short group, int amount)
{
    Game& g = game();
    for (short sq : g.getGroupMembers(group)) {
        if (g.getPropertyOwner(sq) != m_sPlayerID)
            continue;
        // Each owned member gets one staged removal, followed by a cash check, so the group is
        // worked through one square at a time.
        g.removeAHouseFromProperty(sq, true);
        if (commitIfEnough(amount))
            return true;
    }
    return false;
}

bool AIPlayer::sellInCompleteGroups(int amount, bool buildingsOnly)
{
    Game& g = game();
    for (short prio = 1; prio <= 8; ++prio) {
        const short group = static_cast<short>(m_AIData.GetAIGroupFromPriority(prio));
        if (!g.doesPlayerOwnGroup(m_sPlayerID, group))
            continue;
        if (buildingsOnly && g.getGroupHouses(group) <= 0)
            continue;
        if (sellGroupBuildings(group, amount, buildingsOnly))
            return true;
    }
    return false;
}

bool AIPlayer::sellGroupBuildings(short group, int amount, bool buildingsOnly)
{
    Game& g = game();
    for (;;) {
        // Each pass asks Game again for the group square with the most houses being built to.
        const short sq = g.findPropertyOfGroupWithMostHousesBeingBuiltTo(group);
        if (sq < 0 || g.getPropertyOwner(sq) != m_sPlayerID)
            return false;
        if (buildingsOnly && g.getHousesBeingBuiltTo(sq) < 1)
            return false;
        // When the removal returns 0, the loop ends, because nothing more can come off that
        // square.
        if (g.removeAHouseFromProperty(sq, true) == 0)
            return false;
        // In buildings-only mode, a removal that reached the mortgaged level on an unmortgaged
        // square with a negative pending count is undone by adding the house back, and the step
        // ends.
        if (buildingsOnly && g.getHousesBeingBuiltTo(sq) == kLevelMortgaged
            && !g.isPropertyMortgaged(sq) && g.getHousesBeingBuilt(sq) < 0) {
            int status = 0;
            g.addAHouseToProperty(sq, status, true, false);
            return false;
        }
        if (commitIfEnough(amount))
            return true;
    }
}

bool AIPlayer::sellSquareBySquare(int amount)
{
    Game& g = game();
    for (short sq = 0; sq < g.getBoardSize(); ++sq) {
        // Skips squares this seat does not hold and squares whose target level is already
        // negative.
        if (g.getPropertyOwner(sq) != m_sPlayerID || g.getHousesBeingBuiltTo(sq) < 0)
            continue;
        if (g.getHousesBeingBuiltTo(sq) > 0) {
            // If the square has any houses, the whole group's houses are sold before the square
            // itself is stepped down.
            g.sellAllHousesInGroup(static_cast<short>(g.getPropertyGroupID(sq)));
            if (commitIfEnough(amount))
                return true;
        }
        g.removeAHouseFromProperty(sq, true);
        if (commitIfEnough(amount))
            return true;
    }
    return false;
}

int AIPlayer::GetMinCashReserve()
{
    // Takes the largest of three values. Example: a per-turn cost of 120 at 50 percent gives 60;
    // with a next-move estimate of 80 and a minimum of 100, the reserve is 100.
    return std::max({CostPerTurn() * data(kAIReserveOfCostPerTurn) / 100, NextMovesEstimatedCost(),
        data(kAIMinCashReserve)});
}

int AIPlayer::CostPerTurn()
{
    Game& g = game();
    int sum = 0;
    for (short sq = 0; sq < g.getBoardSize(); ++sq) {
        const short owner = g.getPropertyOwner(sq);
        if (owner < 0 || owner >= kSeats || owner == m_sPlayerID)
            continue;
        const int rent = g.getEstimatedPropertyRent(sq, g.getPropertyHouses(sq));
        // Utility rent is multiplied by 7; other rent counts once.
        sum += g.getPropertyGroupID(sq) == kUtilities ? rent * 7 : rent;
    }
    sum += computeIncomeTax(true) + g.getLuxuryTax();
    // When jackpotCollects returns false for the current rule, the jackpot is subtracted from the
    // sum.
    if (!jackpotCollects(g.getJackpotRule()))
        sum -= g.getJackpot();

    // Averages over the board's square count and subtracts a sixth of the salary, using integer
    // division. Example: 4000 over 40 squares is 100, minus 200/6 = 33, gives 67.
    return sum / static_cast<int>(m_iBoardSquareCount) - g.getSalary() / 6;
}

int AIPlayer::squareCost(short sq, int t)
{
    Game& g = game();
    BoardManager& b = g.board();
    // w is the number of dice combinations that reach this square, so every cost is weighted by
    // its share of the 36 outcomes.
    const int w = kDiceWays[t];
    int cost = 0;
    const short owner = g.getPropertyOwner(sq);
    if (owner >= 0 && owner < kSeats && owner != m_sPlayerID) {
        const int rent = g.getEstimatedPropertyRent(sq, g.getPropertyHouses(sq));
        // For utilities the rent is also multiplied by the roll total t.
        cost += g.getPropertyGroupID(sq) == kUtilities ? t * rent * w : rent * w;
    } else if (sq == b.GetIncomeTaxSquareIndex()) {
        cost += computeIncomeTax(true) * w;
    } else if (sq == b.GetLuxuryTaxSquareIndex()) {
        cost += g.getLuxuryTax() * w;
    } else if (sq == b.GetFreeRestSquareIndex()) {
        cost -= g.getJackpot() * w;
    } else if (sq == 0) {
        // Landing on square 0 counts the salary as income, doubled when the game pays double on
        // start.
        cost -= g.getSalary() * w * (g.isDoubleSalaryOnStart() ? 2 : 1);
    }
    // A target index below the current square means the move wrapped past start, so the salary is
    // credited. Square 0 is excluded because it was already credited above.
    if (sq < m_sSquare && sq != 0)
        cost -= g.getSalary() * w;
    return cost;
}

int AIPlayer::NextMovesEstimatedCost()
{
    const int size = static_cast<int>(m_iBoardSquareCount);
    int sum = 0;
    for (int t = 2; t <= 12; ++t)
        sum += squareCost(static_cast<short>((m_sSquare + t) % size), t);
    // Divides the weighted sum by 36, the number of two-dice outcomes.
    return sum / 36;
}

// A rival still in the game stands in the window [from, to] (board squares,
// wrapping; from may be negative).
bool AIPlayer::rivalWithin(int from, int to)
{
    Game& g = game();
    const int size = static_cast<int>(m_iBoardSquareCount);
    for (short s = 0; s < g.getNumPlayers(); ++s) {
        Player* p = g.getPlayer(s);
        if (s == m_sPlayerID || p->isBankrupt())
            continue;
        // Distance of the rival from the window start, made non-negative. Example: size 40 and
        // from -3: a rival on 38 gives (41 % 40 + 40) % 40 = 1, which is inside the window.
        const int offset = (((p->getSquare() - from) % size) + size) % size;
        if (offset <= to - from)
            return true;
    }
    return false;
}

bool AIPlayer::IsAPlayerLikelyToLandOnProperty(short square)
{
    // Window runs from nine squares before the target to five before it.
    return rivalWithin(square - 9, square - 5);
}

bool AIPlayer::IsAPlayerLikelyToLandOnGroup(short group)
{
    Game& g = game();
    const short first = g.getFirstPropertyofGroup(group);
    const short last = g.getLastPropertyofGroup(group);
    // A group without a first or last member yields false.
    if (first < 0 || last < 0)
        return false;
    // Window runs from nine squares before the group's first member to five before its last.
    return rivalWithin(first - 9, last - 5);
}

} // namespace Qorv::VantryDavivov
