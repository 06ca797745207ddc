#include "rules/Player.h"

#include "board/BoardManager.h"
#include "rules/Game.h"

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
} // namespace

float Player::getChanceToLand(short sq) const
{
    return (sq >= 0 && sq < kSquares) ? m_afChanceToLand[sq] : 0.0f;
}

void Player::recomputeChanceToLandOnProperties()
{
    for (float& c : m_afChanceToLand)
        c = 0.0f;
    if (m_bBankrupt)
        return;
    const int size = static_cast<int>(m_iBoardSquareCount);
    if (m_sJailTurns < 0) {
        recursiveRecomputeChanceToLandOnProperties(3, m_sSquare, 1.0f);
        return;
    }
    const int maxTurns = m_pGame->getMaxJailTurns();
    const bool current = m_pGame->getCurrentPlayerID() == m_sPlayerID;
    const bool mustLeave = current ? m_sJailTurns >= maxTurns : m_sJailTurns + 1 >= maxTurns;
    for (int t = 1; t <= 12; ++t) {
        const float p = mustLeave ? kLandPercentages[t - 1]
                                  : kLandPercentages[t - 1] * kLandPercentagesDueToDoubles[t - 1];
        m_afChanceToLand[(m_sSquare + t) % size] += p;
    }
}

void Player::recursiveRecomputeChanceToLandOnProperties(int depth, int from, float p)
{
    if (depth == 0 || p == 0.0f)
        return;
    const int size = static_cast<int>(m_iBoardSquareCount);
    const int goToJail = m_pGame->board().GetGoToJailSquareIndex();
    for (int t = 1; t <= 12; ++t) {
        const int sq = (from + t) % size;
        if (depth == 1) {
            m_afChanceToLand[sq] += p * kLandPercentagesNoDoubles[t - 1];
            continue;
        }
        const float c = p * kLandPercentages[t - 1];
        m_afChanceToLand[sq] += c;
        if (sq != goToJail)
            recursiveRecomputeChanceToLandOnProperties(
                depth - 1, sq, c * kLandPercentagesDueToDoubles[t - 1]);
    }
}
