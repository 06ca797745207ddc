// Support operations: sounds, the tutorial switch, money and rent effects,
// speed-mode log lines, application state, saved option bytes and queries.
#include "flow/GameController.h"

#include "rules/SquareCodes.h"

#include "rules/GameType.h"

#include "audio/game/AudioManager.h"
#include "flow/TextFormat.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "flow/events/Records.h"
#include "net/VantryMultiplayerManager.h"
#include "rules/VantryPreferences.h"
#include "screens/Screen_EventLog.h"
#include "screens/Screen_InGame.h"
#include "services/ConnectionStatus.h"
#include "ui/ScreenManager.h"

#include <cstring>

using Qorv::VantryDavivov::AudioManager;
using Qorv::VantryDavivov::ScreenManager;

// Collects small controller operations at the edge of the game: sounds played through the audio
// manager and skipped while a network game is paused, UI events for money and rent effects,
// speed-mode log lines, suspend and resume handling, option bytes written to preferences, and
// checks for when tutorials, rating prompts and AI replacement apply. Most effects are posted as
// UI events through postUI or postUIValue rather than drawn here. Preference writes happen only
// when m_bPrefsReady is set. quickGamesSave then changes nothing at all, while setFTUE2 still
// updates the value in memory.
void GameController::updateSound(float)
{
    // -1 means no sound is queued. A queued sound is dropped, not kept, while the game is paused,
    // because the slot is cleared either way.
    if (m_iPendingSound == -1)
        return;
    if (!isPausedNetworkGame() && m_pAudioManager != nullptr)
        m_pAudioManager->Play(AudioManager::SoundID(m_iPendingSound));
    m_iPendingSound = -1;
}

void GameController::playPropertyBoughtSound()
{
    if (!isPausedNetworkGame() && m_pAudioManager != nullptr) {
        m_pAudioManager->Play(m_uPropertyBoughtSoundCounter
                ? AudioManager::kSoundPropertyPurchase2
                : AudioManager::kSoundPropertyPurchase1);
    }
    // The two purchase sounds alternate. The counter toggles even when nothing plays, so the
    // alternation carries on through a pause.
    m_uPropertyBoughtSoundCounter = m_uPropertyBoughtSoundCounter ? 0 : 1;
}

void GameController::playScrollerScrollSound()
{
    playSFX(AudioManager::kSoundMenuSlideIn, false);
}

void GameController::stopSFX(int sound, bool force)
{
    // force lets a sound be stopped even during a paused network game.
    if ((force || !isPausedNetworkGame()) && m_pAudioManager != nullptr)
        m_pAudioManager->Stop(AudioManager::SoundID(sound));
}

bool GameController::shouldShowTutorials() const
{
    // Network games and house rules never show tutorials. Otherwise the option decides: always,
    // off, speed games only, or classic games only. Mismatches fall to the last line:
    // kTutorialsSpeed in a classic game still shows tutorials before the game is running, while
    // kTutorialsClassic in a speed game never shows them.
    if (m_Game.isNetworkGame() || m_Game.m_bHouseRulesOn)
        return false;
    const int t = s_options.tutorialMode;
    const int g = m_Game.getGameType();
    const bool speed = throwsSpeedDie(g);
    if (t == OptionsData::kTutorialsAlways)
        return true;
    if (t == OptionsData::kTutorialsOff)
        return false;
    if ((t == OptionsData::kTutorialsSpeed && speed)
        || (t == OptionsData::kTutorialsClassic && !speed))
        return true;
    return !m_Game.isGameRunning() && t != OptionsData::kTutorialsClassic;
}

void GameController::showMoneyChangingHands(short to, short from, int amount, bool animate)
{
    char16_t money[32];
    Utils::convertCashToString(amount, money, 32, false, true);
    const short seats = m_Game.getNumPlayers();
    const short current = m_Game.getCurrentPlayerID();
    auto isSeat = [seats](short s) { return s >= 0 && s < seats; };
    if (animate) {
        uint32_t effect = 0;
        // Particles go out when both ids are valid seats (0 to seats-1), or when the current
        // player is one side. When neither condition holds, no effect is posted.
        if (isSeat(from) && isSeat(to))
            effect = 20;
        else if (from == current || to == current)
            effect = from == current ? 5 : 6;
        if (effect != 0)
            postUI(kUiMoneyParticles, new EventParticlesMoneyBetweenPlayers {effect, from, to});
    }
    uint32_t format = 0;
    unsigned event = 0;
    // Text is posted only when the current player is one side of the transfer. from is checked
    // first, so a transfer where both sides are the current player takes the first branch.
    if (from == current) {
        format = 0x5DA25FF4;
        event = kUiMoneyGainText;
    } else if (to == current) {
        format = 0x82FC0688;
        event = kUiMoneyLossText;
    }
    if (format == 0)
        return;
    auto* text = new char16_t[32];
    char16_t pattern[256];
    Utils::getString(format, pattern, 256);
    // An empty lookup falls back to "%s", so the amount alone is shown.
    FormatText(text, 32, pattern[0] ? pattern : u"%s", {money});
    postUI(event, text);
}

bool GameController::playRentAnimation(short square)
{
    // Returns whether an effect was posted. Utilities need a single owner of the group. Stations
    // give 12 plus the number the owner holds, for 2 to 4 (2 gives 14, 4 gives 16); one station or
    // no owner gives nothing. Groups 0 to 8 need a full set: a hotel gives 13 and is checked
    // before houses, otherwise 8 plus the houses (0 gives 8, 4 gives 12).
    const int group = m_Game.getPropertyGroupID(square);
    const short owner = m_Game.getPropertyOwner(square);
    int effect = -1;
    if (group == kGroupUtilities) {
        if (m_Game.doesOnePlayerOwnGroup(short(group)))
            effect = 17;
    } else if (group == kGroupStations) {
        const int held = owner >= 0 ? m_Game.numberOfGroupOwnedByPlayer(short(group), owner) : 0;
        if (held >= 2 && held <= 4)
            effect = 12 + held;
    } else if (group >= 0 && group <= 8 && m_Game.doesOnePlayerOwnGroup(short(group))) {
        const short houses = m_Game.getPropertyHouses(square);
        if (m_Game.propertyHasHotel(square))
            effect = 13;
        else if (houses >= 0 && houses <= 4)
            effect = 8 + houses;
    }
    if (effect < 0)
        return false;
    postUIValue(kUiScreenEffect, effect);
    return true;
}

bool GameController::canPropertyHaveBuildings(short square)
{
    const int group = m_Game.getPropertyGroupID(square);
    return isColourGroup(group);
}

void GameController::OnRushModeMrVantryLogEvent()
{
    formatMessage(0x39506D5A, {tokenName(m_Game.getCurrentPlayerID())});
    // formatMessage builds the line into m_szMessageText, which is then logged from there; the
    // same applies below.
    addEventToLog(m_szMessageText, true);
}

void GameController::OnRushModeLosePropertyLogEvent(unsigned short square)
{
    formatMessage(0x9E48D47B, {squareName(short(square)), tokenName(m_Game.getCurrentPlayerID())});
    addEventToLog(m_szMessageText, true);
}

void GameController::OnPlayerLevelChangeEvent()
{
    static_cast<Qorv::VantryDavivov::Screen_InGame*>(
        ScreenManager::GetInstance()->GetScreenById(Qorv::VantryDavivov::Screen_InGame::kId))
        ->OnPlayerLevelChange();
}

void GameController::setRushModePlayerPosition(short square)
{
    Player* p = currentPlayer();
    // The current square is recorded as previous before the distance is computed from it; the move
    // count is stored before kStateSpeedMove is entered.
    p->setPreviousSquare(p->getSquare());
    m_Game.m_sMoveTotal = short(m_Game.computeMoveToSpaces(p->getSquare(), square));
    setState(kStateSpeedMove);
}

void GameController::ForceTokenUpgrade()
{
    // The pending flag is only read here, not cleared.
    if (m_bTokenUpgradePending)
        postUI(kUiLevelUp);
}

void GameController::applicationSuspended()
{
    // Clearing this lets the lost-host dialog appear once more after the next activation.
    m_bLostHostShown = 0;
    m_uFlags |= kFlagRenderingBlocked | kFlagSuspended;
}

void GameController::applicationActivated()
{
    if (isNetworkGame() && !IsConnectedToWifiNetwork() && !m_bLostHostShown) {
        Qorv::VantryDavivov::VantryMultiplayerManager::Get()->ShowLostHostDialog();
        m_bLostHostShown = 1;
    }
    m_uFlags &= ~kFlagSuspended;
    // Rendering is unblocked only when there is no interruption and it isn't held blocked, while
    // kFlagStopRendering is always cleared.
    if ((m_uFlags & kFlagInterruption) == 0 && !m_bKeepRenderingBlocked)
        m_uFlags &= ~kFlagRenderingBlocked;
    m_uFlags &= ~kFlagStopRendering;
    // The pause relies on state numbering: only states after kStateResumeTurn qualify. The posted
    // value is 1 when autosave is allowed.
    if ((m_uFlags & kFlagPaused) == 0 && !m_bInterstitialAfterTurn && m_eState > kStateResumeTurn
        && m_eState != kStateGameOver && m_eState != kStateMainMenuFirstGame
        && !ScreenManager::GetInstance()->IsScreenPushedOrBeingPushed(10))
        postUIValue(kUiPause, (m_uFlags & kFlagNoAutosave) == 0);
    m_bInterstitialAfterTurn = 0;
}

bool GameController::areAnimationsEnabled() const
{
    return s_options.animations != 0 && !m_bAnimationsSuppressed;
}

void GameController::rateAppSave()
{
    if (m_bPrefsReady)
        VantryPreferences::save("option.rateapp", &m_bRateAppEnabled, 1);
}

void GameController::quickGamesSave(bool on)
{
    if (!m_bPrefsReady)
        return;
    m_bUserQuickGames = on;
    VantryPreferences::save("userQuickGames", &m_bUserQuickGames, 1);
}

void GameController::setFTUE2(bool on)
{
    m_bFTUE2 = on;
    if (m_bPrefsReady)
        VantryPreferences::save("option.ftue2", &m_bFTUE2, 1);
}

bool GameController::getConsumerInsightShowCondition() const
{
    // The threshold is more than 10 counts when shifted and more than 9 otherwise.
    return m_bRateAppShifted ? m_iConsumerInsightCount > 10 : m_iConsumerInsightCount > 9;
}

bool GameController::getRateAppShowCondition()
{
    const int won = m_Game.getGamesWon();
    if (!m_bFinishedFirstGame || !m_bRateAppEnabled || !m_bRateAppArmed || won < 3)
        return false;
    // At least 3 wins are needed, then every third win: 3, 6, 9 normally, or 4, 7, 10 when
    // shifted. With 3 wins and shifted, the guard passes but (3-1)%3 is 2.
    return m_bRateAppShifted ? (won - 1) % 3 == 0 : won % 3 == 0;
}

void GameController::setAiTradePlayers(int index, short seat)
{
    // Indexes outside 0 to 1 are ignored.
    if (index >= 0 && index < 2)
        m_iAiTradeSeats[index] = seat;
}

bool GameController::canReplaceAIByNetPlayer()
{
    UIManager* ui = UIManager::getInstance();
    // Replacement waits for kStateDecide with the board idle and none of the listed dialog kinds
    // visible. It is never allowed for the seat that is waiting to rejoin.
    if (m_BoardManager.isAnimating() || m_eState != kStateDecide
        || (ui != nullptr
            && ui->isDialogVisible(true, true, true, true, true, true, true, false, true)))
        return false;
    if (m_Game.getCurrentPlayerID()
        == Qorv::VantryDavivov::VantryMultiplayerManager::Get()->m_sRejoinSeat)
        return false;
    if (isNetworkGame() || m_Game.m_bHouseRulesOn || !shouldShowTutorials())
        return true;
    // In a local game with tutorials possible, it also waits until no tutorial is visible, unless
    // m_iCurrentTutorial is non-zero.
    return m_iCurrentTutorial != 0 || ui == nullptr || !ui->isTutorialVisible();
}

void GameController::TryRejoinClient()
{
    auto* multiplayer = Qorv::VantryDavivov::VantryMultiplayerManager::Get();
    // Only the server accepts a pending client. It does so when the current seat could roll or
    // decide and the player has not rolled doubles.
    if (!multiplayer->m_bPendingRejoin || !isServer())
        return;
    if ((canShowRollButton() || canReplaceAIByNetPlayer()) && !m_Game.rolledDoubles())
        multiplayer->AcceptPendingClient();
}

int GameController::eventLogSaveToBuffer(char*, int)
{
    return 0;
}

int GameController::eventLogLoadFromBuffer(const char* buffer, int length)
{
    return static_cast<Qorv::VantryDavivov::Screen_EventLog*>(
        ScreenManager::GetInstance()->GetScreenById(Qorv::VantryDavivov::Screen_EventLog::kId))
        ->loadFromBuffer(buffer, length);
}
