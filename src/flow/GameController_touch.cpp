// Board touches: touch commands (a board square is its index plus 300; fixed
// codes come from screens) turned into the next step of the current state.
#include "flow/GameController.h"
#include "flow/TouchCommands.h"

#include "rules/SquareCodes.h"

#include "audio/game/AudioManager.h"
#include "engine/txscreen/TXTouchArgs.h"
#include "flow/ControllerEvents.h"
#include "flow/TextFormat.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "rules/CardAction.h"
#include "rules/DecisionCode.h"
#include "screens/Screen_RushMode.h"
#include "shell/catalogue/ResourceManager.h"
#include "ui/ScreenManager.h"

using namespace Qorv::VantryDavivov;

namespace {

// Turns touch commands and raw board touches into state changes. onTouch first routes property
// taps to a network manage override when a remote or computer player has the turn. It then hands
// the command to the handler for the current state. touchBegan, touchMoved and touchEnded feed raw
// touches to the dice manager and the board camera. The dice report codes where 2 means a
// cancelled or invalid throw and 1 means the touch was taken. Some paths write m_eState directly,
// so the throw is abandoned without setState's entry steps.
bool IsUp(short id)
{
    return ScreenManager::GetInstance()->IsScreenPushedOrBeingPushed(id);
}

} // namespace

bool GameController::isBoardSquareCommand(int command)
{
    // The square is the command minus kTouchSquareBase, so command 305 checks square 5. It counts
    // only if the square's group is 1 to 10.
    if (command < kTouchSquareBase || command > kTouchSquareLast)
        return false;
    const int group = m_Game.getPropertyGroupID(short(command - kTouchSquareBase));
    return group >= 1 && group <= 10;
}

int GameController::onTouchStart(int command)
{
    if (m_eState == kStateBuild && !m_BoardManager.isAnimating())
        onTouchStartManage(command);
    return 1;
}

int GameController::onTouch(int command)
{
    // Leaving the override is handled before anything else, even while the board animates; the
    // result is reduced to 0 or 1.
    if (command == kTouchLeaveOverride)
        return setNetworkOverrideState(kOverrideLeave, -1) != 0;
    const int s = m_eState;
    Player* p = currentPlayer();
    // The turn count is 1 during the first turn: one has been played from 2 on.
    if (m_Game.getTurnCount() > 1 && m_eNetworkOverrideState != kOverrideManage && s != kStateTrade
        && s != kStateBuild && s != kStateFairTrade && s != kStateStealTrade
        && (p->isRemote() || !p->isHuman()) && isBoardSquareCommand(command)) {
        // After the first turn, and outside trade or build states, a property tap while a remote
        // or computer player has the turn opens the manage override on that square.
        // m_bKeepBuildSquare keeps the square chosen.
        m_iBuildSquare = short(command - kTouchSquareBase);
        m_bKeepBuildSquare = 1;
        Utils::s_networkOverriding = 1;
        return setNetworkOverrideState(kOverrideManage, -1);
    }
    // While the manage override is active, touches go first to onTouchManage.
    // s_overrideCallIsValid is raised only for that call, and kNotMyCommand lets the touch fall
    // through to the state handling.
    if (Utils::s_networkOverriding && m_eNetworkOverrideState == kOverrideManage) {
        Utils::s_overrideCallIsValid = 1;
        const int result = onTouchManage(command);
        Utils::s_overrideCallIsValid = 0;
        if (result != kNotMyCommand)
            return 1;
    }
    // During board animation every remaining touch is consumed without effect.
    if (m_BoardManager.isAnimating())
        return 1;
    switch (s) {
    case kStateMainMenu:
        // kTouchFirstRuleSet first selects the first board-elements data set, if there is one. It
        // then loads just like kTouchSelectedRuleSet: no save slot, and a local game that is not a
        // server.
        if (command == kTouchFirstRuleSet) {
            const auto sets = ResourceManager::Get()->GetAssetDataSets(kAssetBoardElements);
            if (!sets.empty())
                setSelectedRuleSet(sets.front()->GetName());
        }
        if (command == kTouchFirstRuleSet || command == kTouchSelectedRuleSet) {
            m_iCurrentSaveSlot = -1;
            loadRuleSet(s_RuleSet);
            m_Game.setNetworkGame(false);
            m_Game.setServer(false);
            setState(kStateRuleSetLoaded);
        }
        break;
    case kStateMenuBack:
        setState(kStateMainMenu);
        break;
    case kStateMenuOverlay:
    case kStateAuction:
    case kStateBankrupt:
    case kStateGameOver:
        break;
    case kStateTurn:
        touchInTurn(command);
        break;
    case kStatePropertyBought:
        // The purchase happens only if affordable, and the state returns to the turn either way.
        if (p->canAffordProperty(-1))
            p->buyProperty(-1);
        setState(kStateTurn);
        break;
    case kStateCard:
        if (command == kTouchCardView)
            applyShownCard();
        break;
    case kStateDecide:
        // Only decisions 1 and 2 advance, and 2 also deals cards. If the turn isn't over, asking
        // for kStateDecide again is a no-op in setState apart from its latch.
        if (m_iLastDecision == 1 || m_iLastDecision == 2) {
            if (m_iLastDecision == 2)
                m_BoardManager.dealCards();
            setState(p->isTurnOver() ? kStateTokenMove : kStateDecide);
        }
        break;
    case kStateBonusRoll:
        touchBonusRoll(command);
        break;
    case kStateSpeedBus:
    case kStateSpeedAnySquare:
        // Squares of group 0 or below go to the rush-mode selection. Property squares and other
        // commands go to onTouchManage.
        if (command >= kTouchSquareBase && command <= kTouchSquareLast
            && m_Game.getPropertyGroupID(short(command - kTouchSquareBase)) <= 0) {
            static_cast<Screen_RushMode*>(
                ScreenManager::GetInstance()->GetScreenById(Screen_RushMode::kId))
                ->SelectProperty(command - kTouchSquareBase);
            break;
        }
        onTouchManage(command);
        break;
    case kStateTrade:
    case kStateBuild:
    case kStateFairTrade:
    case kStateStealTrade:
    case kStateForcedTradeRefused:
        onTouchManage(command);
        break;
    case kStateRent:
    case kStateTax:
        setState(kStateTurn);
        break;
    default:
        if (command != kTouchCardView)
            setState(kStateTurn);
        break;
    }
    return 1;
}

void GameController::touchInTurn(int command)
{
    UIManager* ui = UIManager::getInstance();
    if (ui != nullptr
        && (ui->isWindowScreenVisible()
            || ui->isDialogVisible(true, true, true, true, true, true, true, false, true)))
        return;
    // Touches are ignored while a window screen, one of the listed dialogs, or screen 17 or 21 is
    // up.
    if (IsUp(17) || IsUp(21))
        return;
    if (currentPlayer()->isHuman() && isBoardSquareCommand(command)) {
        m_iBuildSquare = short(command - kTouchSquareBase);
        m_bKeepBuildSquare = 1;
        playSFX(AudioManager::kSoundSelect, false);
        setState(kStateBuild);
        return;
    }
    // Any other touch asks for kStateTurn, which is already the state, so setState returns early.
    setState(kStateTurn);
}

void GameController::applyShownCard()
{
    const CardDeckManager& decks = m_Game.getCardDeckManager();
    const short deck = decks.GetLastDeck();
    const int type = deck == short(0xffff) ? 0 : decks.GetLastCardType(deck);
    // A last deck of 0xffff means no card was drawn. Types outside 1 to 18, or no deck, simply
    // return to the turn.
    if (deck == short(0xffff) || type < 1 || type > 18) {
        setState(kStateTurn);
        return;
    }
    const short card = decks.GetLastCard(deck);
    const short seat = m_Game.getCurrentPlayerID();
    Player* p = currentPlayer();
    auto apply = [&]() { m_Game.handleCard(deck, card, seat); };
    switch (type) {
    case kCardAdvanceTo:
    case kCardNextStation:
    case kCardNextUtility:
    case kCardNextUnowned:
        // Movement cards are not applied here; the token-move state carries them out.
        setState(kStateTokenMove);
        break;
    case kCardGoBack: {
        apply();
        m_BoardManager.teleportToken(seat, p->getSquare());
        const short square = p->getSquare();
        const bool unownedProperty = m_Game.getPropertyOwner(square) == kOwnerNone
            && m_Game.getPropertyGroupID(square) > 0;
        // A human landing on an unowned square of group above 0 is shown the square; everyone else
        // goes to the after-move state.
        setState(p->isHuman() && unownedProperty ? kStateShowSquare : kStateAfterMove);
        break;
    }
    case kCardGoToJail:
        apply();
        // The state to reach after jail is stored before going to jail: decide for a remote player
        // in a network game, and end of turn otherwise.
        m_eDeferredState = isRemoteInNetworkGame(p) ? kStateDecide : kStateEndTurn;
        setState(kStateGoToJail);
        break;
    case kCardJailFree:
        apply();
        m_BoardManager.dealCards();
        setState(kStateTurn);
        break;
    case kCardNothing:
        applySpeedTradeCard(apply);
        break;
    case kCardDemote:
        if (p->getPlayerLevel() != 0) {
            formatMessage(0xAEE3260D, {tokenName(seat)});
            addEventToLog(m_szMessageText, true);
        }
        // The log line depends only on the level. The card is applied only when its index is not
        // negative.
        if (card >= 0)
            apply();
        setState(kStateTurn);
        break;
    default:
        apply();
        setState(kStateTurn);
        break;
    }
}

void GameController::applySpeedTradeCard(const std::function<void()>& apply)
{
    NetPlayer& seat = m_Game.seat(m_Game.getCurrentPlayerID());
    // With no trade possible, or a remote seat, the card is applied and play returns to the turn.
    // A human picks the trade themselves, as a steal or a fair trade depending on level.
    if (!m_Game.canPerformTrade() || !seat.canPerformTrade() || seat.isRemote()) {
        apply();
        setState(kStateTurn);
        return;
    }
    if (seat.isHuman()) {
        setState(seat.getPlayerLevel() != 0 ? kStateStealTrade : kStateFairTrade);
        return;
    }
    m_bForcedTrade = 1;
    int answer;
    // A computer player at level 1 tries a steal, at level 0 a fair trade, and at any other level
    // nothing. A finished computer trade is accepted by both sides at once.
    if (seat.getPlayerLevel() == 1)
        answer = seat.CheckOfferStealCard();
    else if (seat.getPlayerLevel() == 0)
        answer = seat.CheckOfferFairTrade();
    else
        answer = -1;
    if (answer == kDecisionComputerTradeDone) {
        m_Game.tradeAccept();
        m_Game.setTradeAccepted(0, true);
        m_Game.setTradeAccepted(1, true);
        m_Game.doTrade();
        setState(kStateTurn);
    } else if (answer == kDecisionTradeOffered) {
        setState(seat.getPlayerLevel() == 1 ? kStateStealTrade : kStateFairTrade);
    } else {
        setState(kStateTurn);
    }
}

void GameController::touchBonusRoll(int command)
{
    if (command < kTouchSquareBase || command > kTouchSquareLast)
        return;
    const short target = short(command - kTouchSquareBase);
    const int distance = m_Game.computeMoveToSpaces(currentPlayer()->getSquare(), target);
    // Only distances 3 to 11 are accepted; the distance comes from computeMoveToSpaces.
    if (distance < 3 || distance > 11)
        return;
    // The distance is split into two dice with the first larger: 7 gives 4 and 3, 4 gives 3 and 1,
    // 11 gives 6 and 5. The two dice therefore never match.
    const short first = short(distance / 2 + 1);
    const short second = short(distance - first);
    m_Game.finishDiceRoll(first, second, 1, false);
    // All square highlights are cleared before the token moves.
    for (int sq = 0; sq < m_BoardManager.GetBoardSquareCount(); ++sq)
        m_BoardManager.setPropertyHighlight(sq, 0);
    addDiceEventText();
    setState(kStateTokenMove);
}

int GameController::touchCancelled()
{
    const int result = m_BoardManager.getDiceManager().touchCancelled();
    // Only result 2 resets the turn; every result is passed back to the caller.
    if (result == 2) {
        setState(kStateTurn);
        enableDockIconsFromGameState();
        m_BoardManager.cancelDice(true);
    }
    return result;
}

namespace {

// A window screen or one of the dialog kinds that hold touches back.
bool TouchesHeldBack()
{
    UIManager* ui = UIManager::getInstance();
    return ui != nullptr
        && (ui->isWindowScreenVisible()
            || ui->isDialogVisible(true, true, true, false, false, true, true, true, true));
}

bool InteractableUIVisible()
{
    UIManager* ui = UIManager::getInstance();
    return ui != nullptr && ui->isInteractableUIVisible();
}

} // namespace

int GameController::touchBegan(const tarnex::TXTouchArgs& touch)
{
    if (TouchesHeldBack())
        return 0;
    DiceManager& dice = m_BoardManager.getDiceManager();
    // A thrown die whose touch reports cancelled is dropped back to the turn before the new touch
    // is looked at.
    if (dice.isThrown() && dice.touchCancelled() == 2) {
        setState(kStateTurn);
        enableDockIconsFromGameState();
        m_BoardManager.cancelDice(true);
    }
    if (InteractableUIVisible() && dice.canRollByTouch() && !m_BoardManager.isAnimating()
        && dice.touchActivatesDice(touch.x, touch.y)) {
        // The touch-throw flag and kStateDiceThrown are set before the dice receive the touch.
        // Only a return of 1 from the dice counts as taken.
        m_uFlags |= kFlagTouchThrow;
        setState(kStateDiceThrown);
        return dice.touchBegan(touch) == 1;
    }
    return 0;
}

// A swipe turns the board to its other half; a touch throw under way is
// given up without the entry actions of state 16.
bool GameController::swipeCamera(int halfCamera, int tradeCamera)
{
    if (m_BoardManager.isAnimating())
        return false;
    const int s = m_eState;
    const bool tradeView = s == kStateTrade || s == kStateSpeedBus || s == kStateSpeedAnySquare
        || s == kStateFairTrade || s == kStateStealTrade;
    m_BoardManager.ChangeToBoardCamera(tradeView ? tradeCamera : halfCamera);
    postUI(kUiShowDock, reinterpret_cast<void*>(1));
    if (s == kStateDiceThrown) {
        m_ePreviousState = m_eState;
        m_eState = kStateTurn; // the throw is given up; state 16 is not entered again
        enableDockIconsFromGameState();
        m_BoardManager.cancelDice(false);
    }
    return true;
}

int GameController::touchMoved(const tarnex::TXTouchArgs& touch)
{
    if (TouchesHeldBack())
        return 0;
    const bool halfBoard = InteractableUIVisible() && m_BoardManager.ShowHalfBoard() == 1;
    // Swipes change the camera and are not passed to the dice. Neither direction works while
    // building, and a downward swipe is also ignored during an auction.
    if (touch.gesture == tarnex::kGestureSwipeUp && halfBoard && m_eState != kStateBuild) {
        swipeCamera(3, 7);
        return 0;
    }
    if (touch.gesture == tarnex::kGestureSwipeDown && halfBoard && m_eState != kStateBuild
        && m_eState != kStateAuction) {
        swipeCamera(2, 6);
        return 0;
    }
    DiceManager& dice = m_BoardManager.getDiceManager();
    return dice.canRollByTouch() && dice.touchMoved(touch) == 1;
}

int GameController::touchEnded(const tarnex::TXTouchArgs& touch)
{
    UIManager* ui = UIManager::getInstance();
    if (ui != nullptr && ui->isWindowScreenVisible())
        return 0;
    switch (m_BoardManager.getDiceManager().touchEnded(touch)) {
    case 2:
        m_ePreviousState = m_eState;
        m_eState = kStateTurn; // an invalid throw: back to the turn without entry actions
        // Clearing m_bDecideStep means the decide sequence starts over after the failed throw.
        m_bDecideStep = 0;
        enableDockIconsFromGameState();
        m_BoardManager.cancelDice(true);
        return 1;
    case 1:
        m_BoardManager.diceReleased();
        return 1;
    default:
        return 0;
    }
}
