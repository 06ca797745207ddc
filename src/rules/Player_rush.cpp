/*
 * Keeps a seat's speed-board level and hotel tier in step. From them it answers rush-mode
 * questions: building cost multipliers, the house count used for rent, free hotel and upgrade
 * cards, the speed die and the token art. Outside a speed board the two level methods do nothing,
 * and the multipliers fall back to 1.
 */
#include "rules/Player.h"

#include "rules/Game.h"

void Player::upgradePlayerLevel()
{
    if (m_pGame->getGameType() != kGameTypeSpeedBoard || m_iLevel != kSpeedLevelBase)
        return;
    m_iLevel = kSpeedLevelRaised;
    m_iHotelTier = kHotelTierRaised;
}

void Player::downgradeLevel()
{
    if (m_pGame->getGameType() != kGameTypeSpeedBoard || m_iLevel != kSpeedLevelRaised)
        return;
    m_iLevel = kSpeedLevelBase;
    m_iHotelTier = kHotelTierBase;
}

int Player::getRushModeHotelCostMultiplier(short sq, short step) const
{
    if (m_pGame->getGameType() != kGameTypeSpeedBoard)
        return 1;
    // Steps 0 to 3 index the table directly.
    if (step >= 0 && step <= 3)
        return m_RushHotelCostMultipliers[step];
    // Step -1 uses the level being built to, so building to 3 reads entry 2. Any other level gives
    // 1.
    if (step == -1) {
        const int level = m_pGame->getHousesBeingBuiltTo(sq);
        if (level >= 1 && level <= 4)
            return m_RushHotelCostMultipliers[level - 1];
    }
    return 1;
}

int Player::getRushModeHouseCountForRent(int level) const
{
    return (level >= 0 && level <= 3) ? m_RushHouseCountUsedForRent[level] : 1;
}

bool Player::canBuildRushModeHotel(short sq) const
{
    return m_pGame->getHousesBeingBuiltTo(sq) <= 3;
}

bool Player::shouldPlayerbeRefundedDuringLosePropertyCard() const
{
    return m_pGame->isRushBoard() && m_iLevel == kSpeedLevelBase;
}

void Player::updateFreeHotelCardCount()
{
    // Houses now being built use up free hotel cards, and the count never goes below 0.
    m_iFreeHotelCards -= m_pGame->getTotalHousesBeingBuilt();
    if (m_iFreeHotelCards < 0)
        m_iFreeHotelCards = 0;
}

bool Player::isBuildingFreeRushHotels() const
{
    return m_iFreeHotelCards >= m_pGame->getTotalHousesBeingBuilt();
}

void Player::useFreeUpgadeCard()
{
    if (m_iFreeUpgradeCards > 0)
        --m_iFreeUpgradeCards;
}

bool Player::enableRushDie() const
{
    // On a rush board the die follows the raised level; elsewhere the stored speed-die flag
    // decides.
    return m_pGame->isRushBoard() ? m_iLevel == kSpeedLevelRaised : m_bSpeedDieActive;
}

int Player::getTokenAssetType() const
{
    if (!m_pGame->isRushBoard())
        return kTokenAssetClassic;
    return m_iLevel == kSpeedLevelRaised ? kTokenAssetSpeedRaised : kTokenAssetSpeed;
}
