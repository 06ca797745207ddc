// State 35: a computer or remote seat decides, one decision per frame, and
// the controller moves on by the decision's result code.
#include "flow/GameController.h"

#include "rules/AuctionCodes.h"

#include "audio/game/AudioManager.h"
#include "flow/ControllerEvents.h"
#include "flow/TextFormat.h"
#include "flow/UIEvents.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "net/vNetFuns.h"
#include "rules/DecisionCode.h"

using Qorv::VantryDavivov::AudioManager;

// pollDecide works in two passes. The first call turns the camera to the current seat, shows the
// HUD, sets m_bDecideStep and returns. Every later call takes exactly one decision and passes it
// to actOnDecision. setNetworkOverrideState clears m_bDecideStep when it leaves the manage
// override, so the camera pass runs again after that.
void GameController::pollDecide()
{
    if (!m_bDecideStep) {
        m_bDecideStep = 1;
        m_BoardManager.lookAtCurrentPlayer(0.5f);
        postUI(kUiShowHud);
        return;
    }
    m_iLastDecision = -1;
    int detail = 0;
    // A negative current seat id falls back to seat 0, so seat() is never handed a negative index.
    NetPlayer& seat
        = m_Game.seat(m_Game.getCurrentPlayerID() < 0 ? 0 : m_Game.getCurrentPlayerID());
    // The decision is read from the command queue when the seat is human, when this device is a
    // network client, or when the server is waiting on a trade answer. Only a computer seat, on a
    // local game or on the server with no pending trade, runs its own DoTurn here. Only popCommand
    // fills detail; after DoTurn it stays 0.
    const bool fromNetwork = seat.isHuman() || (isNetworkGame() && !isServer())
        || (isServer() && isNetworkGame() && m_bTradeRequestPending);
    const int result = fromNetwork ? m_Game.popCommand(detail) : seat.DoTurn();
    m_iLastDecision = result;
    actOnDecision(result, detail);
}

// This is true only when the dice manager reports the rush-mode mascot event and the current seat
// is a computer seat that is not in jail.
bool GameController::mascotStepDue()
{
    Player* p = currentPlayer();
    return m_BoardManager.getDiceManager().isRushMrVantryEvent() && !p->isInJail() && !p->isHuman();
}

// The event is logged and the state is switched before the dice manager's flag is reset. After the
// reset, mascotStepDue is false again, so one event produces one mascot step.
void GameController::mascotStep()
{
    OnRushModeMrVantryLogEvent();
    setState(kStateSpeedMascot);
    m_BoardManager.getDiceManager().resetRushModeEvent();
}

// This is the shared way out of a decision: the mascot step if one is due, otherwise the end of
// the turn.
void GameController::endOfDecisionStep()
{
    if (mascotStepDue())
        mascotStep();
    else
        setState(kStateEndTurn);
}

// actOnDecision maps one result code to the controller's next move. kDecisionNone, a pending trade
// on kDecisionEndTurn, and a trade answer the server does not take leave the state unchanged. In
// those cases pollDecide asks again on the next frame.
void GameController::actOnDecision(int result, int detail)
{
    Player* p = currentPlayer();
    const short current = m_Game.getCurrentPlayerID();
    switch (result) {
    case kDecisionNone:
        if (mascotStepDue())
            mascotStep();
        break;
    // The checks run in this order: a due mascot step comes first, then a negative cash balance,
    // and only then the roll itself.
    case kDecisionRoll:
        if (mascotStepDue()) {
            mascotStep();
        } else if (p->getCash() < 0) {
            // A debt is settled (or ends in bankruptcy) before another roll
            // can make a second payment: the model keeps one creditor.
            endOfDecisionStep();
        } else if (isNetworkGame()) {
            // Only a seat that is not remote rolls the model's dice on this device. The state is
            // written directly instead of through setState, so the previous state and the dice
            // step are set by hand.
            if (!p->isRemote())
                m_Game.rollDice();
            m_ePreviousState = kStateDecide;
            m_iDiceResultStep = 0;
            m_eState = kStateDiceThrown; // the roll was taken in the model already
        } else {
            m_uFlags &= ~kFlagTouchThrow;
            setState(kStateDiceThrown);
        }
        break;
    // Both ways out of jail share jailLeaveStep and differ only in the text id. Using the jail
    // card also deals the cards first.
    case kDecisionBailPaid:
        jailLeaveStep(result, 0xDF8CFEF7);
        break;
    case kDecisionJailCardUsed:
        m_BoardManager.dealCards();
        jailLeaveStep(result, 0xF3EF4F72);
        break;
    // The pending flag makes later end-turn decisions wait and makes the server read trade answers
    // from the queue. Both trading seats get the trade icon. On a network game, only the device
    // whose seat is the partner (m_sTradePlayers[1]) opens the trade screen.
    case kDecisionTradeOffered:
        m_bTradeRequestPending = 1;
        m_Game.tradeOffer();
        postUIValue(kUiTradeIconOn, m_Game.m_sTradePlayers[0]);
        postUIValue(kUiTradeIconOn, m_Game.m_sTradePlayers[1]);
        if (isNetworkGame() && thisDeviceSeat() != m_Game.m_sTradePlayers[1])
            break;
        // An active network override is left first, so the trade screen is not held back by it.
        if (Utils::s_networkOverriding)
            setNetworkOverrideState(kOverrideLeave, -1);
        setState(kStateTrade);
        break;
    case kDecisionComputerTradeDone:
        setState(kStateComputerTrade);
        break;
    case kDecisionBuilt:
        setState(kStateSeatMessage);
        break;
    case kDecisionMoneyRaised:
        setState(kStateRaiseMoney);
        break;
    // While a trade is pending, the end of turn is ignored and the seat stays in the decide state.
    case kDecisionEndTurn:
        if (!m_bTradeRequestPending)
            endOfDecisionStep();
        break;
    case kDecisionRemoteEndTurn:
        setState(kStateEndTurnRemote);
        break;
    case kDecisionTradeAccepted:
    case kDecisionTradeRejected:
        // Only the server with a pending trade acts on an answer. Clearing the flag lets a later
        // end-turn decision take effect.
        if (isServer() && m_bTradeRequestPending) {
            handleEventTrade(
                result == kDecisionTradeAccepted ? kCtlTradeAccepted : kCtlTradeRejected, nullptr);
            m_bTradeRequestPending = 0;
        }
        break;
    case kDecisionTradeCountered:
        tradeAnswerStep();
        break;
    case kDecisionPropertyBought:
        setState(kStatePropertyBought);
        break;
    case kDecisionPropertyPassed:
        propertyPassedByComputer();
        break;
    case 17:
        // The detail read by popCommand travels as the event's pointer argument, widened through
        // intptr_t.
        handleEvent(kCtlRemoteRentPlain, reinterpret_cast<void*>(intptr_t(detail)));
        break;
    case 18:
        handleEvent(kCtlRemoteRentHalf, reinterpret_cast<void*>(intptr_t(detail)));
        break;
    // Any code not listed here ends the decision step, so an unknown code cannot keep the seat
    // deciding forever.
    default:
        endOfDecisionStep();
        break;
    }
    (void)current;
}

// The formatted jail text is copied into line, and that copy is what goes to the log further down.
void GameController::jailLeaveStep(int result, uint32_t textId)
{
    Player* p = currentPlayer();
    const short seat = m_Game.getCurrentPlayerID();
    formatMessage(textId, {tokenName(seat)});
    char16_t line[256];
    for (int i = 0; i < 256; ++i)
        line[i] = m_szMessageText[i];
    // Only a human seat on this device gets the notice dialog.
    if (isLocalHuman(p)) {
        char16_t format[256], text[256];
        Utils::getString(0x324CCDC3, format, 256);
        FormatText(text, 256, format, {tokenName(seat)});
        DialogInit d = makeDialog(DialogInit::kNotice, text);
        d.eventHandler = nullptr;
        queueDialog(d);
    }
    // When bail leaves the seat with negative cash, the step stops after setting the bars to state
    // 2. No log entry, release sound or token move follows.
    if (result == kDecisionBailPaid && p->getCash() < 0) {
        m_BoardManager.setJailBarsState(2, true);
        return;
    }
    addEventToLog(line, false);
    m_BoardManager.setJailBarsState(3, false);
    playSFX(AudioManager::kSoundJailRelease, false);
    // The token moves only when the model reports the turn as over; otherwise the state is
    // unchanged.
    if (p->isTurnOver())
        setState(kStateTokenMove);
}

void GameController::propertyPassedByComputer()
{
    Player* p = currentPlayer();
    // With auctions on, a tutorial already shown (25 or 26) goes straight to the auction.
    // Otherwise the state is set to none so that tutorial 26 can take over. If it is queued, its
    // close event (kCtlAuctionAfterTutorial in showTutorial) starts the auction; if not, the
    // auction starts here.
    if (m_Game.m_iAuctionMode != kAuctionOff) {
        if (getTutorialDisplayed(25) || getTutorialDisplayed(26)) {
            setState(kStateAuction);
            return;
        }
        const bool shown = showTutorial(26, nullptr, -1, -1, 0, 0);
        setState(kStateNone);
        if (!shown)
            setState(kStateAuction);
        return;
    }
    formatMessage(0xBF633C7B, {tokenName(m_Game.getCurrentPlayerID()), squareName(p->getSquare())});
    addEventToLog(m_szMessageText, true);
    // A remote seat's turn ends from its own device, so only a local seat ends the turn here.
    if (!p->isRemote())
        setState(kStateEndTurn);
}

void GameController::tradeAnswerStep()
{
    const short initiator = m_Game.m_sTradePlayers[0];
    const short partner = m_Game.m_sTradePlayers[1];
    // On the partner's own device in a network game, the offer opens the trade screen as the
    // responder, with the state written directly and the previous state set to decide.
    if (thisDeviceSeat() == partner && isNetworkGame()) {
        m_ePreviousState = kStateDecide;
        m_eState = kStateTrade; // the remote offer opens the trade screen without the trade entry
        m_iTradeResponder = 1;
        m_bTradeFirstTurn = 0;
        m_iTradeSeat[0] = initiator;
        m_iTradeSeat[1] = partner;
        if (m_eNetworkOverrideState == kOverrideManage)
            setNetworkOverrideState(kOverrideLeave, -1);
        postUI(kUiHideDialog);
        postUI(kUiResume);
        m_iTradeMode = 3;
        enableDockIconsFromGameState();
        initTradeUI(0, 0);
        return;
    }
    postUIValue(kUiTradeIconOn, initiator);
    postUIValue(kUiTradeIconOn, partner);
    NetPlayer& partnerSeat = m_Game.seat(partner);
    NetPlayer& initiatorSeat = m_Game.seat(initiator);
    int answer;
    bool initiatorAnswered = false;
    // The server asks the partner if it is a computer seat. Otherwise, while a trade is pending,
    // it asks a computer initiator. In any other case the answer must arrive from elsewhere, so
    // nothing happens here.
    if (!partnerSeat.isHuman() && isServer()) {
        answer = partnerSeat.AskApproveTrade();
    } else if (m_bTradeRequestPending && !initiatorSeat.isHuman() && isServer()) {
        answer = initiatorSeat.AskApproveTrade();
        initiatorAnswered = true;
    } else {
        return;
    }
    // A counter starts a new offer round and leaves the trade open.
    if (answer == kDecisionTradeCountered) {
        m_Game.tradeOffer();
        return;
    }
    if (answer == kDecisionTradeRejected) {
        m_Game.tradeReject();
        m_Game.cancelTrade();
    } else if (answer == kDecisionTradeAccepted) {
        m_Game.tradeAccept();
        m_Game.setTradeAccepted(0, true);
        m_Game.setTradeAccepted(1, true);
        m_Game.doTrade();
    } else {
        return;
    }
    // The pending flag is cleared only when the initiator gave the answer.
    if (initiatorAnswered)
        m_bTradeRequestPending = 0;
    m_uFlags |= kFlagTradeClosing;
    postUI(kUiTradeClosed);
}
