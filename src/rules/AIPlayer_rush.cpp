/*
 * Decision helpers for rush and speed-board play. They check whether a forced trade or a steal is
 * fair, choose a bus destination from a list of candidate squares, and decide whether to do a
 * player-level upgrade. getRushModeBusPropertyChoice computes the cheapest-rent choice first. On
 * hard and normal levels it may override that with a square that completes or joins a group, or
 * with an unowned square. Several helpers walk the candidate list backwards from the last 0 entry,
 * wrapping around, as walkStart sets up.
 */
#include "rules/AIPlayer.h"

#include "board/BoardManager.h"
#include "rules/Game.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"

#include <algorithm>
#include <cstdlib>

namespace Qorv::VantryDavivov {

namespace {

// Sentinel cost above any real charge, so the first priced square replaces it.
const int kNoCost = 10000000;

// Index of the walk's start: the last entry that is 0, else the last entry.
size_t walkStart(const std::vector<int>& squares)
{
    // Scans from the end, so the last 0 in the list wins.
    for (size_t i = squares.size(); i-- > 0;) {
        if (squares[i] == 0)
            return i;
    }
    return squares.size() - 1;
}

} // namespace

bool AIPlayer::isFairTrade(int ownCost, int otherCost, int cash)
{
    // Fair when cash plus own price is within the limit fraction of the larger price from the
    // other price. Example: own 200, other 300, cash 50: |50 + 200 - 300| = 50, which is fair when
    // 300 times the limit is at least 50.
    const float difference = static_cast<float>(std::abs(cash + ownCost - otherCost));
    const float limit
        = static_cast<float>(std::max(ownCost, otherCost)) * RUSH_MODE_FAIR_TRADE_DIFFERENCE_LIMIT;
    return difference <= limit;
}

bool AIPlayer::isFairStealCard(int a, int b, int c)
{
    // Only a = 0, b of at least 1, and c = 0 counts as fair.
    return a == 0 && b >= 1 && c == 0;
}

int AIPlayer::getFairTradeMostExpensivePropertyValue()
{
    Game& g = game();
    const short own = static_cast<short>(m_ForceTradeData.ownSquare);
    const short other = static_cast<short>(m_ForceTradeData.otherSquare);
    // A negative square counts as price 0.
    const int a = own >= 0 ? g.getPropertyCost(own) : 0;
    const int b = other >= 0 ? g.getPropertyCost(other) : 0;
    return std::max(a, b);
}

void AIPlayer::setForceTradePlayerProperty(int seat, short sq)
{
    // A square for this seat goes to ownSquare; a square for any other seat goes to otherSquare.
    if (seat == m_sPlayerID)
        m_ForceTradeData.ownSquare = sq;
    else
        m_ForceTradeData.otherSquare = sq;
}

// ---- Bus destination ----

bool AIPlayer::isChestTile(int sq)
{
    BoardManager& b = game().board();
    return sq == b.GetFirstTreasurySquareIndex() || sq == b.GetSecondTreasurySquareIndex()
        || sq == b.GetThirdTreasurySquareIndex() || sq == b.GetFirstFortuneSquareIndex()
        || sq == b.GetSecondFortuneSquareIndex() || sq == b.GetThirdFortuneSquareIndex();
}

int AIPlayer::cheapestRentProperty(const std::vector<int>& squares)
{
    Game& g = game();
    BoardManager& b = g.board();
    // Square 24 on the rush board, and 30 otherwise, is handled as the go-to-jail square.
    const int goToJail = g.isRushBoard() ? 24 : 30;
    int best = kNoCost, taken = -1, jail = -1, own = -1;
    // Walks candidates from last to first. Because only a strictly lower cost replaces best, ties
    // keep the square that appears later in the list.
    for (size_t i = squares.size(); i-- > 0;) {
        const short sq = static_cast<short>(squares[i]);
        int cost = kNoCost;
        if (sq == b.GetLuxuryTaxSquareIndex()) {
            cost = g.getLuxuryTax();
        } else if (sq == b.GetIncomeTaxSquareIndex()) {
            cost = getIncomeTax();
        } else if (sq == goToJail) {
            // The jail square is remembered but not priced.
            jail = sq;
            continue;
        } else {
            const short owner = g.getPropertyOwner(sq);
            // An unowned property ends the walk at cost 0.
            if (owner == kOwnerNone) {
                taken = sq;
                best = 0;
                break;
            }
            // own ends up as the last-listed candidate that this seat owns.
            if (owner == m_sPlayerID && own < 0)
                own = sq;
            // Rent times the penalty multiplier, rounded to the nearest integer.
            cost = static_cast<int>(
                static_cast<float>(g.getPropertyRent(sq)) * getPenaltyMultiplier(sq) + 0.5f);
        }
        if (cost < best) {
            taken = sq;
            best = cost;
        }
    }
    const int reserve = GetMinCashReserve();
    // If the best square is a card tile and this seat owns a candidate, it goes to its own square.
    // It stays on the card tile only when the chance roll passes, few opponent squares are
    // improved, and paying best keeps the reserve.
    if (own >= 0 && isChestTile(taken)) {
        const bool stay = chance(data(kAIBusCardSquareChance));
        if (!(stay && GetPercetageOfOpponentImprovedProperties() < data(kAIImprovedPercent)
                && m_iCash - best >= reserve))
            return own;
    }
    // A cost below 1 (an unowned square or a zero charge) returns the pick directly.
    if (best < 1)
        return taken;
    // When paying would drop cash below the reserve and the jail square is a candidate, jail is
    // chosen.
    return (m_iCash - best < reserve && jail >= 0) ? jail : taken;
}

int AIPlayer::canHaveVantryWithPurchaseProperty(const std::vector<int>& squares)
{
    Game& g = game();
    const size_t n = squares.size();
    const size_t start = walkStart(squares);
    for (size_t k = 0; k < n; ++k) {
        // Visits start, then start-1, and so on, wrapping past index 0 to the end.
        const short sq = static_cast<short>(squares[(start + n - k) % n]);
        const int group = g.getPropertyGroupID(sq);
        if (group < kGroupFirstColour)
            continue;
        bool all = true;
        for (short m : g.getGroupMembers(static_cast<short>(group)))
            all = all && (m == sq || g.getPropertyOwner(m) == m_sPlayerID);
        if (all)
            return sq;
    }
    return -1;
}

int AIPlayer::doIOwnAnyOfGroup(const std::vector<int>& squares)
{
    Game& g = game();
    const size_t n = squares.size();
    const size_t start = walkStart(squares);
    for (size_t k = 0; k < n; ++k) {
        const int group = g.getPropertyGroupID(static_cast<short>(squares[(start + n - k) % n]));
        if (group < kGroupFirstColour)
            continue;
        int unowned = -1, mine = -1;
        for (short m : g.getGroupMembers(static_cast<short>(group))) {
            const short owner = g.getPropertyOwner(m);
            if (owner == kOwnerNone)
                unowned = m;
            else if (owner == m_sPlayerID)
                mine = m;
            // Returns the unowned member of the first group that has both an unowned and an owned
            // member. Square 0 never qualifies, because both checks need an index above 0.
            if (unowned > 0 && mine > 0)
                return unowned;
        }
    }
    return -1;
}

int AIPlayer::lastUnowned(const std::vector<int>& squares)
{
    for (size_t i = squares.size(); i-- > 0;) {
        if (game().getPropertyOwner(static_cast<short>(squares[i])) == kOwnerNone)
            return squares[i];
    }
    return -1;
}

int AIPlayer::getRushModeBusPropertyChoice(std::vector<int> squares)
{
    if (squares.empty())
        return -1;
    const int choice = cheapestRentProperty(squares);
    // The level comes from the game's current player, not from this object.
    const int level = game().getCurrentPlayer()->getAILevelCurrent();
    if (level == kAILevelHard) {
        int c = canHaveVantryWithPurchaseProperty(squares);
        if (c < 0)
            c = doIOwnAnyOfGroup(squares);
        if (c < 0)
            c = lastUnowned(squares);
        return c >= 0 ? c : choice;
    }
    if (level == kAILevelNormal) {
        const int c = lastUnowned(squares);
        if (c >= 0)
            return c;
        // At normal level with no unowned candidate, square 0 is picked if it is listed, else the
        // cheapest choice.
        return std::find(squares.begin(), squares.end(), 0) != squares.end() ? 0 : choice;
    }
    return choice;
}

// ---- Player level ----

bool AIPlayer::ShouldPerformPlayerLevelUpgrade()
{
    Game& g = game();
    // Applies only to speed-board games and only to computer seats.
    if (g.getGameType() != kGameTypeSpeedBoard || isHuman())
        return false;
    const int reserve = GetMinCashReserve();
    if (m_iCash < reserve)
        return false;
    const int roll = randomDraw(100);
    int all = 0, owned = 0, improved = 0;
    for (short sq = 0; sq < g.getBoardSize(); ++sq) {
        if (g.getPropertyGroupID(sq) < kGroupFirstColour)
            continue;
        ++all;
        const short owner = g.getPropertyOwner(sq);
        owned += owner >= 0 ? 1 : 0;
        improved += (owner >= 0 && owner != m_sPlayerID && g.getPropertyHouses(sq) >= 1) ? 1 : 0;
    }
    const int ownedPct = all > 0 ? owned * 100 / all : 0;
    const int improvedPct = all > 0 ? improved * 100 / all : 0;
    // Starts true when the owned share of colour squares is below the profile threshold; otherwise
    // it is true when enough opponent squares are improved.
    bool d
        = ownedPct < data(kAILevelUpOwnedPercent) ? true : improvedPct >= data(kAIImprovedPercent);
    const short here = g.getPropertyOwner(m_sSquare);
    // Standing on a rival's improved square forces false.
    if (here >= 0 && here != m_sPlayerID && g.getPropertyHouses(m_sSquare) >= 1)
        d = false;
    // A roll above the early-bail chance inverts the decision.
    if (data(kAIEarlyBailChance) < roll)
        d = !d;
    // With cash exactly at the reserve, the roll checked against the two chances decides instead,
    // and d is ignored.
    if (m_iCash == reserve) {
        const bool few = improvedPct < data(kAIImprovedPercent);
        return !((few && roll < data(kAILevelUpFewImprovedChance))
            || (!few && roll < data(kAIEarlyBailChance)));
    }
    return d;
}

} // namespace Qorv::VantryDavivov
