/*
 * Moves a seat's money and values what it holds. payPlayer charges the full amount even when cash
 * runs short. It records the shortfall in m_iDebt and the payee in m_sCreditor, and passes on only
 * what the payer could cover. gainMoney later forwards incoming money to that creditor until the
 * debt is settled. Fines go to the bank and the jackpot through payFine, and the valuation methods
 * walk every square, combining mortgage or purchase values with buildingSaleValue.
 */
#include "rules/Player.h"

#include "rules/Game.h"
#include "rules/HouseRuleCodes.h"
#include "rules/SquareCodes.h"

int Player::payPlayer(short to, int amount)
{
    // The debt is the part that cash cannot cover, and with zero or negative cash the whole amount
    // is owed. Example: cash 30 and amount 100 give a debt of 70.
    if (m_iCash >= amount)
        m_iDebt = 0;
    else if (m_iCash < 1)
        m_iDebt = amount;
    else
        m_iDebt = amount - m_iCash;
    // The creditor is recorded only if the payer was not already in the red before this payment.
    if (m_iCash >= 0)
        m_sCreditor = to;
    // Cash drops by the full amount and may go negative; in the example it becomes -70.
    m_iCash -= amount;
    // The UI presenter is told the new cash (event 10266) once it exists.
    Player* receiver = (to >= 0 && to < kSeats) ? m_pGame->getPlayer(to) : nullptr;
    // The payee gets only the covered part, 30 in the example, and that is also the return value.
    if (receiver != nullptr)
        receiver->m_iCash += amount - m_iDebt;
    return amount - m_iDebt;
}

int Player::gainMoney(int amount)
{
    m_iCash += amount;
    if (m_iDebt <= 0)
        return amount;
    Player* creditor
        = (m_sCreditor >= 0 && m_sCreditor < kSeats) ? m_pGame->getPlayer(m_sCreditor) : nullptr;
    // At most the outstanding debt is forwarded. Example: with a debt of 70 and cash of -70, a
    // gain of 50 leaves cash at -20, sends 50 to the creditor and leaves a debt of 20.
    const int settled = m_iDebt >= amount ? amount : m_iDebt;
    if (creditor != nullptr)
        creditor->m_iCash += settled;
    // The debt shrinks even when the creditor is not a seat, and then nobody is credited.
    m_iDebt -= settled;
    return amount;
}

int Player::buildingSaleValue(short sq, bool fullPrice) const
{
    const int level = m_pGame->getPropertyHouses(sq);
    // Unimproved squares and any negative level code are worth 0.
    if (level <= 0)
        return 0;
    if (!m_pGame->isRushBoard()) {
        const int value = level * m_pGame->getPropertyHouseCost(sq);
        // Example: three houses at 100 each are worth 300 at full price and 150 when sold.
        return fullPrice ? value : value / 2;
    }
    int value = 0;
    // On a rush board each building step, 0 to level-1, is priced with its own multiplier. Each
    // step is halved on its own, so odd prices round down step by step.
    for (short step = 1; step <= level; ++step) {
        const int price
            = m_pGame->getPropertyHouseCost(sq) * getRushModeHotelCostMultiplier(sq, step - 1);
        value += fullPrice ? price : price / 2;
    }
    return value;
}

int Player::getTotalMoneyAvailable() const
{
    int total = m_iCash;
    for (short sq = 0; sq < kSquares; ++sq) {
        // Only owned, unmortgaged squares count here, each adding its mortgage value plus half its
        // building value.
        if (m_pGame->m_sOwner[sq] != m_sPlayerID || m_pGame->isPropertyMortgaged(sq))
            continue;
        total += m_pGame->getPropertyMortgageValue(sq) + buildingSaleValue(sq, false);
    }
    return total;
}

int Player::getTotalWorth() const
{
    int total = m_iCash;
    for (short sq = 0; sq < kSquares; ++sq) {
        // Mortgaged squares count here too, at full purchase cost and full building value.
        if (m_pGame->m_sOwner[sq] == m_sPlayerID)
            total += m_pGame->getPropertyCost(sq) + buildingSaleValue(sq, true);
    }
    return total;
}

bool Player::canAffordProperty(short sq) const
{
    const int cost = m_pGame->getPropertyCost(sq < 0 ? m_sSquare : sq);
    // A negative cost counts as affordable.
    return m_iCash >= cost || cost < 0;
}

float Player::getPenaltyMultiplier(short sq) const
{
    // Index 1 of each multiplier table applies at the raised speed level, and index 0 otherwise.
    const int level = (m_iLevel == kSpeedLevelRaised) ? 1 : 0;
    if (m_pGame->getPropertyGroupID(sq) == kGroupStations)
        return m_PlayerLevelData.stationMultiplier[level];
    return m_PlayerLevelData.rentMultiplier[level];
}

int Player::payRent(short sq, bool useHalfRent)
{
    const float rent = static_cast<float>(m_pGame->getPropertyRent(sq));
    // Adding 0.5 before truncating rounds non-negative values to the nearest whole amount.
    // Example: a rent of 25 times 1.5 is 37.5, so 38 is charged.
    int amount = static_cast<int>(rent * getPenaltyMultiplier(sq) + 0.5f);
    // The half-rent bonus is used up only when there is rent to halve. The shift rounds down, so
    // 38 becomes 19 and 37 becomes 18.
    if (useHalfRent && amount != 0 && isCheatAvailable(kBonusHalfRent)) {
        markCheatAsUsed(kBonusHalfRent, true);
        amount >>= 1;
    }
    m_pGame->changeMoney(m_sPlayerID, m_pGame->getPropertyOwner(sq), amount, kMoneyRent);
    return amount;
}

int Player::computeIncomeTax(bool capped) const
{
    const int flat = m_pGame->getIncomeTax();
    const int divisor = m_pGame->getIncomeTaxDivisor();
    // A zero divisor leaves only the flat tax, and it also keeps the division below from dividing
    // by zero.
    if (divisor == 0)
        return flat;
    const int percentage = getTotalWorth() / divisor;
    // When capped, the smaller of the two is charged. Example: a worth of 3000 with divisor 10
    // gives 300, and with a flat tax of 200 the capped result is 200.
    return (capped && percentage > flat) ? flat : percentage;
}

int Player::getIncomeTax()
{
    // A negative value marks the tax as not yet computed. Once computed, the capped amount is kept
    // even if worth changes later.
    if (m_iIncomeTaxDue < 0)
        m_iIncomeTaxDue = computeIncomeTax(true);
    return m_iIncomeTaxDue;
}

void Player::payFine(int amount)
{
    m_pGame->changeMoney(m_sPlayerID, kBank, amount, kMoneyTax);
    m_sCreditor = kBank;
    m_pGame->addToJackpot(amount, false);
}

int Player::payIncomeTax(int kind)
{
    int amount = 0;
    // Lower uses the capped computation and percent the uncapped one. An unknown kind charges
    // nothing and returns 0.
    if (kind == kIncomeTaxFlat)
        amount = m_pGame->getIncomeTax();
    else if (kind == kIncomeTaxPercent)
        amount = computeIncomeTax(false);
    else if (kind == kIncomeTaxLower)
        amount = computeIncomeTax(true);
    else
        return 0;
    payFine(amount);
    return amount;
}

int Player::payCreditCardDebt()
{
    payFine(m_pGame->getLuxuryTax());
    return m_pGame->getLuxuryTax();
}

int Player::paySpeedExcessFine()
{
    payFine(getSpeedExcessFine());
    return getSpeedExcessFine();
}

int Player::payEcoTaxFine()
{
    payFine(getEcoTaxFine());
    return getEcoTaxFine();
}
