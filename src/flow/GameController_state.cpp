// setState: the frame every state change runs, the shared autosave step and
// the entry actions of the menu and game-start states. Entry actions never
// wait; what must wait is polled by the per-frame update.
#include "flow/GameController.h"

#include "audio/game/AudioManager.h"
#include "core/stdc/GetTime.h"
#include "engine/txutility/TXUtil.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "rules/SaveGameMgr.h"
#include "rules/VantryPreferences.h"
#include "screens/Screen_Dialog.h"
#include "services/TelemetryManager.h"
#include "ui/ScreenManager.h"

using Qorv::VantryDavivov::Screen_Dialog;
using Qorv::VantryDavivov::ScreenManager;
using Qorv::VantryDavivov::TelemetryManager;

// Changes the controller's state and runs whatever the new state needs on entry. setState stores
// the old state and undoes the effects of the state being left: time acceleration after a token
// move, and the manage tip after building. It then passes the new state to the speed-die choice,
// to the card's first part and to runEntryActions. runEntryActions handles the menus, new games
// and loaded games here and passes every other state to runPlayEntryActions. The new-game and
// loaded-game entries set the starting flags, start loading the board and raise a pending flag
// that is picked up later.
int GameController::setState(int s)
{
    // The flag is latched before the same-state check, so once any call asks for kStateTokenMove
    // it stays set, even if the state was already token move.
    if (!m_Game.m_bSavedFlagC)
        m_Game.m_bSavedFlagC = (s == kStateTokenMove);
    // Asking for the current state does nothing except the latch above; every path returns 1.
    if (s == m_eState)
        return 1;
    s_endTurnTimer = 0.0f;
    m_ePreviousState = m_eState;
    if (m_eState == kStateTokenMove)
        tarnex::TXUtil::m_fTimeAccel = 1.0f;
    if (m_eState == kStateBuild)
        postUI(kUiHideManageTip);
    m_eState = s;
    if (s == kStateSpeedBus || s == kStateSpeedMascot || s == kStateSpeedAnySquare)
        enterSpeedDieChoice(s);
    // If the card's first part reports false, the property view reset, the entry actions and the
    // roll-button check are all skipped.
    if (s == kStateCard && !enterCardFirstPart())
        return 1;
    m_BoardManager.resetPropertyViewTimer();
    // runEntryActions returns false for a new game, so a new game skips the roll-button check
    // below.
    if (!runEntryActions(s))
        return 1;
    if (!canShowRollButton()) {
        m_bRollButtonShown = 0;
        // The flag is cleared whenever the button can't show, but the hide event goes out only
        // when coming straight from kStateTurn and not going into building.
        if (m_ePreviousState == kStateTurn && s != kStateBuild)
            postUI(kUiHideRollButton);
    }
    return 1;
}

// Returns whether setState should go on to its roll-button check. Both menu states share one
// entry, and runPlayEntryActions decides for every state not listed.
bool GameController::runEntryActions(int s)
{
    switch (s) {
    case kStateMainMenu:
    case kStateMainMenuFirstGame:
        enterMainMenu();
        return true;
    case kStateNewGame:
        enterNewGame();
        return false;
    case kStateLoadedGame:
        enterLoadedGame();
        return true;
    default:
        return runPlayEntryActions(s);
    }
}

// The autosave of a state change: the money check at once, the writing at
// the end of the frame, once however many states asked for it.
void GameController::autosaveStep()
{
    m_Game.checkMoney();
    m_bAutosaveDue = 1;
}

void GameController::enterMainMenu()
{
    if (m_ePreviousState != kStateMenuOverlay && m_ePreviousState != kStateRuleSetLoaded)
        m_BoardManager.setupMainMenu();
    // kFlagMenuMusic makes the menu music start only once, because nothing here clears the flag.
    if ((m_uFlags & kFlagMenuMusic) == 0) {
        playMusic();
        m_uFlags |= kFlagMenuMusic;
    }
}

void GameController::resetFirstTimeUserTallies()
{
    if (!m_bFirstTimeUser)
        return;
    m_bRateAppEnabled = 1;
    m_bFTUEGameWon = 0;
    m_iPlayerWins = m_iSinglePlayerDavivovWins = m_iSinglePlayerRushWins = 0;
    if (!m_bPrefsReady)
        return;
    VantryPreferences::save("option.rateapp", &m_bRateAppEnabled, 1);
    VantryPreferences::save("option.ftuegamewon", &m_bFTUEGameWon, 1);
    VantryPreferences::save("playerWins", &m_iPlayerWins, 4);
    VantryPreferences::save("singlePlayerDavivovWins", &m_iSinglePlayerDavivovWins, 4);
    VantryPreferences::save("singlePlayerRushWins", &m_iSinglePlayerRushWins, 4);
}

void GameController::startBoardLoading()
{
    m_BoardManager.startGame();
    m_bBoardLoading = 1;
    static_cast<Screen_Dialog*>(ScreenManager::GetInstance()->GetScreenById(Screen_Dialog::kId))
        ->InitLoadState();
}

void GameController::enterNewGame()
{
    m_uFlags |= kFlagStarting | kFlagNoAutosave;
    // Only the server, or a game that is not networked, starts the game locally. A network client
    // skips this block and only loads the board.
    if (m_Game.isServer() || !isNetworkGame()) {
        m_Game.m_iTimeStamp = int(Qorv::StdC::GetTime() / 1000000000ull);
        TelemetryManager::GetInstance()->m_bPerGameFlag = false;
        TelemetryManager::GetInstance()->LogGameStartEvents();
        m_Game.startGame();
        updateAllPlayersHUDJailStatus();
        if (m_Game.isServer() && isNetworkGame()) {
            // m_bGameRunning is false only while syncToServer runs and is set again right after.
            m_Game.m_bGameRunning = false;
            m_Game.syncToServer();
            m_Game.m_bGameRunning = true;
        }
    }
    startBoardLoading();
    // The tallies must be reset before m_bFirstTimeUser is cleared, because
    // resetFirstTimeUserTallies returns at once when that flag is 0.
    resetFirstTimeUserTallies();
    m_bFirstTimeUser = 0;
    m_bNewGamePending = 1;
}

void GameController::enterLoadedGame()
{
    // Unlike a new game, a loaded game counts a new session, resets the telemetry per-game counter
    // and logs no game-start events.
    m_iGameSessionNumber += 1;
    TelemetryManager::GetInstance()->m_bPerGameFlag = false;
    TelemetryManager::GetInstance()->m_iPerGameCounter = 0;
    m_uFlags |= kFlagStarting | kFlagNoAutosave;
    postUIValue(kUiHudType, 1);
    m_bWaitForDialogs = 1;
    if (m_Game.isServer() && isNetworkGame())
        m_Game.syncToServer();
    startBoardLoading();
    resetFirstTimeUserTallies();
    m_bFirstTimeUser = 0;
    m_bStartGamePending = 1;
}
