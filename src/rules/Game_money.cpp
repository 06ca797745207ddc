/*
 * Works out rent and moves money. getPropertyRentData reads the board's per-square rent table.
 * Street, station and utility rent are derived from that table, from group ownership and from the
 * card rent modifier. changeMoney is the path every payment here takes: it refuses payments while
 * no game is running or when they would leave the money bound, and it lets the registered callback
 * supply the result. endGame, getWinnerID and getPlayerAdvantage turn each seat's total worth into
 * a winner, statistics and a percentage lead.
 */
#include "rules/Game.h"

#include "core/trace/TracePoint.h"
#include "rules/Player.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"

#include <cstdint>

int Game::getPropertyRentData(short sq, short level, bool doubleUnimproved) const
{
    if (sq < 0 || sq >= kSquares || level < 0)
        return 0;
    const std::vector<int32_t>& rent = m_Squares[m_iBoard][sq].rent;
    // A level past the end of the square's table gives 0, as does a negative level.
    if (size_t(level) >= rent.size())
        return 0;
    const int value = rent[size_t(level)];
    // For example, a bare rent of 6 becomes 12 when doubling is asked for.
    return (level == 0 && doubleUnimproved) ? value * 2 : value;
}

// Rent of a street at `level` (0 bare, doubled when one seat owns the group).
int Game::streetRent(short sq, short level, short group)
{
    // On the speed board, street rent comes wholly from getRushRent.
    if (isRushBoard())
        return getRushRent(sq, level);
    // Any level above the hotel level reads the hotel entry of the table.
    if (level > m_sHotelLevel)
        return getPropertyRentData(sq, PropertyData::kRentHotel, false);
    if (level == 0)
        return getPropertyRentData(sq, 0, doesOnePlayerOwnGroup(group));
    return getPropertyRentData(sq, level, false);
}

int Game::getPropertyRent(short sq)
{
    const PropertyData* p = square(sq);
    if (p == nullptr || m_sHouses[sq] == kLevelMortgaged)
        return 0;
    const int g = p->groupId;
    const short level = m_sHouses[sq];
    if (isColourGroup(g))
        return streetRent(sq, level, static_cast<short>(g));
    if (g == kGroupStations) {
        const int j = numberOfGroupOwnedByPlayer(kGroupStations, m_sOwner[sq]);
        // The table is indexed by the number of stations the owner holds, minus one. With 3
        // stations, rent[2] is used. Owning none gives level -1, which getPropertyRentData turns
        // into 0.
        const int rent = getPropertyRentData(sq, static_cast<short>(j - 1), false);
        return m_bCardRentModifier ? rent * 2 : rent;
    }
    if (g == kGroupUtilities) {
        const bool both = doesOnePlayerOwnGroup(kGroupUtilities) || m_bCardRentModifier;
        // The chosen table entry is multiplied by m_sMoveTotal. For example, entry 10 with a move
        // total of 7 gives 70. A next-utility card forces the higher entry.
        return getPropertyRentData(sq, both ? 1 : 0, false) * m_sMoveTotal;
    }
    return 0;
}

int Game::getEstimatedPropertyRent(short sq, short level)
{
    const PropertyData* p = square(sq);
    if (p == nullptr || level == kLevelMortgaged)
        return 0;
    const int g = p->groupId;
    if (isColourGroup(g))
        return streetRent(sq, level, static_cast<short>(g));
    if (g == kGroupStations) {
        const int j = numberOfGroupOwnedByPlayer(kGroupStations, m_sOwner[sq]);
        // Unlike the actual rent, the estimate ignores the card modifier, and utilities are not
        // multiplied by a move total.
        return j == 0 ? 0 : getPropertyRentData(sq, static_cast<short>(j - 1), false);
    }
    if (g == kGroupUtilities)
        return getPropertyRentData(sq, doesOnePlayerOwnGroup(kGroupUtilities) ? 1 : 0, false);
    return 0;
}

int Game::payRent(bool useHalfRent, Player* payer)
{
    if (payer == nullptr)
        return 0;
    const short sq = payer->getSquare();
    // The payer's own payRent settles the payment. The amount is then added to the square's income
    // record.
    const int amount = payer->payRent(sq, useHalfRent);
    addPropertyIncome(sq, amount);
    return amount;
}

namespace {

// True when the payment keeps the amount and both seats' cash within the
// money bound.
bool PaymentFits(Game& game, short from, short to, int amount)
{
    // The values are compared in 64 bits, so cash plus or minus the amount cannot overflow before
    // the test.
    const auto within = [](int64_t value) { return value >= -kMaxMoney && value <= kMaxMoney; };
    if (!within(amount))
        return false;
    // Only real seats are checked. A bank or other non-seat code on either side skips its check.
    if (from >= 0 && from < kSeats && !within(int64_t {game.getPlayer(from)->getCash()} - amount))
        return false;
    return to < 0 || to >= kSeats || within(int64_t {game.getPlayer(to)->getCash()} + amount);
}

} // namespace

int Game::changeMoney(short from, short to, int amount, int reason)
{
    if (!m_bGameRunning)
        return 0;
    if (!PaymentFits(*this, from, to, amount)) {
        QORV_TRACE_ERROR("Rules", "payment of %d from %d to %d refused: beyond the money bound",
            amount, from, to);
        return 0;
    }
    // When the payer is a seat, the whole transfer is left to its payPlayer. Only a non-seat payer
    // makes this method credit the receiver directly.
    if (from >= 0 && from < kSeats)
        getPlayer(from)->payPlayer(to, amount);
    else if (to >= 0 && to < kSeats)
        getPlayer(to)->gainMoney(amount);
    if (m_Callbacks.moneyChangedHandsCB != nullptr)
        return m_Callbacks.moneyChangedHandsCB(m_pCallbackUserData, from, to, amount, reason);
    return 1;
}

void Game::playercb_BuyProperty(short seat, short sq, bool setOwner)
{
    if (setOwner)
        setPlayerAsPropertyOwner(seat, sq);
    // The landed-on-unowned flag is cleared even when ownership is not set here.
    m_bLandedOnUnowned = false;
}

void Game::endGame(bool countStats, bool chooseWinner)
{
    m_bGameRunning = false;
    m_bSavedFlagA = m_bSavedFlagB = m_bSavedFlagC = false;
    if (countStats) {
        ++m_StatData.v[StatData::kGamesPlayed];
        // Only the first computer seat found counts toward the per-level tally, because the loop
        // stops there whether or not its level is in range.
        for (short s = 0; s < m_sNumPlayers; ++s) {
            Player* p = getPlayer(s);
            if (p->isHuman())
                continue;
            const int level = p->getAILevel();
            if (level >= kAILevelEasiest && level <= kAILevelHard)
                ++m_StatData.v[StatData::kGamesVsLevel + level];
            break;
        }
    }
    if (chooseWinner) {
        // The winner is stored as the current seat before addGameWon is called.
        m_sCurrentPlayer = getWinnerID();
        addGameWon();
    }
}

short Game::getWinnerID()
{
    short winner = 0;
    int best = 0;
    for (short s = 0; s < m_sNumPlayers; ++s) {
        const int worth = getPlayer(s)->getTotalWorth();
        // Seat 0 seeds the best worth, and a tie keeps the earlier seat. Worths of 100, 150 and
        // 150 make seat 1 the winner.
        if (s == 0 || worth > best) {
            best = worth;
            winner = s;
        }
    }
    return winner;
}

int Game::getPlayerAdvantage()
{
    // The lead is measured only when exactly one human plays against at least one other seat.
    if (getNumberOfHumanPlayers() != 1 || m_sNumPlayers <= 1)
        return 0;
    int human = 0;
    int others = 0;
    bool first = true;
    for (short s = 0; s < m_sNumPlayers; ++s) {
        Player* p = getPlayer(s);
        if (p->isHuman()) {
            human = p->getTotalWorth();
        } else if (first || p->getTotalWorth() > others) {
            others = p->getTotalWorth();
            first = false;
        }
    }
    if (human <= 0 || others <= 0)
        return 0;
    // The human's worth is compared with the richest other seat's worth. For example, 150 against
    // 120 gives 25, and 100 against 200 gives -50. Non-positive worths return 0 before this line,
    // so the division never sees zero.
    return static_cast<short>(human * 100 / others - 100);
}
