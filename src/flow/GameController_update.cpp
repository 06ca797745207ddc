// The controller's half of a frame: one-shot frame actions, its own queued
// events, its clocks, the Wi-Fi link of a network game, the end-of-turn timer,
// the board, the finishing of a board load, and, past its gates, one poll of
// the current state (GameController_poll.cpp).
#include "flow/GameController.h"

#include "engine/txscreen/TXTouchManager.h"
#include "flow/ControllerEvents.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "net/VantryMultiplayerManager.h"
#include "services/AdManager.h"
#include "services/TelemetryManager.h"
#include "ui/ScreenManager.h"

using namespace Qorv::VantryDavivov;

namespace {

// Every dialog but the auction screen (filter A).
bool DialogsA()
{
    UIManager* ui = UIManager::getInstance();
    return ui != nullptr
        && ui->isDialogVisible(true, true, true, true, true, true, true, false, true);
}

// The dialog screens, pass-the-device, pause and the amount pad (filter B).
bool DialogsB()
{
    UIManager* ui = UIManager::getInstance();
    return ui != nullptr
        && ui->isDialogVisible(false, true, true, false, false, true, false, false, true);
}

bool WindowScreenUp()
{
    UIManager* ui = UIManager::getInstance();
    return ui != nullptr && ui->isWindowScreenVisible();
}

constexpr uint32_t kMultiplayerWifiLost = 10065;

} // namespace

// Always returns true. The autosave flag is checked after the whole frame, so a save requested
// during the frame still runs when updateFrame stops early at one of its gates.
bool GameController::update(float dt)
{
    updateFrame(dt);
    flushAutosave();
    return true;
}

void GameController::flushAutosave()
{
    // The flag is cleared before performAutoSave runs, so a request raised during the save stays
    // set for the next frame.
    if (!m_bAutosaveDue)
        return;
    m_bAutosaveDue = 0;
    performAutoSave();
}

void GameController::updateFrame(float dt)
{
    // Handled once per orientation change: the flag is cleared, the board is told and the roll
    // button is placed again.
    if ((m_uFlags & kFlagOrientationChanged) != 0) {
        m_uFlags &= ~kFlagOrientationChanged;
        m_BoardManager.orientationChanged();
        postUI(kUiPlaceRollButton);
    }
    if ((m_uFlags & kFlagCancelTouches) != 0) {
        // A touch that began on the screen before a board load or a resume
        // must not act on the new board.
        m_uFlags &= ~kFlagCancelTouches;
        tarnex::TXTouchManager::cancelAllTouches();
    }
    // Queued controller events, the game clock and the telemetry clocks all advance before the
    // pause gate, so they keep running while a local game is paused.
    processEvents();
    if (m_Game.isGameRunning())
        m_dGameTime += dt;
    TelemetryManager* telemetry = TelemetryManager::GetInstance();
    telemetry->UpdateTimeToStartGame(dt);
    telemetry->UpdateStoreViewTime(dt);
    telemetry->UpdateLocalNoteTelemetryDelay(dt);
    // A pause or blocked rendering ends a local game's frame here, but a network game goes on. An
    // interstitial ad, checked next, ends every game's frame.
    if ((m_uFlags & (kFlagPaused | kFlagRenderingBlocked)) != 0 && !isNetworkGame())
        return;
    if (AdManager::Get()->IsInterstitialActive())
        return;
    m_fFrameClock += dt;
    m_fLastDt = dt;
    // Called on every frame that gets past the gates above, local games included.
    VantryMultiplayerManager::Get()->UpdateNetGame(dt);
    if (isNetworkGame()) {
        // The Wi-Fi-lost event is enqueued only once, because the flag it sets ends every later
        // network frame at this check.
        if (m_bLostHostShown)
            return;
        if (!IsConnectedToWifiNetwork() && m_Game.isGameRunning()) {
            VantryMultiplayerManager::Get()->enqueueEvent(kMultiplayerWifiLost, nullptr);
            m_bLostHostShown = 1;
            return;
        }
    }
    // The turn timer runs before the board update, and the board gets the current state before it
    // updates.
    runEndTurnTimer(dt);
    m_BoardManager.setGameStateCopy(m_eState);
    m_BoardManager.update(dt);
    // A true result ends the frame, both while a board is still loading and on the frame a load
    // finishes, so no state poll runs then.
    if (finishBoardLoading(dt))
        return;
    if (m_BoardManager.isAnimating() && !m_bIgnoreBoardAnimation)
        return;
    // A deferred state is applied only from the menu states or a loaded game. It is read into a
    // local, and m_eDeferredState is cleared only after setState has run.
    if ((m_eState == kStateMainMenu || m_eState == kStateRuleSetLoaded
            || m_eState == kStateLoadedGame || m_eState == kStateMainMenuFirstGame)
        && m_eDeferredState != kStateNone) {
        m_bWaitForDialogs = 0;
        const int deferred = m_eDeferredState;
        setState(deferred);
        m_eDeferredState = kStateNone;
        return;
    }
    // A local game is held by filter A only while m_bWaitForDialogs is set. A network game is held
    // by filter B, or by screen 10 or 4 being up, whatever that flag is.
    if (!isNetworkGame()) {
        if (DialogsA() && m_bWaitForDialogs)
            return;
    } else if (DialogsB() || ScreenManager::GetInstance()->IsScreenPushedOrBeingPushed(10)
        || ScreenManager::GetInstance()->IsScreenPushedOrBeingPushed(4)) {
        return;
    }
    // The first frame that gets this far after initialisation moves to the main menu and does not
    // poll.
    if (m_eState == kStateLoaded) {
        setState(kStateMainMenu);
        return;
    }
    updateSound(dt);
    pollState(dt);
}

void GameController::runEndTurnTimer(float dt)
{
    // A timer of 0 means none is running. The countdown is paused, not reset, while any filter-A
    // dialog or window screen is up.
    if (s_endTurnTimer == 0.0f || !m_Game.isGameRunning() || !m_Game.m_bHouseRuleFlag5 || DialogsA()
        || WindowScreenUp())
        return;
    const float before = s_endTurnTimer;
    s_endTurnTimer -= dt;
    // The warning fires only on the frame that crosses 10 s. For example, 10.3 minus 0.5 gives
    // 9.8, and the warning is posted; on later frames `before` is already below 10. A timer
    // started below 10 never warns.
    if (before >= 10.0f && s_endTurnTimer < 10.0f)
        postUI(kUiTurnTimerWarning);
    if (s_endTurnTimer <= 0.0f) {
        // Clamped to 0 so that the first check stops the countdown from the next frame on.
        s_endTurnTimer = 0.0f;
        postUI(kUiTurnTimerHide);
        handleEvent(kCtlEndTurn, nullptr);
    }
}

bool GameController::finishBoardLoading(float dt)
{
    const bool ready = m_BoardManager.getLoadingPhase() == BoardManager::kLoadingReady;
    const bool local = !isNetworkGame();
    // Each branch needs the board's loading phase to be ready and clears its own pending flag and
    // m_bBoardLoading. Resume is checked first, so if both resume and start are pending, the
    // resume branch runs.
    if (m_eState == kStateLoadedGame && ready && m_bResumeGamePending) {
        m_bResumeGamePending = 0;
        m_bBoardLoading = 0;
        startGame();
        if (!m_Game.m_bHandlingCard && isNetworkGame()
            && VantryMultiplayerManager::Get()->m_bResumedSession) {
            m_BoardManager.lookAtCurrentToken(0.0f);
            setState(kStateCard);
        } else {
            setState(kStateResumeTurn);
        }
        postUIValue(kUiStartOfPlay, m_Game.getNumberOfHumanPlayers() >= 2);
        if (local)
            postUIValue(kUiPause, (m_uFlags & kFlagNoAutosave) == 0);
        // The next frame's updateFrame cancels every touch still in progress.
        m_uFlags |= kFlagCancelTouches;
        return true;
    }
    if (m_eState == kStateLoadedGame && ready && m_bStartGamePending) {
        m_bStartGamePending = 0;
        m_bBoardLoading = 0;
        startGame();
        postUIValue(kUiHudType, 1);
        m_bWaitForDialogs = 1;
        if (m_Game.isServer() && isNetworkGame())
            m_Game.syncToServer();
        postUIValue(kUiShowDock, 1);
        // The game's state decides where play resumes: an auction in progress, then a card being
        // handled, otherwise a card state with the camera on the current token.
        if (m_Game.isAuctionInProgress()) {
            setState(kStateAuction);
        } else if (m_Game.m_bHandlingCard) {
            setState(kStateResumeTurn);
        } else {
            m_BoardManager.lookAtCurrentToken(0.0f);
            setState(kStateCard);
        }
        m_BoardManager.getDiceManager().setDiceInAir(false);
        m_BoardManager.getDiceManager().resetDice();
        // The start camera uses mode 2 in network games and 1 in local ones.
        m_BoardManager.startCinematicStartCam(isNetworkGame() ? 2 : 1);
        if (local) {
            postUIValue(kUiStartOfPlay, m_Game.getNumberOfHumanPlayers() >= 2);
            postUIValue(kUiPause, (m_uFlags & kFlagNoAutosave) == 0);
        }
        // This branch clears kFlagCancelTouches, so it cancels no touches, unlike the other two
        // branches.
        m_uFlags &= ~(kFlagStarting | kFlagCancelTouches);
        m_bNewGameSetUp = 0;
        return true;
    }
    if (m_eState == kStateNewGame && ready && m_bNewGamePending) {
        m_bNewGamePending = 0;
        m_bBoardLoading = 0;
        m_BoardManager.getDiceManager().setDiceInAir(false);
        m_BoardManager.getDiceManager().resetDice();
        const bool joined = isNetworkGame() && !isServer();
        // Mode 2 is used only for a client that joins a running game; every other new game uses
        // mode 0.
        m_BoardManager.startCinematicStartCam(joined && m_Game.isGameRunning() ? 2 : 0);
        m_uFlags |= kFlagCancelTouches;
        postUIValue(kUiStartOfPlay, m_bNewGameIsLoaded);
        return true;
    }
    // While loading continues, the frame ends after the loading step.
    if (m_bBoardLoading) {
        m_BoardManager.updateLoading(dt);
        return true;
    }
    return false;
}
