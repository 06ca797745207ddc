// Entry actions of the states that open a trade (26, 57, 58), build mode
// (27), an auction (31 to 34), a message for the seat (36), the log of a
// computer trade (38), a bankruptcy (40), the end of a turn (41, 46) and the
// end of the game (43), and the dispatch of every state of play.
#include "flow/GameController.h"

#include "rules/AuctionCodes.h"

#include "rules/GameType.h"

#include "core/stdc/Printf.h"
#include "flow/ControllerEvents.h"
#include "flow/TextFormat.h"
#include "flow/UIEvents.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "rules/SaveGameMgr.h"
#include "rules/VantryPreferences.h"
#include "screens/Screen_InGame.h"
#include "services/TelemetryManager.h"
#include "ui/ScreenManager.h"

using Qorv::VantryDavivov::Screen_InGame;
using Qorv::VantryDavivov::ScreenManager;

namespace {

// The cast assumes the screen registered under Screen_InGame::kId is a Screen_InGame.
Screen_InGame* Hud()
{
    return static_cast<Screen_InGame*>(
        ScreenManager::GetInstance()->GetScreenById(Screen_InGame::kId));
}

} // namespace

// Runs the entry actions of a state just entered. Each variant of trade, auction and end turn
// shares one handler, which receives the state to tell them apart. Token-move and after-move
// return their own result; every other state, unknown ones included, returns true.
bool GameController::runPlayEntryActions(int s)
{
    switch (s) {
    case kStateTurnStart:
        enterTurnStart();
        return true;
    case kStateTurn:
        enterTurn();
        return true;
    case kStateDiceThrown:
        enterDiceThrown();
        return true;
    case kStateDecide:
        enterDecide();
        return true;
    case kStateTokenMove:
    case kStateReevaluateSquare:
    case kStateSpeedMove:
        return enterTokenMove(s);
    case kStateAfterMove:
        return enterAfterMove();
    case kStateShowSquare:
        enterShowSquare();
        return true;
    case kStatePropertyBought:
        enterPropertyBought();
        return true;
    case kStateRent:
        enterRent();
        return true;
    case kStateTax:
        enterTax();
        return true;
    case kStateCard:
        enterCardSecondPart();
        return true;
    case kStateGoToJail:
        enterGoToJail();
        return true;
    case kStateBonusRoll:
        enterBonusRoll();
        return true;
    case kStateTrade:
    case kStateFairTrade:
    case kStateStealTrade:
        enterTrade(s);
        return true;
    case kStateBuild:
        enterBuild();
        return true;
    case kStateAuction:
    case kStateAuctionResume:
        enterAuction(s);
        return true;
    case kStateAuctionReenter:
        enterAuctionReenter();
        return true;
    case kStateAuctionNext:
        enterAuctionNext();
        return true;
    case kStateSeatMessage:
        enterSeatMessage();
        return true;
    case kStateComputerTrade:
        // The computer-trade state only writes a log line naming the two seats stored in
        // m_sTradePlayers.
        formatMessage(0xe1a8821a,
            {tokenName(m_Game.m_sTradePlayers[0]), tokenName(m_Game.m_sTradePlayers[1])});
        addEventToLog(m_szMessageText, true);
        return true;
    case kStateBankrupt:
        enterBankrupt();
        return true;
    case kStateEndTurn:
    case kStateEndTurnRemote:
        enterEndTurn(s);
        return true;
    case kStateGameOver:
        enterGameOver();
        return true;
    default:
        return true;
    }
}

void GameController::enterTrade(int s)
{
    // m_iTradeMode is 6 during setup and 3 once the trade is open. The dock icons are refreshed
    // after each change, so they follow both phases.
    m_iTradeResponder = 0;
    m_iTradeMode = 6;
    enableDockIconsFromGameState();
    Player* p = currentPlayer();
    const short current = m_Game.getCurrentPlayerID();
    if (p->isHuman()) {
        m_bTradeFirstTurn = 1;
        m_iTradeSeat[0] = current;
        const short seats = m_Game.getNumPlayers();
        // The partner is the first seat after the current one that is not bankrupt, wrapping
        // around. Example: with 4 seats and current seat 2, the candidates are 3, 0, 1 and then 2.
        // If seat 3 is bankrupt, the partner is 0. If every other seat is bankrupt, the partner
        // stays the current seat.
        short partner = current;
        for (short i = 0; i < seats; ++i) {
            const short candidate = short((current + 1 + i) % seats);
            if (candidate != current && !m_Game.getPlayer(candidate)->isBankrupt()) {
                partner = candidate;
                break;
            }
        }
        m_iTradeSeat[1] = partner;
        m_Game.initTrade(current, partner);
        m_iTradeMode = 3;
        enableDockIconsFromGameState();
        // The second argument is 2 for a steal trade, 1 for a fair trade and 0 otherwise.
        initTradeUI(1, s == kStateStealTrade ? 2 : (s == kStateFairTrade ? 1 : 0));
        return;
    }
    m_bTradeFirstTurn = 0;
    // For a trade that a computer started, both seats come from m_sTradePlayers. m_iTradeResponder
    // becomes 1 only when a computer initiator faces a human partner.
    m_iTradeSeat[0] = m_Game.m_sTradePlayers[0];
    m_iTradeSeat[1] = m_Game.m_sTradePlayers[1];
    Player* initiator = m_Game.getPlayer(m_iTradeSeat[0]);
    Player* partner = m_Game.getPlayer(m_iTradeSeat[1]);
    if (initiator != nullptr && partner != nullptr && !initiator->isHuman() && partner->isHuman())
        m_iTradeResponder = 1;
    m_iTradeMode = 3;
    enableDockIconsFromGameState();
    if (s == kStateStealTrade)
        initTradeUI(1, 2);
    else
        initTradeUI(0, s == kStateFairTrade);
    // The pass-phone dialog is prepared only when two or more humans are left. If the current seat
    // started the trade, the partner seat goes first and the current seat second. Otherwise the
    // initiator goes first and the partner second.
    if (m_Game.getNumberOfHumanPlayersLeft() >= 2) {
        if (current == m_iTradeSeat[0])
            preparePassPhoneDialog(m_iTradeSeat[1], current);
        else
            preparePassPhoneDialog(m_iTradeSeat[0], m_iTradeSeat[1]);
    }
}

bool GameController::isUtilitySquare(int square)
{
    // True only for the two utility squares, whose indices come from the board manager.
    return square == m_BoardManager.GetWaterWorksSquareIndex()
        || square == m_BoardManager.GetElectricCoSquareIndex();
}

void GameController::enterBuild()
{
    // The builder is the auction seat when one is set (-1 means none); otherwise it is the current
    // player.
    m_iBuildSeat = m_iAuctionSeat != -1 ? m_iAuctionSeat : m_Game.getCurrentPlayerID();
    m_BoardManager.backUpBuildings(m_Game.getPropertyGroupID(m_iBuildSquare), false);
    m_Game.initBuilding(m_iBuildSeat);
    m_uFlags &= ~kFlagInsights;
    postUI(kUiBuildOpen);
    // m_bKeepBuildSquare is a one-shot request to keep the previously chosen square. Without it,
    // the selection restarts at square 1.
    if (m_bKeepBuildSquare)
        m_bKeepBuildSquare = 0;
    else
        m_iBuildSquare = 1;
    m_bBuildChanged = 0;
    // A utility square is stepped past by one before its group is highlighted and the camera moves
    // to it.
    if (isUtilitySquare(m_iBuildSquare))
        ++m_iBuildSquare;
    m_BoardManager.highlightPropGroup(m_Game.getPropertyGroupID(m_iBuildSquare));
    m_BoardManager.lookAtPropertyGroup(m_iBuildSquare, 0.5f);
    handleBuildInfo();
    enableDockIconsFromGameState();
    postUI(kUiShowManageTip);
}

void GameController::setAuctionStartValues(short starter)
{
    // The bidder, the aux value and the human seat start at -1. The search below sets the human
    // seat.
    m_iAuctionSeat = starter;
    m_iAuctionBidder = -1;
    m_iAuctionAux = -1;
    m_iAuctionHumanSeat = -1;
    const short seats = m_Game.getNumPlayers();
    for (short i = 0; i < seats; ++i) {
        // Seats are walked backwards from the starter, wrapping around; the double modulo keeps
        // the index non-negative. Example: with 4 seats and starter 1, the order is 1, 0, 3, 2.
        // The first human found is kept. If there is none, m_iAuctionHumanSeat stays -1.
        const short seat = short(((starter - i) % seats + seats) % seats);
        if (m_Game.getPlayer(seat)->isHuman()) {
            m_iAuctionHumanSeat = seat;
            break;
        }
    }
}

void GameController::resetAuctionStep()
{
    // Does nothing when the step is already 0, so repeated calls are harmless. Otherwise it posts
    // the current maximum bid and refreshes the auction UI.
    if (m_iAuctionState == 0)
        return;
    m_iAuctionState = 0;
    postUIValue(kUiAuctionStep, m_Game.getCurrentMaxAuctionBid());
    refreshAuctionUI();
}

void GameController::enterAuction(int s)
{
    // With auctions turned off, play returns to the turn state and no auction data is set up.
    if (m_Game.m_iAuctionMode == kAuctionOff) {
        setState(kStateTurn);
        return;
    }
    // A pending resume restores five fields from m_sControllerAuctionState in this order: seat,
    // human seat, bidder, step, aux. A fresh auction first clears any leftover step, then starts
    // the seats from the current player.
    if (s == kStateAuctionResume && m_bAuctionPending) {
        m_iAuctionSeat = m_Game.m_sControllerAuctionState[0];
        m_iAuctionHumanSeat = m_Game.m_sControllerAuctionState[1];
        m_iAuctionBidder = m_Game.m_sControllerAuctionState[2];
        m_iAuctionState = m_Game.m_sControllerAuctionState[3];
        m_iAuctionAux = m_Game.m_sControllerAuctionState[4];
    } else {
        if (m_iAuctionState != 0) {
            resetAuctionStep();
            enableDockIconsFromGameState();
        }
        setAuctionStartValues(m_Game.getCurrentPlayerID());
    }
    // The pending flag is cleared on both paths, so a later resume entry cannot restore old
    // values.
    m_bAuctionPending = 0;
    if (Utils::s_networkOverriding)
        setNetworkOverrideState(kOverrideLeave, -1);
    const short square = currentPlayer()->getSquare();
    formatMessage(0xdf051d1d, {tokenName(m_Game.getCurrentPlayerID()), squareName(square)});
    addEventToLog(m_szMessageText, false);
    // The square auctioned is the one the current player stands on. The second argument tells
    // initAuctionData whether this is a resume.
    m_Game.initAuctionData(square, s == kStateAuctionResume);
    // The auction carries on as state 31 without running its entry again.
    m_eState = kStateAuction;
    handleEvent(kCtlAuctionOpen, nullptr);
    refreshAuctionUI();
}

void GameController::enterAuctionReenter()
{
    // Reopens the running auction without setting up its seats or data again. Only a leftover step
    // is reset.
    m_bAuctionResumed = 1;
    m_eState = kStateAuction; // carries on as state 31, entry actions skipped
    handleEvent(kCtlAuctionOpen, nullptr);
    if (m_iAuctionState != 0) {
        resetAuctionStep();
        enableDockIconsFromGameState();
    }
}

void GameController::enterAuctionNext()
{
    // The next auction starts from the current player, on the square that
    // findNextPropertyForAuction returns when searching from the corner-one square.
    setAuctionStartValues(m_Game.getCurrentPlayerID());
    m_Game.initAuctionData(
        m_Game.findNextPropertyForAuction(short(BoardManager::GetCornerOneSquareIndex())), false);
    m_eState = kStateAuction; // carries on as state 31, entry actions skipped
    refreshAuctionUI();
    handleEvent(kCtlAuctionOpen, nullptr);
    resetAuctionStep();
    enableDockIconsFromGameState();
}

void GameController::enterSeatMessage()
{
    // Only a human at this device sees the notice. The dialog has no event handler, so closing it
    // triggers nothing.
    if (!isLocalHuman(currentPlayer()))
        return;
    formatMessage(0x3a1cfba3, {tokenName(m_Game.getCurrentPlayerID())});
    DialogInit d = makeDialog(DialogInit::kNotice, m_szMessageText);
    d.eventHandler = nullptr;
    queueDialog(d);
}

void GameController::enterBankrupt()
{
    if (m_eNetworkOverrideState != kOverrideNone)
        setNetworkOverrideState(kOverrideLeave, -1);
    const short seat = m_Game.getCurrentPlayerID();
    currentPlayer()->goBankrupt(false);
    Hud()->setPlayerBankrupt(seat, true);
    // When this device's own seat goes bankrupt in a network game, autosave is turned off and the
    // seat's save slot is erased. The slot index is replaced by the value erase returns.
    if (isNetworkGame() && seat == thisDeviceSeat() && m_pSaveGameMgr != nullptr) {
        m_uFlags |= kFlagNoAutosave;
        m_iCurrentSaveSlot = m_pSaveGameMgr->erase(m_iCurrentSaveSlot, false);
    }
    // All three money stacks and the money shadow of the seat are hidden before owners are
    // reassigned.
    for (int stack = 0; stack < 3; ++stack)
        m_BoardManager.setPlayerMoneyStackVisible(stack, seat, false);
    m_BoardManager.setPlayerMoneyStackShadowVisible(seat, false);
    m_BoardManager.setPropertyOwners();
    enableDockIconsFromGameState();
    m_BoardManager.hidePlayers(3);
    m_BoardManager.startCinematicCam(2);
    // A pause request is set and the pause button hidden while the cinematic camera runs.
    m_bPauseRequested = 1;
    Hud()->SetPauseButtonVisible(false);
}

void GameController::enterEndTurn(int s)
{
    Player* p = currentPlayer();
    DiceManager& dice = m_BoardManager.getDiceManager();
    // A computer seat that is not in jail and triggered the rush mascot event goes to the speed
    // mascot state. The event is then reset so it fires once.
    if (dice.isRushMrVantryEvent() && !p->isInJail() && !p->isHuman()) {
        OnRushModeMrVantryLogEvent();
        setState(kStateSpeedMascot);
        dice.resetRushModeEvent();
        return;
    }
    const int type = m_Game.getGameType();
    // For a jailed human in a speed-die game with tutorials due and step 40 not yet shown, the
    // state is kept in m_eSavedState and the dock is not refreshed.
    if (p->isHuman() && p->isInJail() && throwsSpeedDie(type) && shouldShowTutorials()
        && !getTutorialDisplayed(40)) {
        m_eSavedState = s;
        return;
    }
    enableDockIconsFromGameState();
}

void GameController::enterGameOver()
{
    // Autosave is turned off first, so the finished game is not autosaved.
    m_uFlags |= kFlagNoAutosave;
    // Telemetry is logged on the server or in a local game, so a networked game is logged by the
    // host only.
    if (m_Game.isServer() || !isNetworkGame())
        Qorv::VantryDavivov::TelemetryManager::GetInstance()->LogGameEndEvents();
    const short winner = m_Game.getWinnerID();
    Player* w = m_Game.getPlayer(winner);
    // In tabletop mode the dice and the UI turn toward the winner's screen orientation.
    if (m_Game.m_bTableTopMode && w != nullptr) {
        m_BoardManager.getDiceManager().setDiceOrientation(w->getScreenOrientation());
        postUIValue(kUiSeatOrientation, w->getScreenOrientation());
    }
    if (m_eNetworkOverrideState != kOverrideNone)
        setNetworkOverrideState(kOverrideLeave, -1);
    // In a network game the win counts only if this device's seat won. In a local game any human
    // winner counts.
    const bool won = isNetworkGame() ? thisDeviceSeat() == winner : (w != nullptr && w->isHuman());
    m_bGameWon = won;
    m_Game.endGame(true, won);
    saveStatistics();
    enableDockIconsFromGameState();
    m_Game.m_bControllerFlagD = true; // the game has ended (read by the end screen)
    m_BoardManager.startCinematicCam(1);
    // Every token except the winner's is hidden for the end cinematic.
    for (short s = 0; s < m_Game.getNumPlayers(); ++s) {
        if (s != winner)
            m_BoardManager.hideToken(s);
    }
}
