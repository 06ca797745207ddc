/*
 * Builds the game log by standing between the rules model and the callbacks already installed on
 * it, and by comparing seat and controller state from frame to frame. attach saves the existing
 * callbacks and their user pointer, then installs its own static handlers with itself as user
 * data; each handler forwards to the saved one and emits a GameLogEvent. Rolls are held back:
 * noticeRoll records one when the rules' roll statistics change, and settleRoll tells it later
 * with the square reached, so each roll line comes before what it caused.
 */
#include "app/ControllerLog.h"

#include "flow/GameState.h"
#include "rules/CardDeckManager.h"
#include "rules/Game.h"
#include "rules/GameDimensions.h"
#include "rules/Player.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"
#include "rules/StatData.h"

namespace {

// The sum of the two roll counters starting at kHumanRolls; only a change in it matters, not its
// value.
int RollsCounted(Game& game)
{
    const StatData& stats = game.getStatData();
    return stats.v[StatData::kHumanRolls] + stats.v[StatData::kHumanRolls + 1];
}

} // namespace

void ControllerLog::attach(Game& game)
{
    m_pGame = &game;
    // Copied before setCallbacks, so the controller's handlers keep running behind these.
    m_Forward = game.callbacks();
    m_pForwardUser = game.callbackUserData();
    GameCallbacks mine = m_Forward;
    mine.moneyChangedHandsCB = &ControllerLog::moneyCB;
    mine.buildingsChangedCB = &ControllerLog::buildingsCB;
    mine.propertyStateChangedCB = &ControllerLog::propertyStateCB;
    mine.propertyChangedHandsCB = &ControllerLog::propertyChangedHandsCB;
    mine.itemTradedCB = &ControllerLog::itemTradedCB;
    mine.buildingCheatUsedCB = &ControllerLog::buildingCheatUsedCB;
    // this becomes the user pointer that every static handler below casts back.
    game.setCallbacks(mine, this);
    // Sets the baseline for jail and bankruptcy, so states already present are not told as
    // changes.
    snapshotSeats();
    m_iRollsCounted = RollsCounted(game);
}

void ControllerLog::snapshotSeats()
{
    for (short s = 0; s < kSeats; ++s) {
        m_abBankrupt[s] = m_pGame->getPlayer(s)->isBankrupt();
        m_abInJail[s] = m_pGame->getPlayer(s)->isInJail();
    }
}

void ControllerLog::emit(const GameLogEvent& event)
{
    if (onEvent)
        onEvent(event);
}

void ControllerLog::started()
{
    m_bRollPending = false;
    m_bLandPending = false;
    // Reset here so that rolls counted before the game runs are never told.
    m_iRollsCounted = RollsCounted(*m_pGame);
    snapshotSeats();
    // kStart carries the seat count in a and the game type in b, as the narrator reads them.
    emit({GameLogEvent::kStart, kNoSeat, m_pGame->getNumPlayers(), m_pGame->getGameType()});
}

void ControllerLog::over(short winner)
{
    // A roll or landing still pending is told before the game-over line.
    settleRoll(false);
    emit({GameLogEvent::kGameOver, winner});
}

void ControllerLog::frame(int controllerState)
{
    // While the dice are thrown the token has not moved, so a roll is neither noticed nor settled
    // until the state changes.
    if (controllerState != kStateDiceThrown) {
        noticeRoll();
        settleRoll(false);
    }
    // Cards, jail and bankruptcy are checked after the roll is settled, so the roll's line comes
    // first.
    watchCards(controllerState);
    watchJail();
    watchBankruptcies();
}

// The rules draw a card as the token reaches its square; the controller then
// shows it, and applies it when it closes.
void ControllerLog::watchCards(int controllerState)
{
    // Only the frame that enters kStateCard tells a draw, so a card on show for many frames is
    // told once.
    if (controllerState == kStateCard && m_iLastState != kStateCard) {
        const CardDeckManager& decks = m_pGame->getCardDeckManager();
        const short deck = decks.GetLastDeck();
        // Only decks 0 and 1 are read; any other deck gives -1 and no event.
        const short card = deck == 0 || deck == 1 ? decks.GetLastCard(deck) : short(-1);
        if (card >= 0)
            emit({GameLogEvent::kDraw, m_pGame->getCurrentPlayerID(), deck, card});
    }
    m_iLastState = controllerState;
}

void ControllerLog::watchJail()
{
    for (short s = 0; s < m_pGame->getNumPlayers() && s < kSeats; ++s) {
        const bool inJail = m_pGame->getPlayer(s)->isInJail();
        if (inJail != m_abInJail[s]) {
            // Flushes the roll first, so the jail line follows the roll that led there.
            settleRoll(false);
            emit({GameLogEvent::kJail, s, inJail ? 1 : 0});
        }
        m_abInJail[s] = inJail;
    }
}

void ControllerLog::noticeRoll()
{
    const int counted = RollsCounted(*m_pGame);
    if (counted == m_iRollsCounted)
        return;
    // A new roll arriving before the last was settled, such as another throw in the same turn,
    // tells the earlier one at once.
    settleRoll(false);
    m_iRollsCounted = counted;
    // The square is left as kNoSquare here and filled in when the roll is settled.
    m_Roll = MakeRollEvent(*m_pGame, m_pGame->getCurrentPlayerID(), kNoSquare);
    m_bRollPending = true;
}

// A roll is told once its token has left the square it was thrown from (or
// when anything else happens first); wages paid on the way are told between
// the roll and the landing.
void ControllerLog::settleRoll(bool passingStart)
{
    const short seat = m_Roll.seat;
    // A landing deferred by a salary is told at the next settle that is not itself a salary.
    if (m_bLandPending && !passingStart) {
        m_bLandPending = false;
        emit({GameLogEvent::kLand, seat, m_pGame->getPlayer(seat)->getSquare()});
    }
    if (!m_bRollPending)
        return;
    m_bRollPending = false;
    // Example: a roll is noticed, then salary is paid to the roller. moneyCB calls
    // settleRoll(true), so the roll goes out without a square and the landing stays pending. The
    // salary line follows, and the next settleRoll(false) tells kLand with the square the seat
    // then holds.
    m_Roll.c = passingStart ? kNoSquare : m_pGame->getPlayer(seat)->getSquare();
    emit(m_Roll);
    m_bLandPending = passingStart;
}

void ControllerLog::watchBankruptcies()
{
    for (short s = 0; s < m_pGame->getNumPlayers() && s < kSeats; ++s) {
        const bool bankrupt = m_pGame->getPlayer(s)->isBankrupt();
        // Only a change to bankrupt is told; leaving bankruptcy updates the snapshot silently.
        if (bankrupt && !m_abBankrupt[s])
            emit({GameLogEvent::kBankrupt, s});
        m_abBankrupt[s] = bankrupt;
    }
}

int ControllerLog::moneyCB(void* user, short from, short to, int amount, int reason)
{
    auto* self = static_cast<ControllerLog*>(user);
    self->noticeRoll();
    // Salary counts as passing start only when it goes to the seat whose roll is still pending.
    self->settleRoll(reason == kMoneySalary && self->m_bRollPending && to == self->m_Roll.seat);
    // With no saved handler, the amount is returned unchanged. The emitted event carries the
    // amount as reported, not the handler's result.
    const int result = self->m_Forward.moneyChangedHandsCB
        ? self->m_Forward.moneyChangedHandsCB(self->m_pForwardUser, from, to, amount, reason)
        : amount;
    self->emit({GameLogEvent::kMoney, from, to, amount, reason});
    return result;
}

void ControllerLog::buildingsCB(
    void* user, short seat, short square, short oldLevel, short newLevel)
{
    auto* self = static_cast<ControllerLog*>(user);
    self->noticeRoll();
    self->settleRoll(false);
    if (self->m_Forward.buildingsChangedCB)
        self->m_Forward.buildingsChangedCB(self->m_pForwardUser, seat, square, oldLevel, newLevel);
    self->emit({GameLogEvent::kBuild, seat, square, oldLevel, newLevel});
}

void ControllerLog::propertyStateCB(void* user, short seat, short square, int state, int amount)
{
    auto* self = static_cast<ControllerLog*>(user);
    self->noticeRoll();
    self->settleRoll(false);
    if (self->m_Forward.propertyStateChangedCB)
        self->m_Forward.propertyStateChangedCB(self->m_pForwardUser, seat, square, state, amount);
    // Every other state, not only kPropertyMortgaged, goes out as kMortgage with its state and
    // amount.
    if (state == kPropertyBought)
        self->emit({GameLogEvent::kBuy, seat, square});
    else
        self->emit({GameLogEvent::kMortgage, seat, square, state, amount});
}

// Only forwards: attach replaced this pointer, so without it the controller would stop receiving
// the report. No log line is made.
void ControllerLog::propertyChangedHandsCB(void* user, short square, short previousOwner)
{
    auto* self = static_cast<ControllerLog*>(user);
    if (self->m_Forward.propertyChangedHandsCB)
        self->m_Forward.propertyChangedHandsCB(self->m_pForwardUser, square, previousOwner);
}

// A trade is told when the seats agree and as each square or jail card
// changes hands (its money by the money report).
void ControllerLog::itemTradedCB(void* user, short from, short to, short item, int value)
{
    auto* self = static_cast<ControllerLog*>(user);
    if (self->m_Forward.itemTradedCB)
        self->m_Forward.itemTradedCB(self->m_pForwardUser, from, to, item, value);
    if (item == kTradeExecuted) {
        // The agreed trade takes its two seats from the game's trade record, not from from and to.
        const short a = self->m_pGame->m_sTradePlayers[0];
        const short b = self->m_pGame->m_sTradePlayers[1];
        self->emit({GameLogEvent::kTrade, a, b, kTradeExecuted});
    } else if (item >= 0 || item == kTradeItemJailCardDeck0 || item == kTradeItemJailCardDeck1) {
        self->emit({GameLogEvent::kTrade, from, to, item});
    }
}

void ControllerLog::buildingCheatUsedCB(void* user, short seat)
{
    auto* self = static_cast<ControllerLog*>(user);
    if (self->m_Forward.buildingCheatUsedCB)
        self->m_Forward.buildingCheatUsedCB(self->m_pForwardUser, seat);
}
