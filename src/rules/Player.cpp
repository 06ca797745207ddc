/*
 * Implements a seat's setup, turn start, movement, going to jail, release from jail and one-off
 * bonus flags, all against its Game. init binds the seat to a game and a seat number. startGame
 * resets the per-game state from the Game's starting cash and bonus rule. startTurn runs at each
 * turn's start. move, through restartMove, decides whether the turn ends and whether start was
 * passed. Jail entries and releases made here are reported through tellJail to any registered
 * callback.
 */
#include "rules/Player.h"

#include "board/BoardManager.h"
#include "rules/AIPlayerData.h"
#include "rules/Game.h"

const Player::LevelData Player::m_PlayerLevelData = {{1.0f, 1.2f}, {1.0f, 2.0f}, {3, 3}};
const int Player::m_RushHotelCostMultipliers[4] = {2, 2, 2, 3};
const int Player::m_RushHouseCountUsedForRent[4] = {2, 4, 1, 2};

void Player::init(Game* game, short seat)
{
    m_pGame = game;
    m_sPlayerID = seat;
    // Seat 0 starts as the human and the others as computer seats, until setHuman changes this.
    m_bHuman = (seat == 0);
    m_iLevel = kSpeedLevelBase;
    m_iHotelTier = kHotelTierBase;
}

void Player::startGame()
{
    m_iCash = m_pGame->getStartingCash();
    m_sSquare = 0;
    m_sPreviousSquare = 0;
    m_iPassedStartCount = 0;
    m_bTurnOver = false;
    m_bPassedStart = false;
    m_bSpeedDieActive = false;
    m_sJailTurns = kJailFree;
    m_iIncomeTaxDue = kNoTaxDue;
    m_sCreditor = kNoCreditor;
    m_iDebt = 0;
    m_bBankrupt = false;
    m_sTurnsSinceTradeOffer = 0;
    m_iTradeWillingness = 100;
    // Offers are remembered for the whole game, and only for it.
    for (RememberedTrade& offer : m_RememberedTrades)
        offer = RememberedTrade();
    m_bJailCards[0] = m_bJailCards[1] = false;
    m_iLevel = kSpeedLevelBase;
    m_iHotelTier = kHotelTierBase;
    m_bHadSpeedDieWhenJailed = false;
    m_iFreeHotelCards = 0;
    m_iFreeUpgradeCards = 0;
    // All bonuses available when the house rule is on (0), all used when off (-1).
    m_iBonusFlags = static_cast<int>(m_pGame->m_bBonusesOn) - 1;
    if (m_bHuman)
        m_iAILevelCurrent = kAILevelHard;
}

void Player::tellJail(bool inJail)
{
    if (m_pJailCallback != nullptr)
        m_pJailCallback(m_sPlayerID, inJail);
}

void Player::startTurn()
{
    // Jail turns count up from 0 while jailed. A release by double is held until the next turn
    // starts, then becomes free, and that is when the release is reported.
    if (m_sJailTurns >= 0) {
        ++m_sJailTurns;
    } else if (m_sJailTurns == kJailReleasedByDouble) {
        m_sJailTurns = kJailFree;
        tellJail(false);
    }
    Qorv::VantryDavivov::AIPlayerData& ai = GetAIPlayerData();
    // Willingness drops by the asked loss after the seat was asked to trade; otherwise it drops by
    // the per-turn loss only once below 100. It is clamped at 0, so 5 less 10 gives 0.
    if (m_bAskedToTrade)
        m_iTradeWillingness -= ai.GetAIData(Qorv::VantryDavivov::kAIWillingnessLossWhenAsked);
    else if (m_iTradeWillingness <= 99)
        m_iTradeWillingness -= ai.GetAIData(Qorv::VantryDavivov::kAIWillingnessLossPerTurn);
    if (m_iTradeWillingness < 0)
        m_iTradeWillingness = 0;
    m_bAskedToTrade = false;
    m_bPassedStart = false;
    m_bTurnOver = false;
    ++m_sTurnsSinceTradeOffer;
    m_iIncomeTaxDue = kNoTaxDue;
    m_sJailCardAskedSeat = kNoSeat;
}

short Player::move(short steps)
{
    const int size = static_cast<int>(m_iBoardSquareCount);
    m_sPreviousSquare = m_sSquare;
    // The double modulo keeps backward moves on the board: from square 2 with -5 on 40 squares,
    // (-3 % 40 + 40) % 40 = 37.
    m_sSquare = static_cast<short>((((m_sSquare + steps) % size) + size) % size);
    m_pGame->setCardRentModifier(false);
    return restartMove();
}

short Player::restartMove()
{
    // A double keeps the turn going, unless this move is the release from jail by a double.
    if (!m_pGame->rolledDoubles() || m_sJailTurns == kJailReleasedByDouble)
        m_bTurnOver = true;
    // Passing start is detected by wrapping to a lower square, as in 38 to 3, which also turns on
    // the speed die.
    if (m_sSquare < m_sPreviousSquare) {
        m_bPassedStart = true;
        m_bSpeedDieActive = true;
        ++m_iPassedStartCount;
    } else {
        m_bPassedStart = false;
    }
    // The square changed, so the landing chances are recomputed.
    recomputeChanceToLandOnProperties();
    return m_sSquare;
}

void Player::gotoJail()
{
    BoardManager& board = m_pGame->board();
    board.getDiceManager().resetRushModeEvent();
    // On the rush board the raised level is remembered; on other boards, whether the speed die was
    // active.
    m_bHadSpeedDieWhenJailed
        = m_pGame->isRushBoard() ? (m_iLevel == kSpeedLevelRaised) : m_bSpeedDieActive;
    board.downgradeToken(m_pGame->isAnimationsEnabled(), m_sPlayerID, true, true, false);
    m_sJailTurns = 0;
    m_bPassedStart = false;
    m_sPreviousSquare = m_sSquare;
    m_sSquare = static_cast<short>(board.GetJailSquareIndex());
    // Going to jail ends the turn even after a double.
    m_bTurnOver = true;
    recomputeChanceToLandOnProperties();
    tellJail(true);
}

bool Player::atMaxTurnsInJail() const
{
    return m_sJailTurns >= m_pGame->getMaxJailTurns();
}

int Player::payToGetOutOfJail(bool force)
{
    const int bail = m_pGame->getBail();
    // Refuses only when the payment is not forced, cash is below the bail and the bail is
    // non-negative; a forced payment is always made.
    if (!force && m_iCash < bail && bail >= 0)
        return 0;
    m_pGame->changeMoney(m_sPlayerID, kBank, bail, kMoneyBail);
    m_sJailTurns = kJailFree;
    tellJail(false);
    return 1;
}

int Player::useGetOutOfJailFreeCard(int deck)
{
    if (!m_bJailCards[0] && !m_bJailCards[1])
        return 0;
    m_sJailTurns = kJailFree;
    tellJail(false);
    int used = 0;
    // The requested deck is used when its card is held; otherwise deck 1 if held, else deck 0,
    // which the check above guarantees. Deck -1 with both cards held uses deck 1.
    if (deck >= 0 && deck < 2 && m_bJailCards[deck])
        used = deck;
    else if (m_bJailCards[1])
        used = 1;
    m_bJailCards[used] = false;
    // The used card is returned to its deck in the Game.
    m_pGame->setGetOutOfJailCardInDeck(static_cast<short>(used), true);
    return 1;
}

void Player::setJailCard(int deck, bool held)
{
    if (deck >= 0 && deck < 2)
        m_bJailCards[deck] = held;
}

void Player::markCheatAsUsed(int bit, bool used)
{
    // A set bit means used, matching isCheatAvailable, which tests for a clear bit.
    if (used)
        m_iBonusFlags |= (1 << bit);
    else
        m_iBonusFlags &= ~(1 << bit);
}
