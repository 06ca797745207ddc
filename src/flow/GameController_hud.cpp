// The HUD in step with the turn: dock icons, the roll button, the jail
// prompts, the buy prompt, the drawn card, the pass-the-device prompt, the
// seats' jail icons and the event-log lines.
#include "flow/GameController.h"

#include "rules/GameDimensions.h"
#include "rules/SeatCodes.h"

#include "rules/GameType.h"

#include "audio/game/AudioManager.h"
#include "files/localization/LocalizationManager.h"
#include "flow/ControllerEvents.h"
#include "flow/TextFormat.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "flow/events/Records.h"
#include "screens/Screen_InGame.h"
#include "ui/ScreenManager.h"

#include <cstring>

using Qorv::VantryDavivov::Screen_InGame;
using Qorv::VantryDavivov::ScreenManager;

namespace {

// The bank's gift for a roll of double ones.
constexpr int kSnakeEyesBonus = 500;

constexpr uint32_t Bit(int icon)
{
    return 1u << icon;
}

UIManager* Presenter()
{
    return UIManager::getInstance();
}

// Every kind of dialog but the auction screen.
bool AnyDialogButAuction()
{
    UIManager* ui = Presenter();
    return ui != nullptr
        && ui->isDialogVisible(true, true, true, true, true, true, true, false, true);
}

Screen_InGame* Hud()
{
    return static_cast<Screen_InGame*>(
        ScreenManager::GetInstance()->GetScreenById(Screen_InGame::kId));
}

} // namespace

// Builds the dock as one bit per icon index and reports through mayRoll whether rolling is open.
// Returns all ones when the buy prompt owns the screen. Later steps overwrite earlier ones: the
// acting player's icons come first, then remote and network seats, then the build or manage view
// replaces the mask, Pause is added, and the final switch on the state can clear or replace
// everything.
uint32_t GameController::computeDockMask(bool& mayRoll)
{
    using G = GameController;
    const int S = m_eState;
    const int P = m_ePreviousState;
    const int O = m_eNetworkOverrideState;
    mayRoll = false;
    short dockSeat;
    if (S == kStateBuild)
        dockSeat = P == kStateAuction ? m_iAuctionSeat : m_iBuildSeat;
    else if (O == kOverrideManage)
        dockSeat = m_iBuildSeat;
    else if (S == kStateAuction)
        dockSeat = m_iAuctionSeat;
    else
        dockSeat = m_Game.getCurrentPlayerID();
    (void)dockSeat;
    Player* acting = currentPlayer();
    // Network games never offer Quit on the dock.
    uint32_t mask = isNetworkGame() ? Bit(kIconEventLog) : Bit(kIconEventLog) | Bit(kIconQuit);
    if (S == kStateAuction) {
        Player* d = m_Game.getPlayer(dockSeat);
        if (d != nullptr && isLocalHuman(d))
            mask |= Bit(kIconBuild);
    }
    bool rollAllowed = false;
    bool skipToOverrides = false;
    if (isLocalHuman(acting)) {
        const bool tableTop = m_Game.m_bTableTopMode;
        if (S == kStateDiceThrown) {
            mask |= Bit(kIconRoll);
            // Clearing both build bits before setting BuildDock leaves only the dock form of build
            // set.
            mask &= ~(Bit(kIconBuild) | Bit(kIconBuildDock));
            mask |= Bit(kIconBuildDock);
            rollAllowed = true;
            skipToOverrides = true;
        } else if (S == kStateTokenMove || S == kStateAuction) {
            skipToOverrides = true;
        } else if (S == kStateBonusRoll) {
            mask |= Bit(kIconBack);
            skipToOverrides = true;
        } else if (m_Game.doesPlayerHaveChoiceToBuyProperty() && S == kStateTurn) {
            return 0xFFFFFFFFu; // the buy prompt takes over
        } else {
            // Gives the player ways to cover a negative balance and picks the centre icon: Raise
            // Money when something can be mortgaged, else Trade when both the game and the player
            // allow it, else Give Up.
            auto raiseMoney = [&]() {
                mask |= Bit(kIconGiveUp);
                if (acting->canMortgageProperties()) {
                    mask |= Bit(kIconRaiseMoney);
                    m_iCentreDockIcon = kIconRaiseMoney;
                } else {
                    m_iCentreDockIcon = (m_Game.canPerformTrade() && acting->canPerformTrade())
                        ? kIconTrade
                        : kIconGiveUp;
                }
            };
            // A jailed player at the maximum turns in jail is handled apart from an ordinary
            // finished turn.
            const bool jailedOut = acting->isInJail() && acting->atMaxTurnsInJail();
            if (acting->isTurnOver() && !jailedOut) {
                if (acting->getCash() >= 0) {
                    mask |= Bit(kIconEndTurn);
                    if (tableTop)
                        mask |= Bit(kIconResign);
                } else {
                    raiseMoney();
                }
                mask &= ~(Bit(kIconBuild) | Bit(kIconBuildDock));
                mask |= Bit(kIconBuildDock);
            } else {
                if (tableTop)
                    mask |= Bit(kIconResign);
                mask &= ~(Bit(kIconBuild) | Bit(kIconBuildDock));
                mask |= Bit(kIconBuildDock);
                // True only when the player must leave jail with no card from either deck and too
                // little cash. With a bail of 50 and 40 in cash, the player must raise money and
                // Resign is removed.
                const bool noWayOut = jailedOut && acting->isTurnOver() && !acting->hasJailCard(0)
                    && !acting->hasJailCard(1) && acting->getCash() < m_Game.getBail();
                if (acting->getCash() < 0 || noWayOut) {
                    raiseMoney();
                    mask &= ~Bit(kIconResign);
                } else if ((jailedOut && acting->isTurnOver()) || S == kStateNewGame
                    || S == kStateBuild || S == kStateGameOver) {
                } else {
                    mask |= Bit(kIconRoll);
                    rollAllowed = true;
                    if (!acting->isInJail() && acting->isCheatAvailable(kBonusChosenRoll))
                        mask |= Bit(kIconBonusRoll);
                }
                // While jailed, Bail is always offered and the jail card only when rolling is also
                // allowed. The centre icon is cleared when neither Raise Money nor Roll is
                // present.
                if (acting->isInJail()) {
                    if ((acting->hasJailCard(0) || acting->hasJailCard(1)) && rollAllowed)
                        mask |= Bit(kIconJailCard);
                    if ((mask & Bit(kIconRaiseMoney)) == 0 && !rollAllowed)
                        m_iCentreDockIcon = kIconNone;
                    mask |= Bit(kIconBail);
                }
            }
            if (S != kStateTrade && S != kStateAuction) {
                if (m_Game.canPerformTrade() && acting->canPerformTrade())
                    mask |= Bit(kIconTrade);
                if ((mask & Bit(kIconBuildDock)) == 0)
                    mask |= Bit(kIconBuild);
            }
        }
    }
    (void)skipToOverrides;
    // Remote seats, and computer seats in a network game, still get Build except during an
    // auction.
    if (acting->isRemote() || (isNetworkGame() && !acting->isHuman())) {
        if (S != kStateAuction)
            mask |= Bit(kIconBuild);
    }
    // The build view and the manage override show only Back and the insight toggle, which offers
    // the opposite of the current insight flag.
    if (S == kStateBuild || O == kOverrideManage)
        mask = Bit(kIconBack)
            | ((m_uFlags & kFlagInsights) ? Bit(kIconInsightOff) : Bit(kIconInsightOn));
    if (S != kStateTrade && S != kStateBuild && S != kStateFairTrade && S != kStateStealTrade)
        mask |= Bit(kIconPause);
    // mayRoll is settled before the switch below, so in kStateDiceThrown it can stay true while
    // the switch empties the dock.
    mayRoll = rollAllowed && S != kStateTrade && S != kStateFairTrade && S != kStateStealTrade;
    // States of animation and transition show no icons. The trade states show only Back in
    // tabletop trade mode 6. During the speed-die wait, tutorials 5, 7 and 36 clear the dock. With
    // fewer than two players left, only the event log remains.
    switch (S) {
    case kStateNewGame:
    case kStateTurnStart:
    case kStateDiceThrown:
    case kStateTokenMove:
    case kStateAfterMove:
    case kStateShowSquare:
    case kStateCard:
    case kStateBankrupt:
    case kStateEndTurn:
    case kStateGameOver:
    case kStateEndTurnRemote:
    case kStateGoToJail:
        mask = 0;
        break;
    case kStateTrade:
    case kStateFairTrade:
    case kStateStealTrade:
        mask = (m_Game.m_bTableTopMode && m_iTradeMode == 6) ? Bit(kIconBack) : 0;
        break;
    case kStateSpeedDieWait:
        if (m_iCurrentTutorial == 5 || m_iCurrentTutorial == 7 || m_iCurrentTutorial == 36)
            mask = 0;
        else if (m_Game.getNumberOfPlayersLeft() < 2)
            mask = Bit(kIconEventLog);
        break;
    default:
        if (m_Game.getNumberOfPlayersLeft() < 2)
            mask = Bit(kIconEventLog);
        break;
    }
    (void)G::kFlagPaused;
    return mask;
}

// Each posted mask adds one pending dock update. The event handler subtracts one per kCtlDockAck,
// and until the count is back to zero it drops roll and trade presses, and end-turn presses whose
// data has a nonzero low byte, since they may refer to icons not yet shown.
void GameController::enableDockIconsFromGameState()
{
    bool mayRoll = false;
    uint32_t mask = computeDockMask(mayRoll);
    // The all-ones result hides the dock by posting mask 0 while the buy prompt shows.
    if (mask == 0xFFFFFFFFu) {
        ++m_iPendingDockUpdates;
        postUIValue(kUiDockIcons, 0);
        return;
    }
    const bool dialog = AnyDialogButAuction();
    if (dialog)
        mask &= ~Bit(kIconRoll);
    // The end-turn timer starts at 20 only when End Turn appears and the timer is not already
    // running.
    if ((mask & Bit(kIconEndTurn)) != 0 && s_endTurnTimer == 0.0f)
        s_endTurnTimer = 20.0f;
    const bool touchRoll = (mayRoll && !dialog) || m_eState == kStateDiceThrown;
    DiceManager& dice = m_BoardManager.getDiceManager();
    // Touch rolling is changed only when it differs from the wanted value, and the dice are
    // prepared only when it turns on.
    if (touchRoll != dice.canRollByTouch()) {
        dice.setRollByTouch(touchRoll);
        if (touchRoll)
            dice.prepareToRoll();
    }
    ++m_iPendingDockUpdates;
    postUIValue(kUiDockIcons, intptr_t(mask));
}

// The roll button needs a still board, no dialog other than the auction, touch rolling on in
// kStateTurn, and a local human to act. Network and house-rule games skip the tutorial check.
bool GameController::canShowRollButton()
{
    if (m_BoardManager.isAnimating() || AnyDialogButAuction())
        return false;
    if (!m_BoardManager.getDiceManager().canRollByTouch() || m_eState != kStateTurn)
        return false;
    if (!isLocalHuman(currentPlayer()))
        return false;
    if (isNetworkGame() || m_Game.m_bHouseRulesOn)
        return true;
    const int mode = s_options.tutorialMode;
    const int type = m_Game.getGameType();
    const bool speed = throwsSpeedDie(type);
    bool wait;
    if (mode == OptionsData::kTutorialsOff)
        return true;
    // Tutorials hold the button when they are always on or match the game type. With the other
    // modes they hold it only before the game runs. Example: speed mode in a running classic game
    // gives wait false, so the button shows.
    if (mode == OptionsData::kTutorialsAlways || (mode == OptionsData::kTutorialsSpeed && speed)
        || (mode == OptionsData::kTutorialsClassic && !speed))
        wait = true;
    else
        wait = !(m_Game.isGameRunning() || mode == OptionsData::kTutorialsClassic);
    if (!wait)
        return true;
    UIManager* ui = Presenter();
    // While tutorials may hold it, the button still shows if a tutorial number is set, there is no
    // UI manager, or no tutorial is visible.
    return m_iCurrentTutorial != 0 || ui == nullptr || !ui->isTutorialVisible();
}

void GameController::playerAttemptsToUseJailCard()
{
    char16_t text[256];
    Utils::getString(0xE6E0ECE5, text, 256);
    DialogInit d = makeDialog(DialogInit::kQuestion, text);
    // Accepting the question posts event 10318; declining posts nothing here.
    d.acceptExitEvent = 10318;
    queueDialog(d);
}

void GameController::playerAttemptsToPayBail()
{
    // Cash equal to the bail is enough, and in that case the bail event is posted straight away
    // without a question.
    if (currentPlayer()->getCash() >= m_Game.getBail()) {
        postSelf(10317);
        return;
    }
    char16_t text[256];
    Utils::getString(0xA56AE0D3, text, 256);
    DialogInit d = makeDialog(DialogInit::kNotice, text);
    queueDialog(d);
}

void GameController::playerApprovesPayingBail()
{
    Player* p = currentPlayer();
    p->payToGetOutOfJail(false);
    m_BoardManager.setJailBarsState(3, true);
    playSFX(Qorv::VantryDavivov::AudioManager::kSoundJailRelease, false);
    formatMessage(0xDF8CFEF7, {tokenName(p->getPlayerID())});
    addEventToLog(m_szMessageText, false);
}

void GameController::playerApprovesUsingJailCard()
{
    NetPlayer& p = m_Game.seat(m_Game.getCurrentPlayerID());
    // Unlike paying bail, using a card also redeals the cards on the board and refreshes the dock.
    p.useGetOutOfJailFreeCard();
    m_BoardManager.dealCards();
    m_BoardManager.setJailBarsState(3, true);
    playSFX(Qorv::VantryDavivov::AudioManager::kSoundJailRelease, false);
    formatMessage(0xF3EF4F72, {tokenName(p.getPlayerID())});
    addEventToLog(m_szMessageText, false);
    enableDockIconsFromGameState();
}

void GameController::updateAllPlayersHUDJailStatus()
{
    // Posts an on or off jail icon for each of the kSeats seats.
    for (short s = 0; s < kSeats; ++s)
        postUIValue(m_Game.getPlayer(s)->isInJail() ? kUiJailIconOn : kUiJailIconOff, s);
}

void GameController::showPurchaseDialog()
{
    // The pause button is hidden while the buy prompt shows; the prompt's record goes to the UI on
    // the heap.
    Hud()->SetPauseButtonVisible(false);
    const short square = currentPlayer()->getSquare();
    auto* p = new PurchaseInit;
    p->nameId = m_Game.getPropertyName(square);
    p->price = m_Game.getPropertyCost(square);
    p->thousandsStyle = s_MK != 0;
    p->cardImage = m_Game.getPropertyCardPngName(square);
    postUI(kUiPurchase, p);
    m_Game.m_bSavedFlagA = true;
}

void GameController::generateAndSendShowCard(int card)
{
    const CardDeckManager& decks = m_Game.getCardDeckManager();
    const int size = decks.GetDeckSize();
    // Card numbers run across both decks. With a deck size of 16, card 20 becomes deck 1, index 4.
    // A size of 0 falls back to deck 0, index 0.
    const int deck = (size > 0 && card >= size) ? 1 : 0;
    const int index = size > 0 ? card % size : 0;
    auto* r = new ShowCardData;
    // Without a localization manager the title and text stay empty, but the image is still set.
    if (m_pLocalizationManager != nullptr) {
        r->title = m_pLocalizationManager->GetString(decks.GetDeckStringID(deck));
        r->text = m_pLocalizationManager->GetString(decks.GetStringForCard(deck, index));
    }
    r->image = decks.GetImageForCard(deck, index);
    postUI(kUiShowCard, r);
}

void GameController::preparePassPhoneDialog(short takingSeat, short handingSeat)
{
    // Network games skip the hand-over entirely.
    if (isNetworkGame())
        return;
    Player* taking = m_Game.getPlayer(takingSeat);
    // In tabletop mode the dice and the seat orientation turn to the taking player, using 0 for an
    // empty seat, and no dialog is shown.
    if (m_Game.m_bTableTopMode) {
        const int orientation = taking ? taking->getScreenOrientation() : 0;
        m_BoardManager.getDiceManager().setDiceOrientation(orientation);
        postUIValue(kUiSeatOrientation, orientation);
        return;
    }
    formatMessage(0xE70E7C2D, {tokenName(takingSeat)});
    PassDeviceInit request;
    request.text = m_szMessageText;
    request.receiver = UIManager::getInstance();
    // Closing the dialog posts event 10280 to the UI manager, and the taking seat is then pulsed
    // on the HUD.
    request.closeEvent = 10280;
    request.handingSeat = handingSeat;
    request.takingSeat = takingSeat;
    if (UIManager::getInstance() != nullptr)
        UIManager::getInstance()->queuePassDevice(request);
    m_bPassDeviceTutorial = 1;
    postUIValue(kUiPulseOn, takingSeat);
}

void GameController::addEventToLog(const char16_t* text, bool force, int seat)
{
    // A seat of -1 means the current player. The line takes that player's colour index, or 0 when
    // the seat is empty.
    const short who = seat == -1 ? m_Game.getCurrentPlayerID() : short(seat);
    Player* p = m_Game.getPlayer(who);
    auto* line = new EventLogLine;
    line->kind = p != nullptr ? p->getColourIndex() : 0;
    line->text = text != nullptr ? std::u16string(text) : std::u16string();
    postUI(kUiLogLine, line);
    Player* current = currentPlayer();
    // A pop-up also appears when forced, when every event is logged, or when the current player is
    // a computer or remote. In a paused network game it never appears.
    bool popUp = force || m_bLogAllEvents || !current->isHuman() || current->isRemote();
    if (isNetworkGame() && (m_uFlags & kFlagPaused) != 0)
        popUp = false;
    if (popUp) {
        const size_t n = line->text.size();
        // The pop-up gets its own copy of n + 1 units including the terminator, separate from the
        // posted log line.
        auto* copy = new char16_t[n + 1];
        std::memcpy(copy, line->text.c_str(), (n + 1) * sizeof(char16_t));
        postUI(kUiPopUpText, copy);
    }
}

void GameController::addDiceEventText()
{
    uint32_t format;
    if (m_Game.rolledDoubles()) {
        // Double ones add the 500 gift from the bank before the text is built.
        if (m_Game.isSnakeEyesRoll())
            m_Game.changeMoney(
                kBank, m_Game.getCurrentPlayerID(), kSnakeEyesBonus, kMoneySnakeEyes);
        // A doubles count above 2 gets no announcement, and m_iDiceResultStep is left unchanged.
        if (m_Game.getDoublesCount() <= 2) {
            auto* text = new char16_t[256];
            Utils::getString(0xC6AEB76E, text, 256);
            postUI(kUiAnnounceText, text);
            m_iDiceResultStep = 1;
        }
        format = 0x1E085A4A;
    } else {
        format = m_Game.m_bCheatRoll ? 0x15FE6605 : 0x2CFA9B8E;
    }
    // The line names the token and the move total and is always forced into a pop-up.
    formatMessage(format, {tokenName(m_Game.getCurrentPlayerID()), int(m_Game.getMoveTotal())});
    addEventToLog(m_szMessageText, true);
}

void GameController::displayAutosellError()
{
    char16_t text[256];
    const bool jailed = currentPlayer()->isInJail();
    Utils::getString(jailed ? 0x848C8FF2 : 0xA5A9CEE9, text, 256);
    DialogInit d = makeDialog(DialogInit::kNotice, text);
    d.eventHandler = nullptr;
    if (!jailed && m_pLocalizationManager != nullptr) {
        const int lang = m_pLocalizationManager->GetLanguage();
        // Outside jail, languages 3, 6 and 10 use text size 38.
        if (lang == 3 || lang == 6 || lang == 10)
            d.textSize = 38;
    }
    queueDialog(d);
}
