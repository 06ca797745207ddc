// Events of a seat's turn: the dock's turn buttons, the HUD's first set-up,
// the dice, the speed die's follow-ups, leaving a choice and the end-turn
// timer.
#include "flow/GameController.h"

#include "flow/ControllerEvents.h"
#include "flow/UIEvents.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "flow/events/Records.h"
#include "screens/Screen_InGame.h"
#include "ui/ScreenManager.h"

using Qorv::VantryDavivov::Screen_InGame;
using Qorv::VantryDavivov::ScreenManager;

// Queues a question dialog with the given text and the event sent on acceptance; no event handler
// is set, unlike the trade dialogs.
void GameController::confirmQuestion(uint32_t textId, int acceptEvent)
{
    char16_t text[256];
    Utils::getString(textId, text, 256);
    DialogInit d = makeDialog(DialogInit::kQuestion, text);
    d.acceptExitEvent = acceptEvent;
    queueDialog(d);
}

// Returns false only for ids it does not handle, so the caller can pass them on; result is always
// 1.
bool GameController::handleTurnEvent(unsigned id, void* data, int& result)
{
    result = 1;
    Player* p = currentPlayer();
    switch (id) {
    // Both speed-die events act only while waiting on the speed die: the shown die goes on to
    // after the move, and the closed tutorial goes on to the token's move.
    case kCtlSpeedDieShown:
        if (m_eState == kStateSpeedDieWait)
            setState(kStateAfterMove);
        return true;
    case kCtlSpeedDieTutorialClosed:
        if (m_eState == kStateSpeedDieWait)
            setState(kStateTokenMove);
        return true;
    case kCtlSpeedTripleTutorialClosed:
        setState(kStateSpeedAnySquare);
        m_BoardManager.getDiceManager().resetRushModeEvent();
        return true;
    case kCtlStartingPlayerConfirmed:
        // The host, or a local game, ends the pending turn and starts the next one.
        if (m_Game.isServer() || !isNetworkGame()) {
            m_Game.endTurn();
            setState(kStateTurnStart);
        } else {
            m_ePreviousState = m_eState;
            m_eState = kStateDecide; // a client waits for the host's turn without entry actions
        }
        return true;
    case kCtlHudEntered:
        hudEntered();
        return true;
    case kCtlShowRollButton:
        if (canShowRollButton())
            postUI(kUiPlaceRollButton);
        return true;
    case kCtlUseJailCard:
        playerAttemptsToUseJailCard();
        return true;
    case kCtlPayBail:
        playerAttemptsToPayBail();
        return true;
    case kCtlRoll:
        // A seat in debt settles it before it may roll again: the rules
        // model keeps one creditor per seat.
        if (m_eState == kStateTrade || m_eState == kStateBuild || m_eState == kStateFairTrade
            || m_eState == kStateStealTrade || p->getCash() < 0)
            return true;
        // Clearing the touch flag makes enterDiceThrown roll without the touch throw.
        m_uFlags &= ~kFlagTouchThrow;
        setState(kStateDiceThrown);
        return true;
    case kCtlBonusRoll:
        setState(kStateBonusRoll);
        return true;
    case kCtlTrade:
        // Trading is refused while the dice are thrown or during building.
        if (m_eState == kStateDiceThrown || m_eState == kStateBuild)
            return true;
        m_bTradeRequestPending = 0;
        setState(kStateTrade);
        return true;
    case kCtlBack:
        leaveChoice();
        return true;
    case kCtlGiveUpDebt:
        // Accepting this question sends kCtlPayToLeaveJail, which pays out of jail if needed and
        // ends the turn.
        confirmQuestion(0x5bc2b44c, kCtlPayToLeaveJail);
        return true;
    case kCtlResign:
        // The question text depends on whether exactly one human seat is left.
        confirmQuestion(m_Game.getNumberOfHumanPlayersLeft() != 1 ? 0x10da667c : 0xb62f910c,
            kCtlBankruptConfirmed);
        return true;
    case kCtlBankruptConfirmed:
        resignSeat();
        return true;
    case kCtlEndTurn:
        // During building, a non-zero low byte in the payload keeps the turn from ending.
        if (m_eState == kStateBuild && (reinterpret_cast<uintptr_t>(data) & 0xFF) != 0)
            return true;
        setState(kStateEndTurn);
        return true;
    case kCtlPaused:
        // When the dice's touch state reads 2, the throw is undone: the state returns to
        // kStateTurn, the dock is refreshed and the dice are cancelled.
        if (m_BoardManager.getDiceManager().touchCancelled() == 2) {
            setState(kStateTurn);
            enableDockIconsFromGameState();
            m_BoardManager.cancelDice(true);
        }
        m_uFlags |= kFlagPaused;
        return true;
    case kCtlBailApproved:
        playerApprovesPayingBail();
        if (p->isTurnOver())
            setState(kStateTokenMove);
        enableDockIconsFromGameState();
        return true;
    case kCtlJailCardApproved:
        playerApprovesUsingJailCard();
        setState(p->isTurnOver() ? kStateTokenMove : kStateTurn);
        return true;
    case kCtlPayToLeaveJail:
        if (p->isInJail())
            p->payToGetOutOfJail(true);
        setState(kStateEndTurn);
        return true;
    case kCtlDiceOrientation: {
        const uintptr_t value = reinterpret_cast<uintptr_t>(data);
        // Any value with bit 1 set becomes 2: 3 gives 2, and 1 stays 1.
        m_BoardManager.getDiceManager().setDiceOrientation((value & 2) != 0 ? 2 : int(value));
        return true;
    }
    case kCtlJailTutorialClosed:
        m_eState = m_eSavedState; // the parked state becomes the previous state of 41
        setState(kStateEndTurn);
        m_eSavedState = kStateNone;
        return true;
    case kCtlFlyInEnded:
        // Moves the dice result step from 1 to 2, and only while the dice are thrown.
        if (m_eState == kStateDiceThrown && m_iDiceResultStep == 1)
            m_iDiceResultStep = 2;
        return true;
    case kCtlRestartTurnTimer:
        // Only a running timer, one not at zero, is reset to 20.
        if (s_endTurnTimer != 0.0f)
            s_endTurnTimer = 20.0f;
        return true;
    default:
        return false;
    }
}

// Sends the HUD its start-up picture: players, cash, dock icons, bankrupt seats, current and next
// player, and jail status. It runs only while a game runs or in kStateNewGame, and it sets
// m_bTurnsStarted.
void GameController::hudEntered()
{
    if (!m_Game.isGameRunning() && m_eState != kStateNewGame)
        return;
    generateAndSendEventSetPlayers();
    for (short s = 0; s < m_Game.getNumPlayers(); ++s)
        postUI(kUiPlayerMoney, new EventSetPlayerMoney {s, m_Game.getPlayer(s)->getCash()});
    ++m_iPendingDockUpdates;
    postUI(kUiDockIcons);
    for (short s = 0; s < m_Game.getNumPlayers(); ++s) {
        if (m_Game.getPlayer(s)->isBankrupt())
            postUIValue(kUiSeatBankrupt, s);
    }
    postUI(kUiCurrentPlayer,
        new EventCurrentPlayer {m_Game.getCurrentPlayerID(), m_Game.getNextPlayerID()});
    updateAllPlayersHUDJailStatus();
    m_bTurnsStarted = 1;
}

// A back press leaves building or the manage override, backs out of a trade screen, or ends a
// bonus roll by clearing every square's highlight and restoring the previous state; other states
// ignore it.
void GameController::leaveChoice()
{
    if (m_eState == kStateBuild || m_eNetworkOverrideState == kOverrideManage) {
        handleEvent(kCtlLeaveBuildAsk, nullptr);
    } else if (m_eState == kStateFairTrade || m_eState == kStateStealTrade
        || m_eState == kStateTrade) {
        postUI(kUiTradeBack);
    } else if (m_eState == kStateBonusRoll) {
        for (int sq = 0; sq < m_BoardManager.GetBoardSquareCount(); ++sq)
            m_BoardManager.setPropertyHighlight(sq, 0);
        setState(m_ePreviousState);
    }
}

void GameController::resignSeat()
{
    // The seat is read before goBankrupt. The game ends only if it is over and the number of human
    // seats left is not 1; otherwise the turn ends.
    const short seat = m_Game.getCurrentPlayerID();
    currentPlayer()->goBankrupt(true);
    static_cast<Screen_InGame*>(ScreenManager::GetInstance()->GetScreenById(Screen_InGame::kId))
        ->setPlayerBankrupt(seat, true);
    if (m_Game.isGameOver() && m_Game.getNumberOfHumanPlayersLeft() != 1) {
        handleEvent(kCtlEndGame, nullptr);
        return;
    }
    setState(kStateEndTurn);
}
