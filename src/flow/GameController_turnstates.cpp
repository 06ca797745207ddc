// Entry actions of the states that open and carry a seat's turn: 15 (start
// of a turn), 16 (the turn continues), 17 (the dice are thrown) and 35 (a
// computer or remote seat decides).
#include "flow/GameController.h"

#include "rules/GameType.h"

#include "flow/ControllerEvents.h"
#include "flow/TextFormat.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "flow/events/Records.h"
#include "screens/Screen_CombatText.h"
#include "screens/Screen_InGame.h"
#include "screens/Screen_Purchase.h"
#include "ui/ScreenManager.h"

using Qorv::VantryDavivov::ScreenManager;

namespace {

// True when the UI manager exists and reports a visible dialog for the given flags, with false in
// the eighth position; a missing UI manager counts as no dialog.
bool AnyDialogButAuction()
{
    UIManager* ui = UIManager::getInstance();
    return ui != nullptr
        && ui->isDialogVisible(true, true, true, true, true, true, true, false, true);
}

} // namespace

void GameController::enterTurnStart()
{
    // Advances to the next seat first, so every read below concerns the new current player.
    m_Game.nextTurn();
    Player* p = currentPlayer();
    const short current = m_Game.getCurrentPlayerID();
    if (!isNetworkGame() && p->isHuman()) {
        // In table-top mode the dice, screens 16 and 25 and the HUD turn to the seat's
        // orientation. Otherwise, with at least two humans left, a hand-over dialog from the
        // previous seat is prepared and m_iPassDeviceSeat records the new seat.
        if (m_Game.m_bTableTopMode) {
            const int orientation = p->getScreenOrientation();
            m_BoardManager.getDiceManager().setDiceOrientation(orientation);
            ScreenManager::GetInstance()->GetScreenById(16)->SetUIOrientation(orientation);
            ScreenManager::GetInstance()->GetScreenById(25)->SetUIOrientation(orientation);
            postUIValue(kUiSeatOrientation, orientation);
        } else if (m_Game.getNumberOfHumanPlayersLeft() >= 2) {
            preparePassPhoneDialog(current, m_Game.getPreviousPlayerID());
            m_iPassDeviceSeat = current;
        }
    }
    // The turn is logged only while more than one player is left.
    if (m_Game.getNumberOfPlayersLeft() > 1) {
        formatMessage(0xc3697a76, {tokenName(current)});
        addEventToLog(m_szMessageText, true);
    }
    Player* previous = m_Game.getPlayer(m_Game.getPreviousPlayerID());
    // The camera turns to the player when the new or the previous seat is human.
    if (p->isHuman() || (previous != nullptr && previous->isHuman()))
        m_BoardManager.lookAtCurrentPlayer(0.5f);
    autosaveStep();
    postUI(kUiCurrentPlayer, new EventCurrentPlayer {current, m_Game.getNextPlayerID()});
}

// The seat owns every property but one of a colour group, and another seat
// owns that one.
bool GameController::oneSquareShortOfGroup()
{
    const short seat = m_Game.getCurrentPlayerID();
    // Checks groups 1 to 8. For example, a group of three where the seat owns two squares and
    // another seat owns one gives true; if the third square is unowned, others is 0 and the result
    // is false.
    for (int group = 1; group <= 8; ++group) {
        int squares = 0, mine = 0, others = 0;
        for (short sq = 0; sq < m_Game.getBoardSize(); ++sq) {
            if (m_Game.getPropertyGroupID(sq) != group)
                continue;
            ++squares;
            const short owner = m_Game.getPropertyOwner(sq);
            if (owner == seat)
                ++mine;
            else if (owner >= 0)
                ++others;
        }
        if (squares > 1 && mine == squares - 1 && others == 1)
            return true;
    }
    return false;
}

void GameController::showTurnTutorials()
{
    Player* p = currentPlayer();
    // Shows at most one tutorial per call, the first that applies in this order; tutorial 16 also
    // sets m_bSkipRollButtonStep so enterTurn holds back the roll button.
    if (!shouldShowTutorials() || !p->isHuman())
        return;
    const int type = m_Game.getGameType();
    if (p->getCash() < 0 && !getTutorialDisplayed(21) && !AnyDialogButAuction()) {
        showTutorial(21, nullptr, -1, -1, 0, 0);
    } else if (m_bHumanPassedStart && !throwsSpeedDie(type) && !getTutorialDisplayed(7)) {
        showTutorial(7, nullptr, -1, -1, 0, 0);
    } else if (m_bHumanPaidUtilityRent && type == kGameTypeSpeedDie && !getTutorialDisplayed(39)) {
        showTutorial(39, nullptr, -1, -1, 0, 0);
    } else if (m_bHumanCompletedGroup) {
        showTutorial(16, nullptr, -1, -1, 0, 0);
        m_bSkipRollButtonStep = 1;
    } else if (oneSquareShortOfGroup()) {
        showTutorial(8, nullptr, -1, -1, 0, 0);
    }
}

void GameController::enterTurn()
{
    Player* p = currentPlayer();
    DiceManager& dice = m_BoardManager.getDiceManager();
    dice.setDiceInAir(p->isHuman());
    autosaveStep();
    // This and the next two branches leave early, so the decide and roll-button steps below run
    // only when none of them applies.
    if (m_bLevelUpPending && m_Game.m_bSavedFlagB && isSpeedBoardGame() && !isNetworkGame()
        && !p->isRemote()) {
        postUI(kUiHideHud);
        m_Game.m_bSavedFlagB = false;
        autosaveStep();
        m_BoardManager.TokenUpdateOnPassGoSkipAnim();
        return;
    }
    if (m_Game.m_bSavedFlagA && !p->isRemote()) {
        m_Game.m_bSavedFlagA = false;
        setState(kStateShowSquare);
        return;
    }
    // The rush event is taken by a local human with no property to buy, or by a computer seat with
    // no after-move action; either way it is logged, the state moves to kStateSpeedMascot and the
    // event is reset.
    if (dice.isRushMrVantryEvent() && !p->isInJail()) {
        if (isLocalHuman(p) && !m_Game.doesPlayerHaveChoiceToBuyProperty()) {
            OnRushModeMrVantryLogEvent();
            const short square = p->getSquare();
            // When the seat owns the square it stands on, screen 12 is hidden and the square is
            // passed to asyncSetProperty.
            if (m_Game.getPropertyOwner(square) == m_Game.getCurrentPlayerID()) {
                ScreenManager::GetInstance()->GetScreenById(12)->hide(0);
                m_BoardManager.asyncSetProperty(square);
            }
            setState(kStateSpeedMascot);
            dice.resetRushModeEvent();
            return;
        }
        if (!p->isHuman() && m_Game.getAfterMoveAction() == 0) {
            OnRushModeMrVantryLogEvent();
            setState(kStateSpeedMascot);
            dice.resetRushModeEvent();
            return;
        }
    }
    m_bDecideStep = 0;
    // A seat not played on this device goes to kStateDecide.
    if (!isLocalHuman(p)) {
        setState(kStateDecide);
        return;
    }
    if (m_BoardManager.getSelectedProperty() != -1) {
        postUIValue(kUiShowDock, 1);
        enableDockIconsFromGameState();
    }
    m_bSkipRollButtonStep = 0;
    showTurnTutorials();
    // The roll button is shown the first time and placed again on later turns, unless a tutorial
    // asked to skip it.
    if (!m_bSkipRollButtonStep && canShowRollButton()) {
        if (m_bRollButtonShown) {
            postUI(kUiPlaceRollButton);
        } else {
            m_bRollButtonShown = 1;
            postUI(kUiShowRollButton);
        }
    }
    TryRejoinClient();
}

void GameController::enterDiceThrown()
{
    m_iDiceResultStep = 0;
    // The touch flag, which kCtlRoll clears, picks how the dice are rolled.
    m_BoardManager.rollDice((m_uFlags & kFlagTouchThrow) != 0);
    enableDockIconsFromGameState();
}

void GameController::enterDecide()
{
    TryRejoinClient();
    m_bDecideStep = 0;
    Player* p = currentPlayer();
    DiceManager& dice = m_BoardManager.getDiceManager();
    if (isLocalHuman(p) && dice.isRushMrVantryEvent()) {
        OnRushModeMrVantryLogEvent();
        setState(kStateSpeedMascot);
        dice.resetRushModeEvent();
    }
    // A local human goes on to kStateTurn; a remote seat's rush event is dropped, and a computer
    // seat stays here with the dock refreshed.
    if (isLocalHuman(p)) {
        setState(kStateTurn);
        return;
    }
    if (p->isRemote())
        dice.resetRushModeEvent();
    enableDockIconsFromGameState();
}
