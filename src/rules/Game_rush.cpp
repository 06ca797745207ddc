/*
 * Builds the speed board's square table (m_Squares[1]) from the classic squares and computes rent
 * on that board. Each speed square copies the group, prices, rents and image of its classic
 * equivalent; a nonzero entry in kRushNameIds replaces its name and card string ids.
 * setupRushBoardPropertyData must run after the classic squares are loaded, as loadRuleSet does.
 * getRushRent decides whether one player owns the whole colour group and passes that to
 * getRushRentData, which prices the rent by build level.
 */
#include "rules/Game.h"

#include "board/BoardManager.h"
#include "rules/Player.h"
#include "rules/SquareCodes.h"

#include <cstring>

namespace {

// Name string ids of the speed squares; 0 keeps the classic square's ids.
const uint32_t kRushNameIds[BoardManager::kRushSquareCount] = {
    0,
    0xc78584da,
    0xf54adfd5,
    0x32807215,
    0x596dbf72,
    0x0ef01c88,
    0x35c076eb,
    0x1c45b366,
    0,
    0x36afe4d9,
    0x69f937d9,
    0xe893ec3c,
    0x3f81c5fa,
    0xafd11460,
    0xf54adfd5,
    0x393d427d,
    0,
    0xb3b7479a,
    0x35c076eb,
    0x8e002d7b,
    0x2687d286,
    0x971b1c3a,
    0xc73eb087,
    0xceaba5f9,
    0,
    0x22449db8,
    0xf54adfd5,
    0xc1551655,
    0xed646e3f,
    0x98013e30,
    0x35c076eb,
    0xecdd4f95,
};

// Cost applied to speed square 1 after its classic values have been copied.
const int kRushSquareOneCost = 40;

} // namespace

// The rent vector is copied whole, so speed squares carry the same number of rent entries as the
// pack.
void Game::setupRushBoardPropertyData()
{
    for (int i = 0; i < BoardManager::kRushSquareCount; ++i) {
        const PropertyData& c = m_Squares[0][BoardManager::GetDavivovTileEquivalent(i)];
        PropertyData& s = m_Squares[1][i];
        s.groupId = c.groupId;
        s.cost = c.cost;
        s.houseCost = c.houseCost;
        s.rent = c.rent;
        std::memcpy(s.cardImageName, c.cardImageName, sizeof(s.cardImageName));
        // The same table id replaces both the name and the card text of a square.
        s.nameStringId
            = kRushNameIds[i] != 0 ? static_cast<int32_t>(kRushNameIds[i]) : c.nameStringId;
        s.cardStringId
            = kRushNameIds[i] != 0 ? static_cast<int32_t>(kRushNameIds[i]) : c.cardStringId;
    }
    // Must come after the loop, which would otherwise overwrite this cost with the classic
    // square's cost.
    m_Squares[kBoardSpeed][1].cost = kRushSquareOneCost;
}

// A whole group counts only for colour groups (group id at least kGroupFirstColour) held entirely
// by one player.
int Game::getRushRent(short sq, short level)
{
    const int group = getPropertyGroupID(sq);
    const bool whole
        = group >= kGroupFirstColour && doesOnePlayerOwnGroup(static_cast<short>(group));
    return getRushRentData(sq, level, whole);
}

int Game::getRushRentData(short sq, short level, bool wholeGroup)
{
    const PropertyData* p = square(sq);
    if (p == nullptr || level < 0)
        return 0;
    if (level == 0)
        return wholeGroup ? p->cost / 2 : p->cost / 4;
    // The current player is taken to be the one paying, and their count for the level indexes the
    // rent.
    Player* payer = getCurrentPlayer();
    if (level > kSpeedMaxBuildLevel)
        level = kSpeedMaxBuildLevel;
    const int k = payer->getRushModeHouseCountForRent(level - 1);
    if (level <= 2)
        return (k >= 0 && size_t(k) < p->rent.size()) ? p->rent[size_t(k)] : 0;
    // Level 3 and above pay the hotel rent times k. For example, hotel rent 500 with k = 2 gives
    // 1000. A rent table too short to hold the hotel entry gives 0.
    return p->rent.size() > size_t(PropertyData::kRentHotel) ? p->rent[PropertyData::kRentHotel] * k
                                                             : 0;
}
