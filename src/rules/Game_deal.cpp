#include "rules/Game.h"

#include "engine/txutility/TXUtil.h"
#include "rules/HouseRuleCodes.h"
#include "rules/Player.h"
#include "rules/SquareCodes.h"

#include <vector>

namespace {
// Redraws of an n-per-seat deal before a seat that can afford no draw is
// given nothing; keeps a deal with no affordable combination finite.
const int kMaxDealAttempts = 64;
} // namespace

// Random start square, then forward to the first eligible (unowned) property;
// kNoSquare when none is left, so a deal that cannot be completed stops.
short Game::chooseDealSquare(int boardSize)
{
    const int start = static_cast<int>(tarnex::TXUtil::randomInt(static_cast<unsigned>(boardSize)));
    for (int step = 0; step < boardSize; ++step) {
        const short sq = static_cast<short>((start + step) % boardSize);
        if (m_Squares[m_iBoard][sq].groupId >= 0 && m_sOwner[sq] == kOwnerNone)
            return sq;
    }
    return kNoSquare;
}

void Game::dealAll()
{
    const int size = getBoardSize();
    int c = 0;
    for (short sq = 0; sq < size; ++sq)
        c += m_Squares[m_iBoard][sq].groupId >= 0 ? 1 : 0;
    for (int round = 0; round < c / m_sNumPlayers; ++round) {
        for (short s = 0; s < m_sNumPlayers; ++s) {
            const short sq = chooseDealSquare(size);
            if (sq < 0)
                return;
            setPlayerAsPropertyOwner(s, sq);
        }
    }
    short seat
        = static_cast<short>(tarnex::TXUtil::randomInt(static_cast<unsigned>(m_sNumPlayers)));
    for (short sq = 0; sq < size; ++sq) {
        if (m_Squares[m_iBoard][sq].groupId < 0 || m_sOwner[sq] != kOwnerNone)
            continue;
        setPlayerAsPropertyOwner(seat, sq);
        seat = static_cast<short>((seat + 1) % m_sNumPlayers);
    }
}

// Deals n properties to each seat, which pays for them. Returns false when
// the deal had to stop early.
bool Game::dealPerSeat(int n)
{
    const int size = getBoardSize();
    for (short s = 0; s < m_sNumPlayers; ++s) {
        Player* p = getPlayer(s);
        std::vector<short> chosen;
        bool affordable = false;
        for (int attempt = 0; attempt < kMaxDealAttempts && !affordable; ++attempt) {
            chosen.clear();
            int total = 0;
            for (int k = 0; k < n; ++k) {
                const short sq = chooseDealSquare(size);
                if (sq < 0)
                    break;
                m_sOwner[sq] = s;
                chosen.push_back(sq);
                total += m_Squares[m_iBoard][sq].cost;
            }
            for (short sq : chosen)
                m_sOwner[sq] = kOwnerNone;
            if (static_cast<int>(chosen.size()) < n)
                return false;
            affordable = total < p->getCash();
        }
        if (!affordable)
            continue;
        for (short sq : chosen)
            p->buyProperty(sq);
    }
    return true;
}

void Game::setupStartingProperties()
{
    const int n = m_sStartingProperties;
    if (n < 1 || m_sNumPlayers < 1)
        return;
    if (n == kDealAllProperties)
        dealAll();
    else if (n < kDealAllProperties)
        dealPerSeat(n);
}
