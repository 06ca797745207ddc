// Saved games from the controller's side: the autosave during play, saving
// to a slot, loading and resuming with their dialogs, the quit prompt and
// the tidy return to the main menu.
#include "flow/GameController.h"

#include "rules/GameType.h"

#include "core/stdc/Printf.h"
#include "flow/ControllerEvents.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "net/VantryMultiplayerManager.h"
#include "rules/SaveGameMgr.h"
#include "rules/VantryPreferences.h"

namespace {

// A notice with one button whose confirmation posts `event` (-1 none).
constexpr int kLoadFailedEvent = 10387;

} // namespace

// The money check always runs first, even without a save manager, in which case the result is 0.
// When autosave is off through the flag, the game is networked, or the save type is one of the
// network types, nothing is saved and the save type is returned. Otherwise the result of autoSave
// is returned.
int GameController::performAutoSave()
{
    m_Game.checkMoney();
    if (m_pSaveGameMgr == nullptr)
        return 0;
    const int type = m_pSaveGameMgr->getSaveGameType();
    if ((m_uFlags & kFlagNoAutosave) != 0 || isNetworkGame() || type == SaveGameMgr::kTypeNetwork0
        || type == SaveGameMgr::kTypeNetwork1)
        return type;
    bool ok = false;
    return m_pSaveGameMgr->autoSave(ok);
}

// Statistics are stored under "stats." followed by the rule set name, so a rule set named
// "classic" uses "stats.classic". The values are first copied into an int32 array, and the byte
// size passed is kCount times four.
void GameController::saveStatistics()
{
    if (!m_bPrefsReady)
        return;
    char key[64];
    Qorv::StdC::Snprintf(key, sizeof key, "stats.%s", s_RuleSet.c_str());
    StatData& stats = m_Game.getStatData();
    int32_t values[StatData::kCount];
    for (int i = 0; i < StatData::kCount; ++i)
        values[i] = stats.v[i];
    VantryPreferences::save(key, values, int(sizeof values));
}

// The slot returned by save replaces m_iCurrentSaveSlot. A failure notice appears only once, until
// a later successful save clears kFlagSaveFailureShown. Statistics are saved even when the game
// save is skipped.
void GameController::performSave()
{
    if ((m_uFlags & kFlagNoAutosave) == 0 && m_pSaveGameMgr != nullptr) {
        bool ok = false;
        m_iCurrentSaveSlot = m_pSaveGameMgr->save(m_iCurrentSaveSlot, ok);
        if (ok) {
            m_uFlags &= ~kFlagSaveFailureShown;
        } else if ((m_uFlags & kFlagSaveFailureShown) == 0) {
            char16_t text[256];
            Utils::getString(0xA5EEB7E9, text, 256);
            DialogInit d = makeDialog(DialogInit::kNotice, text);
            queueDialog(d);
            m_uFlags |= kFlagSaveFailureShown;
        }
    }
    saveStatistics();
}

void GameController::showLoadFailure(uint32_t textId)
{
    char16_t text[256];
    Utils::getString(textId, text, 256);
    DialogInit d = makeDialog(DialogInit::kNotice, text);
    // Confirming the notice posts kLoadFailedEvent.
    d.acceptExitEvent = kLoadFailedEvent;
    queueDialog(d);
}

void GameController::loadLocalGame(int slot)
{
    // The slot is recorded even when there is no save manager.
    m_iCurrentSaveSlot = slot;
    if (m_pSaveGameMgr == nullptr)
        return;
    // canLoad state 2 and state 1 show different texts. A load that does not return 1 shows the
    // same text as state 1.
    const int state = m_pSaveGameMgr->canLoad(slot);
    if (state == 2) {
        showLoadFailure(0x03219F18);
    } else if (state == 1) {
        showLoadFailure(0xA578C95F);
    } else if (m_pSaveGameMgr->load(slot) == 1) {
        postUI(kUiLocalGameLoaded);
    } else {
        showLoadFailure(0xA578C95F);
    }
}

void GameController::resumeAutosave()
{
    if (m_pSaveGameMgr == nullptr)
        return;
    // The autosave's id becomes the current slot. resume() is only called when canResume returned
    // neither 2 nor 1, because of the short-circuit.
    m_iCurrentSaveSlot = m_pSaveGameMgr->getAutosaveId();
    const int state = m_pSaveGameMgr->canResume();
    if (state == 2) {
        showLoadFailure(0x03219F18);
        return;
    }
    if (state == 1 || m_pSaveGameMgr->resume() != 1) {
        showLoadFailure(0xA578C95F);
        return;
    }
    char16_t text[256];
    Utils::getString(0xDD05B656, text, 256);
    DialogInit d = makeDialog(DialogInit::kBusy, text);
    d.showSecondary = 1;
    d.shownEvent = kCtlAutosaveResumed;
    queueDialog(d);
    postUI(kUiHideMainMenuResume);
}

void GameController::prepareQuitDialog(bool withSave)
{
    char16_t text[256];
    Utils::getString(withSave ? 0x280B19E2 : 0xF4AE01BB, text, 256);
    DialogInit d = makeDialog(DialogInit::kQuestion, text);
    d.declineExitEvent = kCtlQuitCancelled;
    if (withSave) {
        d.acceptExitEvent = kCtlSaveAndLeave;
    } else {
        // Accepting ends the game with kCtlEndGame, except in a networked speed-board game where a
        // quit is pending and the multiplayer manager's quit guard is clear. That case posts
        // kCtlQuitAfterTokenChange.
        const bool finishLevelChange = isSpeedBoardGame() && isNetworkGame()
            && !Qorv::VantryDavivov::VantryMultiplayerManager::Get()->m_bQuitGuard
            && m_bQuitPending;
        d.acceptExitEvent = finishLevelChange ? kCtlQuitAfterTokenChange : kCtlEndGame;
    }
    queueDialog(d, 20);
}

// The win tallies are read before m_bFinishedFirstGame is set and before m_bGameWon is cleared
// further down. So a won first game counts toward the first-game win and the overall wins, but not
// toward the single-player non-speed wins. The next state is picked from m_iAge: -1 leads to the
// first-game main menu.
void GameController::exitGameToMainMenu()
{
    m_bAutosaveDue = 0;
    Utils::s_networkOverriding = 0;
    m_eNetworkOverrideState = kOverrideNone;
    m_uFlags &= ~(kFlagRollIgnored | kFlagInsights | kFlagPurchaseDue | kFlagNoAutosave
        | kFlagSaveFailureShown | kFlagTradeClosing);
    m_bTurnsStarted = 0;
    m_bHasLastHumanSeat = 0;
    m_iLastHumanSeat = -1;
    if (!m_bFinishedFirstGame && m_bGameWon) {
        m_bFTUEGameWon = 1;
        if (m_bPrefsReady)
            VantryPreferences::save("option.ftuegamewon", &m_bFTUEGameWon, 1);
    }
    if (m_bGameWon) {
        ++m_iPlayerWins;
        // Single-player wins count only with exactly one human seat. A non-speed win counts only
        // after the first game has been finished.
        if (m_Game.getNumberOfHumanPlayers() == 1) {
            if (isSpeedBoardGame())
                ++m_iSinglePlayerRushWins;
            else if (m_bFinishedFirstGame)
                ++m_iSinglePlayerDavivovWins;
        }
        if (m_bPrefsReady) {
            VantryPreferences::save("playerWins", &m_iPlayerWins, 4);
            VantryPreferences::save("singlePlayerDavivovWins", &m_iSinglePlayerDavivovWins, 4);
            VantryPreferences::save("singlePlayerRushWins", &m_iSinglePlayerRushWins, 4);
        }
    }
    m_bFinishedFirstGame = 1;
    coppaSave();
    const int next = m_iAge == -1 ? kStateMainMenuFirstGame : kStateMainMenu;
    postUIValue(kUiBackToMenu, m_Game.m_bTableTopMode);
    m_iAuctionSeat = -1;
    m_Game.cancelBuild();
    m_dGameTime = 0.0;
    m_iGameSessionNumber = 1;
    m_dLastTutorialTimeStamp = 0.0;
    m_iFirstHumanTurnCount = 0;
    m_iFirstHumanSeat = -1;
    m_bIgnoreBoardAnimation = 0;
    m_uFlags &= ~kFlagPaused;
    // A game still running is ended. On a network game the first argument tells whether this
    // device's seat is bankrupt.
    if (m_Game.isGameRunning()) {
        m_bGameWon = 0;
        bool out = false;
        if (isNetworkGame())
            out = m_Game.getPlayer(thisDeviceSeat())->isBankrupt();
        m_Game.endGame(out, false);
    }
    m_BoardManager.endGame();
    auto* multiplayer = Qorv::VantryDavivov::VantryMultiplayerManager::Get();
    multiplayer->StopWifi();
    multiplayer->StopServer();
    multiplayer->StopClient();
    multiplayer->Reset();
    m_iCurrentSaveSlot = -1;
    postUIValue(kUiPermittedOrientations, 1);
    if (UIManager::getInstance() != nullptr)
        UIManager::getInstance()->setHudType(UIManager::kHudGame);
    // The model goes back to the classic type, board 0 and rush mode off, so the next setup starts
    // from these values.
    m_Game.setGameType(kGameTypeClassic);
    m_Game.m_iBoard = 0;
    m_Game.getCardDeckManager().SetRushMode(false);
    s_endTurnTimer = 0.0f;
    m_eDeferredState = kStateNone;
    m_eSavedState = kStateNone;
    setState(next);
}
