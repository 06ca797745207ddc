/*
 * Buys, mortgages and unmortgages a seat's squares, checks whether the seat may mortgage or trade,
 * and hands its holdings over on bankruptcy. Each change of ownership or mortgage state moves
 * money through Game::changeMoney first. It then reports to propertyStateChangedCB when one is
 * set. goBankrupt picks a single receiver and hands every owned square and jail card to it,
 * leaving the seat marked bankrupt with negative cash.
 */
#include "rules/Player.h"

#include "board/BoardManager.h"
#include "rules/AIPlayerData.h"
#include "rules/AuctionCodes.h"
#include "rules/Game.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"

int Player::buyProperty(short sq)
{
    // A negative square means the square the seat stands on.
    if (sq < 0)
        sq = m_sSquare;
    const int cost = m_pGame->getPropertyCost(sq);
    if (!canAffordProperty(sq))
        return 0;
    m_pGame->changeMoney(m_sPlayerID, kBank, cost, kMoneyPurchase);
    // The AI data remembers the price paid, and bankruptcy resets it to 0.
    GetAIPlayerData().SetPricePaidForProperty(sq, cost);
    m_pGame->playercb_BuyProperty(m_sPlayerID, sq, true);
    if (m_pGame->callbacks().propertyStateChangedCB != nullptr)
        m_pGame->callbacks().propertyStateChangedCB(
            m_pGame->callbackUserData(), m_sPlayerID, sq, kPropertyBought, cost);
    return 1;
}

int Player::mortgageProperty(short sq)
{
    // Refused with 0 unless the seat owns the square, the square is not yet mortgaged and it
    // carries no buildings.
    if (m_pGame->getPropertyOwner(sq) != m_sPlayerID || m_pGame->isPropertyMortgaged(sq)
        || m_pGame->getPropertyHouses(sq) > 0)
        return 0;
    const int value = m_pGame->getPropertyMortgageValue(sq);
    m_pGame->changeMoney(kBank, m_sPlayerID, value, kMoneyMortgage);
    // Buildings elsewhere in the group are sold before this square is marked mortgaged.
    m_pGame->sellAllHousesInGroup(static_cast<short>(m_pGame->getPropertyGroupID(sq)));
    m_pGame->setPropertyHouses(sq, kLevelMortgaged);
    if (m_pGame->callbacks().propertyStateChangedCB != nullptr)
        m_pGame->callbacks().propertyStateChangedCB(
            m_pGame->callbackUserData(), m_sPlayerID, sq, kPropertyMortgaged, value);
    return value;
}

int Player::unmortgageProperty(short sq)
{
    const int cost = m_pGame->getPropertyUnMortgageCost(sq);
    // A negative cost skips the cash check. Success returns 1, unlike mortgageProperty, which
    // returns the amount raised.
    if (m_pGame->getPropertyOwner(sq) != m_sPlayerID || !m_pGame->isPropertyMortgaged(sq)
        || (m_iCash < cost && cost >= 0))
        return 0;
    m_pGame->changeMoney(m_sPlayerID, kBank, cost, kMoneyMortgage);
    m_pGame->setPropertyHouses(sq, kLevelUnimproved);
    if (m_pGame->callbacks().propertyStateChangedCB != nullptr)
        m_pGame->callbacks().propertyStateChangedCB(
            m_pGame->callbackUserData(), m_sPlayerID, sq, kPropertyUnmortgaged, cost);
    return 1;
}

bool Player::doesOwnProperty(short sq) const
{
    return m_pGame->getPropertyOwner(sq) == m_sPlayerID;
}

bool Player::canMortgageProperties() const
{
    for (short sq = 0; sq < kSquares; ++sq) {
        if (m_pGame->m_sOwner[sq] == m_sPlayerID && !m_pGame->isPropertyMortgaged(sq))
            return true;
    }
    return false;
}

bool Player::canPerformTrade() const
{
    // A seat with a jail card, non-negative cash or at least one square has something to trade.
    if (m_bJailCards[0] || m_bJailCards[1] || m_iCash >= 0)
        return true;
    for (short sq = 0; sq < kSquares; ++sq) {
        if (m_pGame->m_sOwner[sq] == m_sPlayerID)
            return true;
    }
    return false;
}

void Player::returnJailCards(short receiver)
{
    for (int deck = 0; deck < 2; ++deck) {
        if (!m_bJailCards[deck])
            continue;
        m_bJailCards[deck] = false;
        // A seat receiver gets the card; otherwise the card goes back into its deck.
        if (receiver >= 0)
            m_pGame->getPlayer(receiver)->setJailCard(deck, true);
        else
            m_pGame->setGetOutOfJailCardInDeck(static_cast<short>(deck), true);
    }
}

void Player::goBankrupt(bool toBank)
{
    Game& game = *m_pGame;
    const bool creditorSeat = m_sCreditor >= 0 && m_sCreditor < kSeats;
    short receiver = m_sCreditor;
    // Without a creditor seat that is owed money, the holdings go to auction only if auctions are
    // on, the bankruptcy is not to the bank and more than one other seat is still in. Otherwise
    // they are left with no owner.
    if (toBank || !creditorSeat || m_iDebt == 0) {
        int othersLeft = 0;
        for (short s = 0; s < game.getNumPlayers(); ++s)
            othersLeft += (s != m_sPlayerID && !game.getPlayer(s)->isBankrupt()) ? 1 : 0;
        const bool outAndOver = othersLeft <= 1;
        receiver = (game.getAuctionMode() != kAuctionOff && !toBank && !outAndOver)
            ? kOwnerAwaitingAuction
            : kOwnerNone;
    } else if (m_iCash > 0) {
        // The creditor seat is also credited with whatever positive cash the bankrupt seat still
        // holds.
        game.changeMoney(kBank, receiver, m_iCash, kMoneyBankruptCash);
    }
    for (short sq = 0; sq < kSquares; ++sq) {
        if (game.m_sOwner[sq] != m_sPlayerID)
            continue;
        const bool mortgaged = game.isPropertyMortgaged(sq);
        // When the receiver code is negative, a mortgaged square has its mortgage cleared and the
        // board is told.
        if (receiver < 0 && mortgaged) {
            game.setPropertyHouses(sq, kLevelUnimproved);
            game.board().setMortgagedProperty(sq, m_sPlayerID, 3);
        }
        // Group buildings are sold for squares that were unmortgaged, and for every square when
        // nobody takes it over.
        if (!mortgaged || receiver == kOwnerNone) {
            game.sellAllHousesInGroup(static_cast<short>(game.getPropertyGroupID(sq)));
            if (!game.isPropertyMortgaged(sq))
                game.setPropertyHouses(sq, kLevelUnimproved);
        }
        game.setPlayerAsPropertyOwner(receiver, sq);
        GetAIPlayerData().SetPricePaidForProperty(sq, 0);
        // A seat taking over a mortgaged square keeps the mortgage and pays the bank a tenth of
        // its mortgage value, for example 10 on a value of 100.
        if (receiver >= 0 && mortgaged)
            game.changeMoney(
                receiver, kBank, game.getPropertyMortgageValue(sq) / 10, kMoneyMortgage);
    }
    returnJailCards(receiver >= 0 ? receiver : kNoSeat);
    // Cash ends negative: a zero or positive balance becomes -1, and a negative one is kept.
    if (m_iCash >= 0)
        m_iCash = -1;
    m_bBankrupt = true;
}
