// The open trade between two seats: side 0 the initiator, side 1 the partner.
// Money is positive when side 0 pays side 1. Any change to the offer
// withdraws both acceptances; doTrade needs both.
#include "rules/Game.h"

#include "rules/AIPlayer.h"
#include "rules/AIPlayerData.h"
#include "rules/Player.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"

#include <cstdint>

using Qorv::VantryDavivov::AIPlayer;

namespace {

// Whether `test` holds for a square flagged in `offer` on `side` (0 or 1, -1
// either side); false for no offer or another side.
template <class Test> bool anyOfferedSquare(const TradeData* offer, short side, Test test)
{
    // Rejects a null offer and any side other than -1, 0 or 1, so offer->players is only indexed
    // with 0 or 1 below.
    if (offer == nullptr || (side != -1 && side != 0 && side != 1))
        return false;
    for (short sq = 0; sq < kSquares; ++sq) {
        const TradeData::Square& e = offer->squares[sq];
        // For side 0 or 1 a flagged square counts only when its recorded owner is that side's
        // seat; with side -1 every flagged square counts, and the first one passing the test ends
        // the scan.
        if (!e.flagged || (side != -1 && e.owner != offer->players[side].seat))
            continue;
        if (test(sq))
            return true;
    }
    return false;
}

} // namespace

AIPlayer* Game::computerPart(short seat)
{
    // The cast gives null for a seat whose player is not an AIPlayer, so callers notify only
    // computer seats.
    return dynamic_cast<AIPlayer*>(getPlayer(seat));
}

void Game::reportTrade(short from, short to, short item, int value)
{
    if (m_Callbacks.itemTradedCB != nullptr)
        m_Callbacks.itemTradedCB(m_pCallbackUserData, from, to, item, value);
}

bool Game::initTrade(short a, short b)
{
    // Both seats must be below the game's player count and the seat arrays' size.
    const bool inPlay
        = a >= 0 && b >= 0 && a < m_sNumPlayers && b < m_sNumPlayers && a < kSeats && b < kSeats;
    if (!inPlay || a == b)
        return false;
    m_sTradePlayers[0] = a;
    m_sTradePlayers[1] = b;
    // Computer seats are told their side (0 or 1) before the offer is cleared.
    if (AIPlayer* p = computerPart(a))
        p->InitTrade(0);
    if (AIPlayer* p = computerPart(b))
        p->InitTrade(1);
    // cancelTrade clears money, flags, jail cards and acceptances, fires the cancel callback for
    // the new pair and sets m_bTradeInProgress false, so the in-progress flag has to be set after
    // it.
    cancelTrade();
    m_bTradeInProgress = true;
    return true;
}

void Game::performInitTradeCallBack()
{
    m_bTradeOpenNotified = true;
    reportTrade(m_sTradePlayers[0], m_sTradePlayers[1], kTradeStarted, kTradeStarted);
}

void Game::setTradePlayers(int side, int seat)
{
    if (side == 0 || side == 1)
        m_sTradePlayers[side] = static_cast<short>(seat);
}

void Game::withdrawTradeAcceptance()
{
    m_bTradeAccepted[0] = m_bTradeAccepted[1] = false;
}

void Game::setTradeAccepted(int side, bool on)
{
    if (side == 0 || side == 1)
        m_bTradeAccepted[side] = on;
}

int Game::setTradeMoney(int money)
{
    // Clamps a payment to the payer's cash, treating null or negative cash as 0. Example: side 0
    // holding 150 offering 200 gives 150; side 1 holding 80 with -120 gives -80.
    if (money > 0) {
        const Player* p = getTradePlayer(0);
        const int cash = (p != nullptr && p->getCash() > 0) ? p->getCash() : 0;
        money = money < cash ? money : cash;
    } else if (money < 0) {
        const Player* p = getTradePlayer(1);
        const int cash = (p != nullptr && p->getCash() > 0) ? p->getCash() : 0;
        money = money > -cash ? money : -cash;
    }
    // Only a real change resets the backup state and withdraws acceptances; repeating the same
    // amount keeps both acceptances.
    if (money != m_iTradeMoney) {
        m_iTradeMoney = money;
        m_iTradeBackupState = 0;
        withdrawTradeAcceptance();
    }
    return money;
}

int Game::flagPropertyForTrade(short sq, bool on)
{
    if (sq < 0) {
        // Negative codes name jail cards: ~(-1) is deck 0 and ~(-2) is deck 1. Decks above 1, or a
        // card neither trader holds, are refused with 0.
        const short deck = static_cast<short>(~sq);
        if (deck > 1 || !isJailCardHeldInTrade(deck))
            return 0;
        m_bTradeJailCards[deck] = on;
        withdrawTradeAcceptance();
        return 1;
    }
    if (sq >= kSquares)
        return 0;
    m_bTradeFlags[sq] = on;
    withdrawTradeAcceptance();
    return 1;
}

int Game::flagGetOutJailCardForTrade(short deck, bool on)
{
    if (!isJailCardHeldInTrade(deck))
        return 0;
    m_bTradeJailCards[deck] = on;
    withdrawTradeAcceptance();
    // Returns 1 only when setting the flag; clearing it still withdraws acceptances but returns 0.
    return on ? 1 : 0;
}

bool Game::isJailCardHeldInTrade(short deck)
{
    const Player* a = getTradePlayer(0);
    const Player* b = getTradePlayer(1);
    return (a != nullptr && a->hasJailCard(deck)) || (b != nullptr && b->hasJailCard(deck));
}

bool Game::isPropertyFlaggedForTrade(short sq) const
{
    if (sq < 0)
        return ~sq < 2 && m_bTradeJailCards[~sq];
    return sq < kSquares && m_bTradeFlags[sq];
}

int Game::numberOfPropertiesForTrade(short side)
{
    // Side -1 counts every flagged square; any other side outside 0 and 1 compares owners with
    // kNoSeat.
    const short seat = (side == 0 || side == 1) ? m_sTradePlayers[side] : kNoSeat;
    int n = 0;
    for (short sq = 0; sq < kSquares; ++sq) {
        if (m_bTradeFlags[sq] && (side == -1 || m_sOwner[sq] == seat))
            ++n;
    }
    return n;
}

bool Game::willHousesBeSoldForTrade(const TradeData* offer, short side)
{
    return anyOfferedSquare(offer, side,
        [this](short sq) { return !isPropertyEmpty(static_cast<short>(getPropertyGroupID(sq))); });
}

bool Game::areMortgagedPropertiesUpForTrade(const TradeData* offer, short side)
{
    return anyOfferedSquare(offer, side, [this](short sq) { return isPropertyMortgaged(sq); });
}

void Game::backupTradeData()
{
    // Acceptances are saved too, but restoreTradeData brings back only money, flags and jail cards
    // and then withdraws both acceptances.
    m_iTradeBackupMoney = m_iTradeMoney;
    for (int i = 0; i < kSquares; ++i)
        m_bTradeBackupFlags[i] = m_bTradeFlags[i];
    for (int i = 0; i < 2; ++i) {
        m_bTradeBackupJailCards[i] = m_bTradeJailCards[i];
        m_bTradeBackupAccepted[i] = m_bTradeAccepted[i];
    }
    m_iTradeBackupState = 1;
}

void Game::restoreTradeData()
{
    m_iTradeMoney = m_iTradeBackupMoney;
    for (int i = 0; i < kSquares; ++i)
        m_bTradeFlags[i] = m_bTradeBackupFlags[i];
    for (int i = 0; i < 2; ++i)
        m_bTradeJailCards[i] = m_bTradeBackupJailCards[i];
    withdrawTradeAcceptance();
    m_iTradeBackupState = 1;
}

bool Game::canPerformTrade()
{
    int unowned = 0;
    for (short sq = 0; sq < kSquares; ++sq) {
        if (m_sOwner[sq] == kOwnerNone)
            ++unowned;
    }
    // Until a property is sold only a jail card can change hands.
    if (unowned != (isRushBoard() ? kSpeedBoardProperties : kClassicProperties))
        return true;
    for (short s = 0; s < m_sNumPlayers && s < kSeats; ++s) {
        if (getPlayer(s)->hasJailCard(0) || getPlayer(s)->hasJailCard(1))
            return true;
    }
    return false;
}

std::vector<short> Game::getRushModeSpecialTradePropertieList(short seat)
{
    std::vector<short> list;
    // Scans only the board's squares, capped at kSquares.
    const int size = getBoardSize() < kSquares ? getBoardSize() : kSquares;
    for (short sq = 0; sq < size; ++sq) {
        const short owner = m_sOwner[sq];
        // Skips unowned squares, whose owner codes are negative, and the asking seat's own
        // squares; what remains is listed when its owner lacks the full group.
        if (owner < 0 || owner == seat)
            continue;
        if (!doesPlayerOwnGroup(owner, static_cast<short>(getPropertyGroupID(sq))))
            list.push_back(sq);
    }
    return list;
}
