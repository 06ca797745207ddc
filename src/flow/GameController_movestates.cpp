// Entry actions of the states between a throw and the end of the move: the
// token moves (18, 61, 62), the square's action is looked up (19) and carried
// out (21 to 25, 51, 52), and the speed die's three choices (54 to 56).
#include "flow/GameController.h"

#include "rules/GameType.h"

#include "audio/game/AudioManager.h"
#include "flow/ControllerEvents.h"
#include "flow/TextFormat.h"
#include "flow/UIEvents.h"
#include "flow/UIManager.h"
#include "flow/Utils.h"
#include "flow/events/DialogInit.h"
#include "flow/events/Records.h"
#include "rules/DecisionCode.h"

namespace {

// Fed to onTouch in place of showing the card when the network override is in manage mode.
constexpr int kCardTouch = 900;

} // namespace

// True only when both hold: it is a network game and the player is remote.
bool GameController::isRemoteInNetworkGame(const Player* p) const
{
    return isNetworkGame() && p->isRemote();
}

// A remote human gets no choice screen and goes straight to the decide state. Otherwise a
// SpeedDieChoice is built on the heap and posted to the UI; it is not deleted here. The AI seat's
// pick is stored in choice even when the player is human.
void GameController::enterSpeedDieChoice(int s)
{
    Player* p = currentPlayer();
    if (p->isRemote() && p->isHuman()) {
        setState(kStateDecide);
        return;
    }
    DiceManager& dice = m_BoardManager.getDiceManager();
    if (dice.isDiceReady())
        dice.clearDiceReady();
    auto* choice = new SpeedDieChoice;
    choice->human = p->isHuman();
    const int n = m_BoardManager.GetBoardSquareCount();
    const int at = p->getSquare();
    Qorv::VantryDavivov::AIPlayer& seat = m_Game.seat(m_Game.getCurrentPlayerID());
    unsigned event;
    // Bus candidates wrap round the board: with 40 squares, at 38, d1 3 and d2 4, they are 1, 2
    // and 5.
    if (s == kStateSpeedBus) {
        int d1 = 0, d2 = 0, d3 = 0;
        dice.getRollResults(d1, d2, d3);
        choice->squares = {(at + d1) % n, (at + d2) % n, (at + d1 + d2) % n};
        choice->choice = seat.getRushModeBusPropertyChoice(
            std::vector<int>(choice->squares.begin(), choice->squares.end()));
        event = kUiSpeedBus;
    } else if (s == kStateSpeedMascot) {
        // The mascot target is the next unowned property. When there is none (-1), it is the next
        // property owned by another player. The previous square is kept before the move.
        p->setPreviousSquare(p->getSquare());
        short target = m_Game.getNextUnownedProperty(short(at));
        if (target < 0)
            target
                = m_Game.getNextPropertyOwnedByOtherPlayer(short(at), m_Game.getCurrentPlayerID());
        choice->squares = {target};
        choice->choice = target;
        int camera = 1;
        // Camera 1 is the full board. On a half board it is 3 when the token's half-board offset
        // is positive and 2 otherwise.
        if (m_BoardManager.ShowHalfBoard() == 1)
            camera
                = m_BoardManager.getTokenHalfBoardOffset(m_Game.getCurrentPlayerID()) > 0 ? 3 : 2;
        m_BoardManager.ChangeToBoardCamera(camera);
        event = kUiSpeedMascot;
    } else {
        // Any other state offers every square from 0 to n-1.
        for (int sq = 0; sq < n; ++sq)
            choice->squares.push_back(sq);
        choice->choice = seat.getRushModeBusPropertyChoice(
            std::vector<int>(choice->squares.begin(), choice->squares.end()));
        event = kUiSpeedAnySquare;
    }
    postUI(event, choice);
}

// A last deck of 0xffff means no deck, so the id becomes -1. Otherwise the id is card plus deck
// times deck size: deck 1, card 4 and size 16 give 20. Returns false only in manage override,
// after the touch. Tutorial 7 is shown once, in a classic game after a human passed start; its
// exit event shows the card when the bubble closes.
bool GameController::enterCardFirstPart()
{
    const CardDeckManager& decks = m_Game.getCardDeckManager();
    const short deck = decks.GetLastDeck();
    const int card = deck == short(0xffff) ? -1 : decks.GetLastCard(deck);
    m_iShownCardId = card + (deck == short(0xffff) ? 0 : deck) * decks.GetDeckSize();
    autosaveStep();
    if (m_eNetworkOverrideState == kOverrideManage) {
        onTouch(kCardTouch);
        return false;
    }
    if (m_bHumanPassedStart && !isSpeedBoardGame() && !getTutorialDisplayed(7)
        && showTutorial(7, nullptr, kCtlShowDrawnCard, -1, 0, 0))
        return true;
    showDrawnCard();
    return true;
}

void GameController::showDrawnCard()
{
    generateAndSendShowCard(m_iShownCardId);
    playSFX(Qorv::VantryDavivov::AudioManager::kSoundCardDrawn, false);
    // The screen effect gets 0 for deck 1 and 1 for any other deck.
    postUIValue(kUiScreenEffect, m_Game.getCardDeckManager().GetLastDeck() != 1 ? 1 : 0);
    enableDockIconsFromGameState();
}

void GameController::enterCardSecondPart()
{
    // Five seconds only when a network game's current player is not this device's seat, else 0.
    m_fCardAutoCloseDelay
        = (isNetworkGame() && m_Game.getCurrentPlayerID() != thisDeviceSeat()) ? 5.0f : 0.0f;
}

bool GameController::enterTokenMove(int s)
{
    Player* p = currentPlayer();
    const bool wasInJail = p->isInJail();
    const CardDeckManager& decks = m_Game.getCardDeckManager();
    // The player moves here only while a card is being handled or in the speed move state. The
    // argument is true only when this is the reevaluate-square state. If the move puts the player
    // in jail, the go-to-jail state takes over and false is returned.
    if (m_Game.m_bHandlingCard || s == kStateSpeedMove) {
        m_Game.moveCurrentPlayer(s == kStateReevaluateSquare);
        if (isNetworkGame() && m_eNetworkOverrideState == kOverrideManage)
            handleBuildInfo();
        if (isLocalHuman(p))
            m_iCentreDockIcon = p->isTurnOver() ? kIconEndTurn : kIconRoll;
        if (!wasInJail && p->isInJail()) {
            // Stored for after the jail sequence: decide for a remote network player, end turn for
            // everyone else.
            m_eDeferredState = isRemoteInNetworkGame(p) ? kStateDecide : kStateEndTurn;
            if (areAnimationsEnabled())
                m_BoardManager.lookAtCurrentToken(0.0f);
            else
                m_BoardManager.lookAtCurrentPlayer(0.5f);
            setState(kStateGoToJail);
            return false;
        }
    } else {
        // Otherwise the last drawn card is carried out, if there is one.
        const short deck = decks.GetLastDeck();
        const short card = deck == short(0xffff) ? -1 : decks.GetLastCard(deck);
        if (card >= 0)
            m_Game.handleCard(deck, card, m_Game.getCurrentPlayerID());
    }
    if (s != kStateReevaluateSquare)
        autosaveStep();
    const short seat = m_Game.getCurrentPlayerID();
    // With animations, the camera follows the token unless in manage override, and the token
    // walks. Without them, a speed board that passes start takes the rush update; any other case
    // checks start, then teleports the token and centres on it.
    if (areAnimationsEnabled()) {
        if (m_eNetworkOverrideState != kOverrideManage) {
            m_bTokenMoveFollowed = 1;
            m_BoardManager.lookAtCurrentToken(0.0f);
            enableDockIconsFromGameState();
        }
        m_BoardManager.moveToken(seat);
    } else {
        m_bTokenMoveFollowed = 0;
        if (isSpeedBoardGame() && m_BoardManager.rushSkipAnimCheckPassGo(seat) == 1) {
            m_BoardManager.TokenUpdateOnPassGoSkipAnim();
        } else {
            m_BoardManager.skipAnimCheckPassGo(seat);
            m_BoardManager.teleportToken(seat, p->getSquare());
            m_BoardManager.lookAtCurrentPlayer(0.0f);
        }
    }
    return true;
}

bool GameController::enterAfterMove()
{
    // The purchase flag is cleared before the dialog, so it is shown once per flag.
    if ((m_uFlags & kFlagPurchaseDue) != 0) {
        m_uFlags &= ~kFlagPurchaseDue;
        showPurchaseDialog();
    }
    Player* p = currentPlayer();
    switch (m_Game.getAfterMoveAction()) {
    case kAfterMoveRent:
        setState(kStateRent);
        break;
    case kAfterMoveCardDeck1:
    case kAfterMoveCardDeck0:
        setState(kStateCard);
        break;
    case kAfterMoveJackpot:
        // The jackpot is logged only when the last payout is not 0.
        if (m_Game.m_iLastJackpotPaid != 0) {
            char16_t money[256];
            Utils::convertCashToString(m_Game.m_iLastJackpotPaid, money, 256, s_MK != 0, true);
            formatMessage(0x8a060e47,
                {tokenName(m_Game.getCurrentPlayerID()), squareName(p->getSquare()), money});
            addEventToLog(m_szMessageText, true);
        }
        setState(kStateTurn);
        break;
    case kAfterMoveGoToJail:
        enableDockIconsFromGameState();
        m_eDeferredState = isRemoteInNetworkGame(p) ? kStateDecide : kStateEndTurn;
        setState(kStateGoToJail);
        break;
    case kAfterMoveTax:
    case kAfterMoveLuxuryTax:
        setState(kStateTax);
        // Tax is the only action that returns false; all the others return true.
        return false;
    default:
        setState(kStateTurn);
        break;
    }
    return true;
}

void GameController::enterShowSquare()
{
    // Nothing is done while the board animates.
    if (m_BoardManager.isAnimating())
        return;
    enableDockIconsFromGameState();
    Player* p = currentPlayer();
    // The camera moves only for a player who is not remote: 0.5 s with animations, at once
    // without.
    if (!p->isRemote())
        m_BoardManager.lookAtPropertyGroup(p->getSquare(), areAnimationsEnabled() ? 0.5f : 0.0f);
}

void GameController::enterPropertyBought()
{
    // The price is put into m_szMoneyText for later messages.
    moneyText(m_Game.getPropertyCost(currentPlayer()->getSquare()));
    setState(kStateTurn);
}

void GameController::enterRent()
{
    Player* p = currentPlayer();
    const short square = p->getSquare();
    // Rent is scaled by the penalty multiplier and rounded half up: 25 × 1.5 = 37.5 gives 38.
    const float rent = float(m_Game.getPropertyRent(square)) * p->getPenaltyMultiplier(square);
    const int amount = int(double(rent) + 0.5);
    moneyText(amount);
    const short owner = m_Game.getPropertyOwner(square);
    // When the owner should not be paid, the rent amount is only formatted.
    if (!m_Game.shouldPayrent(owner)) {
        setState(kStateTurn);
        return;
    }
    // A negative house count pays plain rent with its own fixed message.
    if (m_Game.getPropertyHouses(square) < 0) {
        m_Game.payRent(false, p);
        formatMessage(0xb62b639e, {});
        addEventToLog(m_szMessageText, true);
        setState(kStateTurn);
        return;
    }
    const bool halfRentAvailable = p->isCheatAvailable(kBonusHalfRent);
    // A local human with the half-rent bonus gets a question. Accept means half and decline means
    // plain, using the Net ids in a network game. The turn state is entered while the question is
    // open, and payRentAnswer pays later.
    if (isLocalHuman(p) && halfRentAvailable) {
        p->setRentQuestionPending(true);
        formatMessage(0xb42530fd, {m_szMoneyText, tokenName(owner)});
        char16_t first[256], second[256];
        Utils::getString(0xc546a529, first, 256);
        Utils::getString(0xde6330a8, second, 256);
        DialogInit d = makeDialog(DialogInit::kQuestion, m_szMessageText);
        d.acceptExitEvent = isNetworkGame() ? kCtlRentHalfNet : kCtlRentHalf;
        d.declineExitEvent = isNetworkGame() ? kCtlRentPlainNet : kCtlRentPlain;
        d.text2 = first;
        d.text3 = second;
        queueDialog(d);
        setState(kStateTurn);
        return;
    }
    // A human in a network game who is not local but has the bonus pays nothing here.
    if (isNetworkGame() && p->isHuman() && halfRentAvailable) {
        setState(kStateTurn);
        return;
    }
    m_Game.payRent(false, p);
    formatMessage(
        0xb7a1152a, {tokenName(m_Game.getCurrentPlayerID()), m_szMoneyText, tokenName(owner)});
    addEventToLog(m_szMessageText, true);
    enableDockIconsFromGameState();
    // Group 10 rent paid by a human raises m_bHumanPaidUtilityRent.
    if (p->isHuman() && m_Game.getPropertyGroupID(square) == 10)
        m_bHumanPaidUtilityRent = 1;
    setState(kStateTurn);
}

void GameController::enterTax()
{
    Player* p = currentPlayer();
    const bool speed = isSpeedBoardGame();
    int amount;
    uint32_t format;
    // The income-tax square uses the eco fine on a speed board and the player's income tax
    // otherwise. Any other square uses the speed excess fine or the luxury tax.
    if (p->getSquare() == m_BoardManager.GetIncomeTaxSquareIndex()) {
        amount = speed ? Player::getEcoTaxFine() : p->getIncomeTax();
        format = speed ? 0xdd29856f : 0x6a16e9e9;
    } else {
        amount = speed ? Player::getSpeedExcessFine() : m_Game.m_iLuxuryTax;
        format = speed ? 0x5cf228b0 : 0x1745da31;
    }
    moneyText(amount);
    formatMessage(format, {tokenName(m_Game.getCurrentPlayerID()), m_szMoneyText});
    addEventToLog(m_szMessageText, true);
    setState(kStateTurn);
}

void GameController::enterGoToJail()
{
    autosaveStep();
    if (areAnimationsEnabled()) {
        // The animation starts at step 1 when the previous square was the jail square, else at 0.
        // Without animations it jumps to step 4.
        m_iJailAnimStep
            = currentPlayer()->getPreviousSquare() == m_BoardManager.GetJailSquareIndex() ? 1 : 0;
        postUIValue(kUiScreenEffect, 3);
    } else {
        m_iJailAnimStep = 4;
    }
}

void GameController::enterBonusRoll()
{
    const int n = m_BoardManager.GetBoardSquareCount();
    const int at = currentPlayer()->getSquare();
    for (int sq = 0; sq < n; ++sq) {
        // The forward distance wraps: with 40 squares, at 38, square 2 gives ((−36 % 40) + 40) %
        // 40 = 4. Squares 3 to 11 ahead get highlight 2 and all others 1.
        const int distance = ((sq - at) % n + n) % n;
        m_BoardManager.setPropertyHighlight(sq, distance >= 3 && distance <= 11 ? 2 : 1);
    }
    enableDockIconsFromGameState();
}
