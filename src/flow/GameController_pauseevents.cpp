// Events that pause and resume a running game, take the player out of it
// (with or without saving), end it and record its statistics, bring a saved
// game back, and undo the rendering block of a full-screen interruption.
#include "flow/GameController.h"

#include "flow/ControllerEvents.h"
#include "flow/UIEvents.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "rules/SaveGameMgr.h"
#include "screens/Screen_InGame.h"
#include "services/AdManager.h"
#include "ui/ScreenManager.h"

using Qorv::VantryDavivov::Screen_InGame;
using Qorv::VantryDavivov::ScreenManager;

bool GameController::handlePauseEvent(unsigned id, void*, int& result)
{
    // The result is set to 1 before the switch, so every handled case reports 1. False is returned
    // only for ids this handler does not own, which leaves them to other handlers.
    result = 1;
    switch (id) {
    case kCtlExitToMenu:
    case kCtlLeaveToMenu:
        exitGameToMainMenu();
        return true;
    // This exit does not act at once. It queues a busy dialog whose shownEvent is
    // kCtlResumeLoadedGame, so the loaded game resumes only after that dialog has been shown.
    case kCtlLoadScreenExit: {
        char16_t text[256];
        Utils::getString(0xdd05b656, text, 256);
        DialogInit d = makeDialog(DialogInit::kBusy, text);
        d.showSecondary = 1;
        d.shownEvent = kCtlResumeLoadedGame;
        queueDialog(d);
        return true;
    }
    case kCtlResumeLoadedGame:
    case kCtlAutosaveResumed:
        // The state change is not made here; it is stored in m_eDeferredState. m_bAuctionPending
        // lets a later entry of kStateAuctionResume restore the saved auction fields instead of
        // starting a new auction.
        m_bAuctionPending = 1;
        m_eDeferredState = kStateLoadedGame;
        return true;
    case kCtlQuitWithSave:
        prepareQuitDialog(true);
        return true;
    case kCtlQuit:
        prepareQuitDialog(false);
        return true;
    case kCtlSaveAndLeave:
        // A slot of -1 means the game has no save slot yet. If the save manager also reports no
        // room for another game, the player must confirm first, and the confirmed event then saves
        // and leaves through the same two calls. With no save manager, the game saves directly.
        if (m_iCurrentSaveSlot == -1 && m_pSaveGameMgr != nullptr
            && !m_pSaveGameMgr->isRoomForAnotherGame()) {
            confirmQuestion(0x47c54157, kCtlSaveAndLeaveConfirmed);
            return true;
        }
        performSave();
        exitGameToMainMenu();
        return true;
    case kCtlSaveAndLeaveConfirmed:
        performSave();
        exitGameToMainMenu();
        return true;
    case kCtlEndGame:
        endGameAndLeave();
        return true;
    case kCtlQuitCancelled:
        postUI(kUiQuitCancelled);
        return true;
    case kCtlPauseRequest:
        m_bPauseRequested = 1;
        postUIValue(kUiPause, (m_uFlags & kFlagNoAutosave) == 0);
        return true;
    case kCtlResume:
        resumeFromPause();
        return true;
    case kCtlLeaveFinishedGame:
    case kCtlLeaveFinishedGameAlt:
        leaveFinishedGame();
        return true;
    case kCtlInterruptionEnded:
        // The interruption bit is always cleared, but nothing else changes while the game is still
        // suspended. Otherwise rendering stays blocked when m_bKeepRenderingBlocked is set. A game
        // that reached game over during the interruption then goes to the main menu.
        m_uFlags &= ~kFlagInterruption;
        if ((m_uFlags & kFlagSuspended) != 0)
            return true;
        if (m_bKeepRenderingBlocked)
            m_uFlags |= kFlagRenderingBlocked;
        else
            m_uFlags &= ~(kFlagRenderingBlocked | kFlagInterruption);
        if (m_eState == kStateGameOver)
            exitGameToMainMenu();
        return true;
    default:
        return false;
    }
}

void GameController::endGameAndLeave()
{
    // m_bGameWon is cleared before endGame, so a game ended this way is never recorded as won.
    // Bankruptcy is read only for this device's seat, and only in a network game. Statistics are
    // saved after endGame has recorded the result.
    m_bGameWon = 0;
    bool bankrupt = false;
    if (isNetworkGame())
        bankrupt = m_Game.getPlayer(thisDeviceSeat())->isBankrupt();
    m_Game.endGame(bankrupt, m_bGameWon);
    saveStatistics();
    // The autosave is erased so the ended game cannot be brought back. Without a save manager this
    // step is skipped.
    if (m_pSaveGameMgr != nullptr)
        m_pSaveGameMgr->erase(m_pSaveGameMgr->getAutosaveId(), false);
    exitGameToMainMenu();
}

void GameController::leaveFinishedGame()
{
    // The ad check is skipped only when the first game is finished and m_iAge is -1. Otherwise an
    // interstitial shows when ads are enabled, the winner exists and is human, and the first game
    // has been finished.
    if (!(m_bFinishedFirstGame && m_iAge == -1)) {
        auto* ads = Qorv::VantryDavivov::AdManager::Get();
        Player* winner = m_Game.getPlayer(m_Game.getWinnerID());
        if (ads->m_bEnabled && winner != nullptr && winner->isHuman() && m_bFinishedFirstGame)
            ads->ShowInterstitial(5);
    }
    if (m_pSaveGameMgr != nullptr)
        m_pSaveGameMgr->erase(m_pSaveGameMgr->getAutosaveId(), false);
    exitGameToMainMenu();
}

void GameController::resumeFromPause()
{
    Screen_InGame* hud = static_cast<Screen_InGame*>(
        ScreenManager::GetInstance()->GetScreenById(Screen_InGame::kId));
    // The player and the state are read before any state change below, so every later test sees
    // the state from before the resume.
    Player* p = currentPlayer();
    const int s = m_eState;
    bool done = false;
    // In a local game, a pending m_bSavedFlagC re-evaluates the square the token stands on, unless
    // dice, a token move or the jail sequence is underway. The flag is cleared so the
    // re-evaluation happens once.
    if (m_Game.m_bSavedFlagC && !isNetworkGame() && !p->isRemote() && s != kStateDiceThrown
        && s != kStateTokenMove && s != kStateGoToJail) {
        m_Game.m_bSavedFlagC = false;
        m_bPauseRequested = 0;
        hud->SetPauseButtonVisible(true);
        setState(kStateReevaluateSquare);
        done = true;
    }
    if (!done) {
        ScreenManager* screens = ScreenManager::GetInstance();
        // The HUD is shown through the UI only for a normal turn of a human who is not bankrupt:
        // no screen 35 or 28 pushed, no auction, no move or dice state, and the game not over. In
        // every other case the pause request is cleared and the pause button is shown directly.
        const bool turnPrompt = !screens->IsScreenPushedOrBeingPushed(35)
            && !screens->IsScreenPushedOrBeingPushed(28) && !m_Game.isAuctionInProgress()
            && p->isHuman() && !p->isBankrupt() && s != kStateDiceThrown && s != kStateTokenMove
            && s != kStateReevaluateSquare && s != kStateSpeedMove && s != kStateGoToJail
            && !m_Game.isGameOver();
        if (turnPrompt) {
            postUI(kUiShowHud);
        } else {
            m_bPauseRequested = 0;
            hud->SetPauseButtonVisible(true);
        }
    }
    if (m_eState == kStateNewGame)
        enableDockIconsFromGameState();
    m_uFlags &= ~kFlagPaused;
    // The override flag is reset and cards are dealt only when no network override is active.
    if (m_eNetworkOverrideState == kOverrideNone) {
        Utils::s_networkOverriding = 0;
        m_BoardManager.dealCards();
    }
    // An auction in progress that was saved as pending resumes through its own state. Outside
    // kStateResumeTurn the camera is restored unless screen 18 is pushed. In kStateResumeTurn,
    // when no card is being handled, the view moves to the token and the card state is entered.
    if (m_Game.isAuctionInProgress() && m_bAuctionPending) {
        setState(kStateAuctionResume);
    } else if (m_eState != kStateResumeTurn) {
        if (!ScreenManager::GetInstance()->IsScreenPushedOrBeingPushed(18))
            m_BoardManager.restoreCameraFromBackup(1.0f);
    } else {
        m_BoardManager.restoreCameraFromBackup(1.0f);
        if (m_Game.m_bHandlingCard) {
            m_BoardManager.restoreCameraFromBackup(1.0f);
        } else {
            m_BoardManager.lookAtCurrentToken(0.0f);
            setState(kStateCard);
        }
    }
}
