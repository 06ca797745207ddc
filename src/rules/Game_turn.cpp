/*
 * Drives the turn cycle: resetting state at game start, choosing who moves next, rolling and
 * recording dice, moving the token and deciding what the landed square calls for. startGame resets
 * squares, decks, bank and deals before dealing starting properties. nextTurn relies on
 * getNextPlayerID, which keeps the same seat after doubles. A roll passes through finishDiceRoll,
 * which sets the move total and doubles count that moveCurrentPlayer and isSnakeEyesRoll read.
 * getAfterMoveAction then returns a kAfterMove code, drawing cards or applying special squares
 * itself.
 */
#include "rules/Game.h"

#include "board/BoardManager.h"
#include "engine/txutility/TXUtil.h"
#include "rules/AIPlayerData.h"
#include "rules/AuctionCodes.h"
#include "rules/DecisionCode.h"
#include "rules/HouseRuleCodes.h"
#include "rules/Player.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"

void Game::setStartingPlayer(short seat)
{
    // One before the chosen seat, so that nextTurn gives it.
    const short s = (seat != 0) ? seat : m_sNumPlayers;
    m_sCurrentPlayer = static_cast<short>(s - 1);
    m_sPreviousPlayer = m_sCurrentPlayer;
}

void Game::startGame()
{
    m_bGameRunning = false;
    m_bSavedFlagB = m_bSavedFlagC = m_bControllerFlagD = false;
    m_sControllerAuctionState[0] = m_sControllerAuctionState[1] = kNoSeat;
    m_sControllerAuctionState[2] = -1;
    m_sTurnCount = 0;
    m_bLandedOnUnowned = false;
    resetSquaresForStart();
    // A current seat below kNoSeat or at or past the player count falls back to kNoSeat, so a
    // value left by setStartingPlayer survives the reset.
    if (m_sCurrentPlayer < kNoSeat || m_sCurrentPlayer >= m_sNumPlayers)
        m_sCurrentPlayer = kNoSeat;
    m_sPreviousPlayer = 0;
    for (short s = 0; s < m_sNumPlayers; ++s)
        getPlayer(s)->startGame();
    m_sMoveTotal = 0;
    m_sDoublesCount = 0;
    m_bRolledDoubles = false;
    m_bCheatRoll = false;
    // m_iRandomSeed is taken right after reseeding, as rollDice does, so it follows TXUtil's
    // current seed.
    tarnex::TXUtil::reseedCRandom();
    m_iRandomSeed = tarnex::TXUtil::m_iRndSeed;
    resetDecksForStart();
    resetBankForStart();
    resetDealsForStart();
    // payJackpot moves money only while this flag is true, and starting properties are dealt after
    // it is set.
    m_bGameRunning = true;
    setupStartingProperties();
    for (int sq = 0; sq < kSquares; ++sq) {
        m_sLandedCount[sq] = 0;
        m_iPropertyIncome[sq] = 0;
    }
    // Collecting jackpot rules start empty; a fixed jackpot keeps its amount.
    if (jackpotCollects(m_iJackpotRule))
        m_iJackpot = 0;
    m_DiceStats = DiceStats();
}

void Game::resetSquaresForStart()
{
    const int size = getBoardSize();
    for (int sq = 0; sq < kSquares; ++sq) {
        m_sHouses[sq] = kLevelUnimproved;
        // Squares past the board size, and squares whose group is below kGroupFirstColour, are
        // marked as not property; the rest start unowned.
        m_sOwner[sq] = (sq < size && m_Squares[m_iBoard][sq].groupId >= kGroupFirstColour)
            ? kOwnerNone
            : kOwnerNotProperty;
    }
}

void Game::resetDecksForStart()
{
    m_CardDeckManager.SetLastDeck(-1);
    for (int d = 0; d < CardDeckManager::kDeckCount; ++d) {
        m_CardDeckManager.SetLastCard(d, -1);
        m_CardDeckManager.SetGetOutJailCardRemoved(d, false);
    }
    m_bCardRentModifier = false;
    m_bHandlingCard = true;
    m_CardDeckManager.ShuffleDeck();
}

void Game::resetBankForStart()
{
    m_sHousesInBank = m_sMaxHouses;
    m_sHotelsInBank = m_sMaxHotels;
    cancelBuild();
    m_sBuildingPlayer = kNoSeat;
}

void Game::resetDealsForStart()
{
    m_bAuctionInProgress = false;
    clearAuctionBids();
    m_bTradeInProgress = false;
    cancelTrade();
    for (short s = 0; s < kSeats; ++s) {
        // Loops over all kSeats rather than the players in the game, so every seat's price-paid
        // and turns-owned data is zeroed.
        Qorv::VantryDavivov::AIPlayerData& ai = getPlayer(s)->GetAIPlayerData();
        for (short sq = 0; sq < kSquares; ++sq) {
            ai.SetPricePaidForProperty(sq, 0);
            ai.SetPropertyTurnsOwned(sq, 0);
        }
    }
}

void Game::clearAuctionBids()
{
    m_sAuctionWinner = kLeaderNoBid;
    m_iAuctionPrice = 0;
    m_bAuctionDecided = false;
    m_bAuctionTie = false;
    for (short s = 0; s < kSeats; ++s)
        m_iAuctionBids[s] = (s < m_sNumPlayers && !getPlayer(s)->isBankrupt()) ? kBidNone : kBidOut;
}

void Game::cancelTrade()
{
    if (m_Callbacks.itemTradedCB != nullptr)
        m_Callbacks.itemTradedCB(m_pCallbackUserData, m_sTradePlayers[0], m_sTradePlayers[1],
            kTradeCancelled, kTradeCancelled);
    // Live and backup copies are cleared together, and the backup state becomes -1.
    m_iTradeMoney = m_iTradeBackupMoney = 0;
    for (int i = 0; i < kSquares; ++i)
        m_bTradeFlags[i] = m_bTradeBackupFlags[i] = false;
    for (int i = 0; i < 2; ++i) {
        m_bTradeJailCards[i] = m_bTradeBackupJailCards[i] = false;
        m_bTradeAccepted[i] = m_bTradeBackupAccepted[i] = false;
    }
    m_bTradeInProgress = false;
    m_bTradeOpenNotified = false;
    m_iTradeBackupState = -1;
}

short Game::getNextPlayerID()
{
    Player* cur = (m_sCurrentPlayer >= 0) ? getPlayer(m_sCurrentPlayer) : nullptr;
    // The current seat keeps the turn only after doubles, while it is neither bankrupt nor in
    // jail, and not when the double just released it from jail. A negative current seat always
    // passes the turn on.
    const bool passes = cur == nullptr || cur->isBankrupt() || !m_bRolledDoubles || cur->isInJail()
        || cur->getJailTurns() == kJailReleasedByDouble;
    if (!passes)
        return m_sCurrentPlayer;
    short seat = m_sCurrentPlayer;
    for (int i = 0; i < m_sNumPlayers; ++i) {
        // Adding m_sNumPlayers keeps the modulo non-negative when the current seat is -1. Example
        // with 4 players: seat 3 wraps to 0, and -1 gives 0.
        seat = static_cast<short>((seat + 1 + m_sNumPlayers) % m_sNumPlayers);
        if (!getPlayer(seat)->isBankrupt())
            return seat;
    }
    return seat;
}

short Game::nextTurn()
{
    const short next = getNextPlayerID();
    // For the same seat only its turn-over flag is cleared. No turn is counted and m_sDoublesCount
    // is kept, so a third double can send it to jail.
    if (next == m_sCurrentPlayer) {
        getPlayer(next)->setTurnOver(false);
    } else {
        m_sPreviousPlayer = m_sCurrentPlayer;
        m_sCurrentPlayer = next;
        m_sDoublesCount = 0;
        Player* p = getPlayer(next);
        p->startTurn();
        p->DecayPricePaidForProperty();
        ++m_sTurnCount;
    }
    m_bCardRentModifier = false;
    m_bRolledDoubles = false;
    m_bCheatRoll = false;
    m_bLandedOnUnowned = false;
    for (short s = 0; s < kSeats; ++s)
        getPlayer(s)->recomputeChanceToLandOnProperties();
    return m_sCurrentPlayer;
}

void Game::rollDice()
{
    // All three dice are drawn before reseeding; the third enters only through
    // getRushDieNumberRollResult.
    const short d1 = static_cast<short>(1 + tarnex::TXUtil::randomInt(6));
    const short d2 = static_cast<short>(1 + tarnex::TXUtil::randomInt(6));
    const short d3 = static_cast<short>(1 + tarnex::TXUtil::randomInt(6));
    tarnex::TXUtil::reseedCRandom();
    m_iRandomSeed = tarnex::TXUtil::m_iRndSeed;
    finishDiceRoll(d1, d2, d3, false);
}

void Game::finishDiceRoll(short d1, short d2, short d3, bool cheat)
{
    Player* cur = getCurrentPlayer();
    if (cheat)
        cur->markCheatAsUsed(kBonusChosenRoll, true);
    m_bCheatRoll = cheat;
    m_cDie1 = static_cast<uint8_t>(d1);
    m_cDie2 = static_cast<uint8_t>(d2);
    m_cDie3 = static_cast<uint8_t>(d3);
    m_sMoveTotal = static_cast<short>(
        d1 + d2 + board().getDiceManager().getRushDieNumberRollResult(d1, d2, d3));
    if (!cheat) {
        // Kind 0 is a local human and kind 1 any other seat. The index clamps the two-dice total
        // to 2..12 and shifts it to 0..10. Example: 3 and 4 give index 5.
        const int kind = (cur->isHuman() && !cur->isRemote()) ? 0 : 1;
        const int t = d1 + d2 > 12 ? 12 : d1 + d2;
        const int index = t < 2 ? 0 : t - 2;
        ++m_DiceStats.rolls[kind];
        ++m_DiceStats.totals[kind][index];
        ++m_StatData.v[StatData::kHumanRolls + kind];
        ++m_StatData.v[(kind == 0 ? StatData::kHumanTotals : StatData::kComputerTotals) + index];
    }
    // With m_bCountDoubles false this roll leaves the doubles state untouched. It is set true
    // again afterwards, so only one roll is skipped.
    if (m_bCountDoubles) {
        m_bRolledDoubles = (d1 == d2);
        if (m_bRolledDoubles)
            ++m_sDoublesCount;
    }
    m_bCountDoubles = true;
}

void Game::moveCurrentPlayer(bool teleport)
{
    Player* cur = getCurrentPlayer();
    // A third double sends the player to jail instead of moving; countLanding then records
    // whichever square the player ends on.
    if (m_sDoublesCount >= 3) {
        cur->gotoJail();
    } else if (teleport) {
        board().teleportToken(cur->getPlayerID(), cur->getPreviousSquare());
        cur->restartMove();
    } else {
        cur->move(m_sMoveTotal);
    }
    countLanding(cur->getSquare());
}

bool Game::isSnakeEyesRoll() const
{
    return m_bHouseRulesOn && m_bSnakeEyesBonus && m_bRolledDoubles && m_sMoveTotal == 2;
}

bool Game::shouldPayrent(short owner)
{
    if (m_bHouseRulesOn && m_bNoRentInJail && owner >= 0 && owner < kSeats)
        return !getPlayer(owner)->isInJail();
    return true;
}

bool Game::canBuyProperty()
{
    if (m_bHouseRulesOn && m_bMustPassStartToBuy)
        return getCurrentPlayer()->getPassedStartCount() > 0;
    return true;
}

bool Game::doesPlayerHaveChoiceToBuyProperty()
{
    return m_bLandedOnUnowned && canBuyProperty();
}

int Game::getAfterMoveAction()
{
    // While the board is changing a token, m_bLandedOnUnowned is left as it was and nothing is
    // done.
    if (board().isChangingToken())
        return kAfterMoveNone;
    m_bLandedOnUnowned = false;
    Player* cur = getCurrentPlayer();
    const short sq = cur->getSquare();
    const int g = getPropertyGroupID(sq);
    if (g >= kGroupFirstColour) {
        const short owner = m_sOwner[sq];
        // A square awaiting auction is treated like an unowned one.
        if (owner == kOwnerNone || owner == kOwnerAwaitingAuction) {
            m_bLandedOnUnowned = true;
            return kAfterMoveUnowned;
        }
        return owner != cur->getPlayerID() ? kAfterMoveRent : kAfterMoveNone;
    }
    if (g == kGroupCardDeck1) {
        drawCard(1, cur->getPlayerID(), false);
        return kAfterMoveCardDeck1;
    }
    if (g == kGroupCardDeck0) {
        drawCard(0, cur->getPlayerID(), false);
        return kAfterMoveCardDeck0;
    }
    return specialSquareAction(sq);
}

int Game::specialSquareAction(short sq)
{
    Player* cur = getCurrentPlayer();
    BoardManager& b = board();
    if (sq == b.GetFreeRestSquareIndex())
        return payJackpot();
    if (sq == b.GetGoToJailSquareIndex()) {
        cur->gotoJail();
        return kAfterMoveGoToJail;
    }
    // The two tax squares charge differently on the rush board and the classic board.
    if (!isRushBoard() && sq == b.GetIncomeTaxSquareIndex()) {
        cur->payIncomeTax(kIncomeTaxFlat);
        return kAfterMoveTax;
    }
    if (!isRushBoard() && sq == b.GetLuxuryTaxSquareIndex()) {
        cur->payCreditCardDebt();
        return kAfterMoveLuxuryTax;
    }
    if (isRushBoard() && sq == b.GetIncomeTaxSquareIndex()) {
        cur->payEcoTaxFine();
        return kAfterMoveTax;
    }
    if (isRushBoard() && sq == b.GetLuxuryTaxSquareIndex()) {
        cur->paySpeedExcessFine();
        return kAfterMoveLuxuryTax;
    }
    return kAfterMoveNone;
}

int Game::payJackpot()
{
    // A positive fixed-jackpot rule pays m_iJackpot without emptying it; only collecting rules
    // reset it to 0.
    if (m_iJackpotRule == kJackpotNone)
        return kAfterMoveNone;
    const int amount = m_iJackpot;
    if (m_bGameRunning)
        changeMoney(kBank, m_sCurrentPlayer, amount, kMoneyJackpot);
    m_iLastJackpotPaid = amount;
    if (jackpotCollects(m_iJackpotRule))
        m_iJackpot = 0;
    return kAfterMoveJackpot;
}
