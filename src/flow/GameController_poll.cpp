// One poll of the current state per frame: what the state waits for and,
// once it is there, the step on. The computer and remote seats' decisions
// (state 35) are in GameController_polldecide.cpp.
#include "flow/GameController.h"

#include "rules/SquareCodes.h"

#include "rules/GameType.h"

#include "audio/game/AudioManager.h"
#include "flow/ControllerEvents.h"
#include "flow/TextFormat.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "flow/events/DialogInit.h"
#include "flow/events/Records.h"
#include "net/vNetFuns.h"
#include "screens/Screen_Dialog.h"
#include "services/AdManager.h"
#include "ui/ScreenManager.h"

using namespace Qorv::VantryDavivov;

namespace {

bool DialogsA()
{
    // True when the UI manager exists and reports a visible dialog for this set of flags. States
    // that must wait for dialogs poll this each frame.
    UIManager* ui = UIManager::getInstance();
    return ui != nullptr
        && ui->isDialogVisible(true, true, true, true, true, true, true, false, true);
}

bool TutorialVisible()
{
    UIManager* ui = UIManager::getInstance();
    return ui != nullptr && ui->isTutorialVisible();
}

} // namespace

void GameController::pollState(float dt)
{
    // Called once per frame with the frame time dt. Each state runs its own poll; states not
    // listed do nothing.
    switch (m_eState) {
    case kStateNewGame:
        pollNewGame();
        break;
    case kStateLoadedGame:
        // A loaded game starts board loading once. The starting flag must be set, the board models
        // loaded, and no start or load already underway. m_bStartGamePending stops repeats on
        // later frames.
        if ((m_uFlags & kFlagStarting) != 0 && m_BoardManager.areBoardModelsLoaded()
            && !m_bStartGamePending && !m_bBoardLoading) {
            m_bStartGamePending = 1;
            startBoardLoading();
        }
        break;
    case kStateResumeTurn:
    case kStateTurnStart:
        pollTurnStart();
        break;
    case kStateTurn:
        pollTurn();
        break;
    case kStateDiceThrown:
        pollDiceThrown();
        break;
    case kStateTokenMove:
    case kStateReevaluateSquare:
    case kStateSpeedMove:
        pollTokenMove();
        break;
    case kStateShowSquare:
        pollShowSquare();
        break;
    case kStateRent:
    case kStateTax:
        // Rent and tax go back to the turn state on the first frame with no dialog showing.
        if (!DialogsA())
            setState(kStateTurn);
        break;
    case kStateCard:
        // A positive delay counts down by dt, and the card is closed once when it reaches zero.
        // After that the delay is no longer positive. Example: 0.1 with dt 0.016 closes on the
        // seventh frame.
        if (m_fCardAutoCloseDelay > 0.0f) {
            m_fCardAutoCloseDelay -= dt;
            if (m_fCardAutoCloseDelay <= 0.0f)
                postUI(kUiCardClosed);
        }
        break;
    case kStateTrade:
    case kStateFairTrade:
    case kStateStealTrade:
        updateTrade(dt);
        break;
    case kStateAuction:
        updateAuction(dt);
        break;
    case kStateSeatMessage:
    case kStateRaiseMoney:
    case kStateComputerTrade:
        // These states pass straight to the decide state, with its entry actions, on their next
        // poll.
        setState(kStateDecide);
        break;
    case kStateDecide:
        pollDecide();
        break;
    case kStateBankrupt:
        pollBankrupt();
        break;
    case kStateEndTurn:
    case kStateEndTurnRemote:
        pollEndTurn();
        break;
    case kStateGoToJail:
        pollGoToJail(dt);
        break;
    default:
        break;
    }
}

void GameController::pollNewGame()
{
    if ((m_uFlags & kFlagStarting) == 0)
        return;
    // Clearing the starting flag makes this setup run once per new game.
    m_uFlags &= ~kFlagStarting;
    if (m_Game.m_bTableTopMode) {
        Player* starter = m_Game.getPlayer(m_Game.getNextPlayerID());
        const int orientation = starter != nullptr ? starter->getScreenOrientation() : 0;
        m_BoardManager.getDiceManager().setDiceOrientation(orientation);
        postUIValue(kUiSeatOrientation, orientation);
    }
    m_bRollButtonPlaced = 0;
    startGame();
    m_bWaitForDialogs = 1;
    // In a local game with tutorials due, setup hands off to the first-game question or the
    // starting-player dialog and returns before any turn starts. The question is asked only if the
    // game is not speed-die and the first game is not finished.
    const int type = m_Game.getGameType();
    if (!isNetworkGame()) {
        if (shouldShowTutorials() && !throwsSpeedDie(type) && !m_bFinishedFirstGame) {
            postSelf(kCtlFirstGameQuestion);
            return;
        }
        if (shouldShowTutorials()) {
            showStartingPlayerDialog();
            return;
        }
    }
    if (!isNetworkGame() || isServer()) {
        // In a local game or on the server, the setup turn is ended and turn start is entered with
        // its entry actions.
        m_Game.endTurn();
        setState(kStateTurnStart);
    } else {
        m_ePreviousState = kStateNewGame;
        m_eState = kStateDecide; // a joined device waits for the host's turn without entry actions
    }
}

void GameController::pollTurnStart()
{
    Player* p = currentPlayer();
    // Computer turns wait while an interstitial ad is showing. Human turns do not.
    if (AdManager::Get()->m_bInterstitialShowing && !p->isHuman())
        return;
    // The previous seat is -1 until one has been recorded. The tutorial block runs only when the
    // current seat differs from the one recorded at the previous turn start.
    const short previous = m_bHasLastHumanSeat ? m_iLastHumanSeat : short(-1);
    m_iLastHumanSeat = m_Game.getCurrentPlayerID();
    m_bHasLastHumanSeat = 1;
    const int type = m_Game.getGameType();
    if (!isNetworkGame() && shouldShowTutorials() && p->isHuman()
        && m_Game.getCurrentPlayerID() != previous) {
        // The first human seat seen is fixed once, and only that seat's turns are counted.
        if (m_iFirstHumanSeat == -1)
            m_iFirstHumanSeat = m_Game.getCurrentPlayerID();
        if (m_iFirstHumanSeat == m_Game.getCurrentPlayerID())
            ++m_iFirstHumanTurnCount;
        // The step depends on the game type: 46 for speed die, 31 for speed board, 3 otherwise.
        // Step 3 is skipped once displayed. When a tutorial shows, the poll returns and the turn
        // start is retried on a later frame.
        const int step = type == kGameTypeSpeedDie ? 46 : (type == kGameTypeSpeedBoard ? 31 : 3);
        if ((step != 3 || !getTutorialDisplayed(3)) && showTutorial(step, nullptr, -1, -1, 0, 0))
            return;
        if (p->isInJail() && !throwsSpeedDie(type)) {
            // Step 23 is used when numberOfPropertiesOwnedByPlayer(-1) is below 10, otherwise step
            // 22.
            const int jail = m_Game.numberOfPropertiesOwnedByPlayer(-1) < 10 ? 23 : 22;
            if (showTutorial(jail, nullptr, -1, -1, 0, 0))
                return;
        }
    }
    // Nothing past the tutorials runs until m_bTurnsStarted is set.
    if (!m_bTurnsStarted)
        return;
    const bool over = m_Game.isGameOver();
    if (over) {
        setState(kStateGameOver);
    } else if (isLocalHuman(p)) {
        // When a turn resumes on an unowned square that the player can buy, the purchase dialog
        // reopens and play goes to after-move. Otherwise the roll is marked unused and the turn
        // state is entered.
        if (m_eState == kStateResumeTurn && m_Game.getPropertyOwner(p->getSquare()) == -1
            && m_Game.doesPlayerHaveChoiceToBuyProperty()) {
            showPurchaseDialog();
            setState(kStateAfterMove);
        } else {
            m_iRollUsed = 0;
            setState(kStateTurn);
        }
    } else {
        setState(kStateDecide);
    }
    Player* now = currentPlayer();
    // The player is read again after the state change. Jail bars use state 2 with a screen effect
    // for a jailed player, and state 3 otherwise or once the game is over.
    if (!now->isInJail() || m_Game.isGameOver()) {
        m_BoardManager.setJailBarsState(3, false);
    } else {
        m_BoardManager.setJailBarsState(2, true);
        postUIValue(kUiScreenEffect, 4);
        m_iRollUsed = 0;
    }
}

void GameController::pollTurn()
{
    // Waits until no decide step is set, no square is being managed (-1 means none) and no dialog
    // shows.
    if (m_bDecideStep || m_iManageSquare != -1 || DialogsA())
        return;
    postUIValue(kUiShowDock, 1);
    Player* p = currentPlayer();
    const short square = p->getSquare();
    // A purchase is offered to a local human on an unowned square only when the turn is over or
    // doubles were rolled, and the game is not over.
    const bool offerPurchase = m_Game.doesPlayerHaveChoiceToBuyProperty() && !m_Game.isGameOver()
        && isLocalHuman(p) && m_Game.getPropertyOwner(square) == kOwnerNone
        && (p->isTurnOver() || m_Game.rolledDoubles());
    int placed;
    // Each look-at call moves the camera. Until the call reports it in place (nonzero), the poll
    // returns and tries again next frame.
    if (offerPurchase)
        placed = m_Game.m_bTableTopMode ? m_BoardManager.lookAtCurrentToken(0.5f)
                                        : m_BoardManager.lookAtPropertyGroup(square, 0.5f);
    else
        placed = m_BoardManager.lookAtCurrentPlayer(0.5f) == 1;
    if (placed == 0)
        return;
    postUI(kUiShowHud);
    postUIValue(kUiShowDock, 1);
    const int p0 = m_ePreviousState;
    // In a network game the purchase dialog reappears only when coming back from a trade state or
    // a refused forced trade. Otherwise a pending rent question moves play to the rent state.
    if (offerPurchase
        && (!isNetworkGame() || p0 == kStateTrade || p0 == kStateFairTrade || p0 == kStateStealTrade
            || p0 == kStateForcedTradeRefused))
        showPurchaseDialog();
    else if (p->isRentQuestionPending())
        setState(kStateRent);
    // The decide step is set after one pass, so later polls return at the first check.
    m_bDecideStep = 1;
    enableDockIconsFromGameState();
}

void GameController::pollDiceThrown()
{
    // Step 1 only waits one frame by moving to step 2. Step 0 logs the dice text and carries on in
    // the same frame. Any value other than 0, 1 or 2 waits. Example: a result set at step 0 is
    // handled at once, one set at step 1 is handled the next frame.
    if (m_iDiceResultStep == 1) {
        m_iDiceResultStep = 2;
        return;
    }
    if (m_iDiceResultStep == 0) {
        m_iDiceResultStep = 2;
        addDiceEventText();
    } else if (m_iDiceResultStep != 2) {
        return;
    }
    Player* p = currentPlayer();
    const short seat = m_Game.getCurrentPlayerID();
    DiceManager& dice = m_BoardManager.getDiceManager();
    const int event = dice.getRushEvent();
    // With three or more doubles, no rush event or tutorial applies and the token simply moves.
    const bool fewDoubles = m_Game.getDoublesCount() < 3;
    // A jailed player is handled by the jail exit before any rush event is looked at.
    if (p->isInJail()) {
        leaveJailByDice();
        return;
    }
    if (event == DiceManager::kRushBus && fewDoubles) {
        formatMessage(0x0054E948, {tokenName(seat)});
        addEventToLog(m_szMessageText, true);
        setState(kStateSpeedBus);
        dice.resetRushModeEvent();
        return;
    }
    if (event != DiceManager::kRushTriple || !fewDoubles) {
        const int type = m_Game.getGameType();
        // Enters the speed-die wait when a tutorial is already visible or this step shows one.
        // Otherwise the token moves.
        auto tutorialOr18 = [&](int step) {
            if (TutorialVisible()
                || showTutorial(step, nullptr, kCtlSpeedDieTutorialClosed, -1, 0, 0))
                setState(kStateSpeedDieWait);
            else
                setState(kStateTokenMove);
        };
        // A speed number is a move total that differs from the sum of the two dice. Example: dice
        // 3 and 4 with a total of 10.
        const bool speedNumber = m_Game.getMoveTotal() != m_Game.getDie(0) + m_Game.getDie(1);
        if (p->isHuman() && m_Game.rolledDoubles() && !throwsSpeedDie(type) && fewDoubles) {
            tutorialOr18(5);
        } else if (p->isHuman() && speedNumber && fewDoubles && event != DiceManager::kRushMascot) {
            tutorialOr18(36);
        } else if (p->isHuman() && event == DiceManager::kRushMascot && fewDoubles) {
            OnRushModeMrVantryLogEvent();
            tutorialOr18(34);
        } else {
            setState(kStateTokenMove);
        }
        return;
    }
    formatMessage(0xC3A294BE, {tokenName(seat)});
    addEventToLog(m_szMessageText, true);
    // Step 37 is the three-of-a-kind bubble (36 explains the number faces).
    if (p->isHuman() && showTutorial(37, nullptr, kCtlSpeedTripleTutorialClosed, -1, 0, 0)) {
        setState(kStateSpeedDieWait);
        return;
    }
    // The rush event is reset only on this path. When the tutorial branch returns, the event stays
    // set.
    setState(kStateSpeedAnySquare);
    dice.resetRushModeEvent();
}

void GameController::leaveJailByDice()
{
    Player* p = currentPlayer();
    const short seat = m_Game.getCurrentPlayerID();
    // Doubles free the player: jail turns are set to -2, the bars open and the token moves.
    // Without doubles the turn is over, and a local human's roll is marked used.
    if (m_Game.rolledDoubles()) {
        p->setJailTurns(-2);
        playerJailStateChanged(seat, false);
        enableDockIconsFromGameState();
        playSFX(AudioManager::kSoundJailRelease, false);
        m_BoardManager.setJailBarsState(3, false);
        formatMessage(0x3678707E, {tokenName(seat)});
        addEventToLog(m_szMessageText, true);
        setState(kStateTokenMove);
    } else {
        p->setTurnOver(true);
        if (isLocalHuman(p))
            m_iRollUsed = 1;
        setState(kStateTurn);
    }
    // Both outcomes check money and may autosave.
    m_Game.checkMoney();
    conditionalAutosave();
}

void GameController::pollTokenMove()
{
    // Waits for every board animation to finish. The saved flag is then cleared, so a pause resume
    // does not re-evaluate this square again.
    if (m_BoardManager.isAnimating())
        return;
    m_Game.m_bSavedFlagC = false;
    Player* p = currentPlayer();
    // Computer seats skip the arrival log and the square display.
    if (!p->isHuman()) {
        setState(kStateAfterMove);
        return;
    }
    const short square = p->getSquare();
    // On the free rest square with a jackpot rule, no arrival line is logged.
    const bool jackpotSquare
        = square == m_BoardManager.GetFreeRestSquareIndex() && m_Game.getJackpotRule() != 0;
    if (!jackpotSquare) {
        formatMessage(0xAA4F7C98, {tokenName(m_Game.getCurrentPlayerID()), squareName(square)});
        addEventToLog(m_szMessageText, false);
    }
    // An unowned square in a property group (group id 0 or more) is shown first so it can be
    // bought.
    if (m_Game.getPropertyGroupID(square) >= 0 && m_Game.getPropertyOwner(square) == kOwnerNone)
        setState(kStateShowSquare);
    else
        setState(kStateAfterMove);
}

void GameController::pollShowSquare()
{
    if (m_BoardManager.isAnimating())
        return;
    Player* p = currentPlayer();
    // Remote seats skip the display and the purchase prompt.
    if (p->isRemote()) {
        setState(kStateAfterMove);
        return;
    }
    m_ePreviousState = kStateShowSquare;
    m_eState = kStateAfterMove; // the buy prompt shows without the after-move entry actions
    // The pass-start tutorial shows once, for a human who passed start outside the speed board.
    // When it shows, the buy prompt is skipped and play returns to the turn.
    if (m_bHumanPassedStart && !isSpeedBoardGame() && !getTutorialDisplayed(7)
        && showTutorial(7, nullptr, kCtlPassStartTutorialClosed, -1, 0, 0)) {
        setState(kStateTurn);
        return;
    }
    if (!m_Game.canBuyProperty())
        setState(kStateTurn);
    else
        showPurchaseDialog();
}

void GameController::pollBankrupt()
{
    // Waits while the dialog screen is entering or exiting.
    const int dialog
        = ScreenManager::GetInstance()->GetScreenById(Screen_Dialog::kId)->getSubstate();
    if (dialog == ScreenController::kEntering || dialog == ScreenController::kExiting)
        return;
    const short seat = m_Game.getCurrentPlayerID();
    // With a dialog showing or at most one player left, play moves on at once, with the seat
    // passed as the event data.
    if (DialogsA() || m_Game.getNumberOfPlayersLeft() <= 1) {
        handleEvent(kCtlAuctionNextOrTurn, reinterpret_cast<void*>(intptr_t(seat)));
        return;
    }
    formatMessage(0x23ECC069, {tokenName(seat)});
    addEventToLog(m_szMessageText, false);
    DialogInit d = makeDialog(DialogInit::kNotice, m_szMessageText);
    // In a local game the event runs only when the notice is accepted. In a network game the
    // notice has no handler and the event runs at once, without waiting for the player.
    if (!isNetworkGame()) {
        d.acceptExitEvent = kCtlAuctionNextOrTurn;
        d.acceptExitData = reinterpret_cast<void*>(intptr_t(seat));
        queueDialog(d);
        return;
    }
    d.eventHandler = nullptr;
    queueDialog(d);
    handleEvent(kCtlAuctionNextOrTurn, reinterpret_cast<void*>(intptr_t(seat)));
}

void GameController::pollEndTurn()
{
    // Move holds are cleared every poll before anything else.
    m_BoardManager.clearMoveHolds();
    if (m_Game.isGameOver()) {
        setState(kStateGameOver);
        return;
    }
    Player* p = currentPlayer();
    // Negative cash leads to bankruptcy. The turn is ended only by the device whose client id owns
    // the seat, or by the server for a computer seat. The first game is marked finished and
    // coppaSave runs once.
    if (p->getCash() < 0) {
        if (m_Game.seat(m_Game.getCurrentPlayerID()).getClientId(false) == vNetFuns::getMyNetId()
            || (!p->isHuman() && isServer()))
            m_Game.endTurn();
        setState(kStateBankrupt);
        if (!m_bFinishedFirstGame) {
            m_bFinishedFirstGame = 1;
            coppaSave();
        }
        return;
    }
    const int type = m_Game.getGameType();
    // Tutorial step 40 shows for a jailed human in a speed-die game on jail turn 0. The state
    // becomes kStateNone, which the poll ignores.
    if (p->isHuman() && p->isInJail() && throwsSpeedDie(type) && p->getJailTurns() == 0
        && shouldShowTutorials() && !getTutorialDisplayed(40)) {
        showTutorial(40, nullptr, -1, -1, 0, 0);
        setState(kStateNone);
        return;
    }
    AdManager* ads = AdManager::Get();
    ads->SetPlayerAdvantage(m_Game.getPlayerAdvantage());
    // The interstitial after a turn shows only for a human seat once the first game is finished.
    if (ads->m_bEnabled && p->isHuman() && m_bFinishedFirstGame) {
        m_bInterstitialAfterTurn = 1;
        ads->ShowInterstitial(2);
    }
    // Only kStateEndTurn ends the turn here; kStateEndTurnRemote skips the call.
    if (m_eState == kStateEndTurn)
        m_Game.endTurn();
    Player* next = m_Game.getPlayer(m_Game.getNextPlayerID());
    // When the next seat is this device's in a network game with the manage override active, the
    // override is left and the next turn begins directly in build mode.
    if (next != nullptr && m_Game.getNextPlayerID() == thisDeviceSeat() && isNetworkGame()
        && m_eNetworkOverrideState == kOverrideManage) {
        setNetworkOverrideState(kOverrideLeaveKeepCamera, kStateBuild);
        m_Game.nextTurn();
        m_Game.checkMoney();
        conditionalAutosave();
        postUI(kUiCurrentPlayer,
            new EventCurrentPlayer {m_Game.getCurrentPlayerID(), m_Game.getNextPlayerID()});
        m_bBuildAfterTurn = 1;
        setState(kStateBuild);
        return;
    }
    setState(kStateTurnStart);
}

void GameController::pollGoToJail(float dt)
{
    // In a network game, screens 13 and 18 are hidden on every poll of this state.
    if (isNetworkGame()) {
        ScreenManager::GetInstance()->GetScreenById(13)->hide(0);
        ScreenManager::GetInstance()->GetScreenById(18)->hide(0);
    }
    m_fJailAnimTimer += dt;
    const short seat = m_Game.getCurrentPlayerID();
    auto finish = [this]() {
        // Enters the state stored in m_eDeferredState and then clears it.
        const int next = m_eDeferredState;
        setState(next);
        m_eDeferredState = kStateNone;
    };
    // Steps 0 to 3 animate the arrest: token state 5 and a sound, then a wait for the token to
    // leave state 5 after 0.5 s and a teleport, then bars after 0.5 s, then the end after 2 s.
    // Each step resets the timer. Step 4 teleports and finishes at once, with no animation.
    switch (m_iJailAnimStep) {
    case 0:
        setNetworkOverrideState(kOverrideLeave, -1);
        m_fJailAnimTimer = 0.0f;
        m_BoardManager.setTokenState(seat, 5);
        playSFX(AudioManager::kSoundJailArrest, false);
        m_iJailAnimStep = 1;
        break;
    case 1:
        if (m_BoardManager.getTokenState(seat) != 5 && m_fJailAnimTimer > 0.5f) {
            m_fJailAnimTimer = 0.0f;
            m_BoardManager.teleportToken(seat, short(m_BoardManager.GetJailSquareIndex()));
            m_BoardManager.startCinematicCam(3);
            formatMessage(0xE0B52446, {tokenName(seat)});
            addEventToLog(m_szMessageText, true);
            m_iJailAnimStep = 2;
        }
        break;
    case 2:
        if (m_fJailAnimTimer > 0.5f) {
            m_fJailAnimTimer = 0.0f;
            m_BoardManager.setJailBarsState(1, true);
            m_iJailAnimStep = 3;
        }
        break;
    case 3:
        if (m_fJailAnimTimer > 2.0f) {
            postUI(kUiStopEffect);
            finish();
        }
        break;
    case 4:
        m_BoardManager.teleportToken(seat, short(m_BoardManager.GetJailSquareIndex()));
        m_BoardManager.setJailBarsState(2, true);
        formatMessage(0xE0B52446, {tokenName(seat)});
        addEventToLog(m_szMessageText, true);
        finish();
        break;
    default:
        break;
    }
}
