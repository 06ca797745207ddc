/*
 * Computes the seat's chance of ending its next move on each square, from its square, its jail
 * state and the board. Recomputation is skipped while chanceInputs is unchanged. A free seat uses
 * a per-thread cache keyed by starting square, and a jailed seat uses a one-roll spread. The
 * recursion follows up to three rolls, continues only after a double, and stops at the go-to-jail
 * square.
 */
#include "rules/Player.h"

#include "board/BoardManager.h"
#include "rules/Game.h"

#include <algorithm>
#include <iterator>

namespace {
// Chance of each dice total 1-12 (index = total - 1).
const float kLandPercentages[12] = {0.0f, 1.0f / 36, 2.0f / 36, 3.0f / 36, 4.0f / 36, 5.0f / 36,
    6.0f / 36, 5.0f / 36, 4.0f / 36, 3.0f / 36, 2.0f / 36, 1.0f / 36};
// Chance that a total was a double.
const float kLandPercentagesDueToDoubles[12]
    = {0.0f, 1.0f, 0.0f, 1.0f / 3, 0.0f, 1.0f / 5, 0.0f, 1.0f / 5, 0.0f, 1.0f / 3, 0.0f, 1.0f};
// Chance of each total without a double.
const float kLandPercentagesNoDoubles[12] = {0.0f, 0.0f, 2.0f / 36, 2.0f / 36, 4.0f / 36, 4.0f / 36,
    6.0f / 36, 4.0f / 36, 4.0f / 36, 2.0f / 36, 2.0f / 36, 0.0f};
// The chances from each square of a board, each made once by the same
// recursion that fills a seat's array (so its bits are the same) and copied
// from then on. One table per thread, for one board at a time.
struct ChancesFromSquares {
    int boardSize = -1;
    int goToJail = -1;
    bool known[kSquares] = {};
    float chances[kSquares][kSquares];
};
thread_local ChancesFromSquares t_fromSquares;

} // namespace

float Player::getChanceToLand(short sq) const
{
    return (sq >= 0 && sq < kSquares) ? m_afChanceToLand[sq] : 0.0f;
}

Player::ChanceInputs Player::chanceInputs() const
{
    // A bankrupt seat keeps jail and goToJail at -1, so its inputs depend only on bankruptcy,
    // board size and square.
    ChanceInputs in {m_bBankrupt, static_cast<int>(m_iBoardSquareCount), m_sSquare, -1, -1};
    if (m_bBankrupt)
        return in;
    in.goToJail = m_pGame->board().GetGoToJailSquareIndex();
    if (m_sJailTurns >= 0) {
        const int maxTurns = m_pGame->getMaxJailTurns();
        const bool current = m_pGame->getCurrentPlayerID() == m_sPlayerID;
        // The current seat must leave once its jail turns reach the maximum. Any other seat is
        // judged one turn ahead, since startTurn increments first: with a maximum of 3, the
        // current seat at 3 gives 1, and another seat at 2 gives 1.
        in.jail = (current ? m_sJailTurns >= maxTurns : m_sJailTurns + 1 >= maxTurns) ? 1 : 0;
    }
    return in;
}

void Player::recomputeChanceToLandOnProperties()
{
    const ChanceInputs in = chanceInputs();
    if (in == m_ChanceInputs)
        return;
    m_ChanceInputs = in;
    for (float& c : m_afChanceToLand)
        c = 0.0f;
    if (m_bBankrupt)
        return;
    const int size = in.boardSize;
    if (in.jail < 0) {
        ChancesFromSquares& table = t_fromSquares;
        // Squares or boards outside the cache's bounds are computed directly and not cached.
        if (m_sSquare < 0 || m_sSquare >= kSquares || size > kSquares) {
            recursiveRecomputeChanceToLandOnProperties(3, m_sSquare, 1.0f);
            return;
        }
        // A different board size or go-to-jail square makes every cached row unknown.
        if (table.boardSize != size || table.goToJail != in.goToJail) {
            table.boardSize = size;
            table.goToJail = in.goToJail;
            std::fill(std::begin(table.known), std::end(table.known), false);
        }
        float(&chances)[kSquares] = table.chances[m_sSquare];
        // A first visit fills the seat's array by recursion and stores the result; later visits
        // copy the stored row.
        if (!table.known[m_sSquare]) {
            recursiveRecomputeChanceToLandOnProperties(3, m_sSquare, 1.0f);
            std::copy(std::begin(m_afChanceToLand), std::end(m_afChanceToLand), chances);
            table.known[m_sSquare] = true;
        } else {
            std::copy(std::begin(chances), std::end(chances), m_afChanceToLand);
        }
        return;
    }
    // In jail only one roll counts. A seat that must leave moves by any total; otherwise only a
    // double moves it. A total of 8 then adds 5/36 × 1/5 = 1/36.
    const bool mustLeave = in.jail == 1;
    for (int t = 1; t <= 12; ++t) {
        const float p = mustLeave ? kLandPercentages[t - 1]
                                  : kLandPercentages[t - 1] * kLandPercentagesDueToDoubles[t - 1];
        m_afChanceToLand[(m_sSquare + t) % size] += p;
    }
}

void Player::recursiveRecomputeChanceToLandOnProperties(int depth, int from, float p)
{
    // Odd totals can never be doubles, so they recurse with p = 0 and their branch ends here.
    if (depth == 0 || p == 0.0f)
        return;
    const int size = static_cast<int>(m_iBoardSquareCount);
    const int goToJail = m_pGame->board().GetGoToJailSquareIndex();
    for (int t = 1; t <= 12; ++t) {
        const int sq = (from + t) % size;
        // On the last of the three rolls only totals without a double are added.
        if (depth == 1) {
            m_afChanceToLand[sq] += p * kLandPercentagesNoDoubles[t - 1];
            continue;
        }
        // From square 0, a total of 4 adds 3/36 to square 4, then continues with 3/36 × 1/3 = 1/36
        // for the double 2+2.
        const float c = p * kLandPercentages[t - 1];
        m_afChanceToLand[sq] += c;
        // No further roll is followed from the go-to-jail square.
        if (sq != goToJail)
            recursiveRecomputeChanceToLandOnProperties(
                depth - 1, sq, c * kLandPercentagesDueToDoubles[t - 1]);
    }
}
