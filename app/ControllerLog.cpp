#include "app/ControllerLog.h"

#include "rules/Game.h"
#include "rules/GameDimensions.h"
#include "rules/Player.h"
#include "rules/SeatCodes.h"
#include "rules/SquareCodes.h"
#include "rules/StatData.h"

namespace {

int RollsCounted(Game& game)
{
    const StatData& stats = game.getStatData();
    return stats.v[StatData::kHumanRolls] + stats.v[StatData::kHumanRolls + 1];
}

} // namespace

void ControllerLog::attach(Game& game)
{
    m_pGame = &game;
    m_Forward = game.callbacks();
    m_pForwardUser = game.callbackUserData();
    GameCallbacks mine = m_Forward;
    mine.moneyChangedHandsCB = &ControllerLog::moneyCB;
    mine.buildingsChangedCB = &ControllerLog::buildingsCB;
    mine.propertyStateChangedCB = &ControllerLog::propertyStateCB;
    mine.propertyChangedHandsCB = &ControllerLog::propertyChangedHandsCB;
    mine.itemTradedCB = &ControllerLog::itemTradedCB;
    mine.buildingCheatUsedCB = &ControllerLog::buildingCheatUsedCB;
    game.setCallbacks(mine, this);
    for (short s = 0; s < kSeats; ++s)
        m_abBankrupt[s] = game.getPlayer(s)->isBankrupt();
    m_iRollsCounted = RollsCounted(game);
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
    m_iRollsCounted = RollsCounted(*m_pGame);
    emit({GameLogEvent::kStart, kNoSeat, m_pGame->getNumPlayers(), m_pGame->getGameType()});
}

void ControllerLog::over(short winner)
{
    settleRoll(false);
    emit({GameLogEvent::kGameOver, winner});
}

void ControllerLog::frame(bool diceSettling)
{
    if (!diceSettling) {
        noticeRoll();
        settleRoll(false);
    }
    watchBankruptcies();
}

void ControllerLog::noticeRoll()
{
    const int counted = RollsCounted(*m_pGame);
    if (counted == m_iRollsCounted)
        return;
    settleRoll(false);
    m_iRollsCounted = counted;
    Game& game = *m_pGame;
    m_sRollSeat = game.getCurrentPlayerID();
    m_aiDice[0] = game.getDie(0);
    m_aiDice[1] = game.getDie(1);
    const int speed = game.getMoveTotal() - m_aiDice[0] - m_aiDice[1];
    m_aiDice[2] = speed > 0 ? speed : 0;
    m_bRollPending = true;
}

// A roll is told once its token has left the square it was thrown from (or
// when anything else happens first); wages paid on the way are told between
// the roll and the landing.
void ControllerLog::settleRoll(bool passingStart)
{
    if (m_bLandPending && !passingStart) {
        m_bLandPending = false;
        emit({GameLogEvent::kLand, m_sRollSeat, m_pGame->getPlayer(m_sRollSeat)->getSquare()});
    }
    if (!m_bRollPending)
        return;
    m_bRollPending = false;
    const short square = m_pGame->getPlayer(m_sRollSeat)->getSquare();
    emit({GameLogEvent::kRoll, m_sRollSeat, m_aiDice[0], m_aiDice[1],
        passingStart ? kNoSquare : square, m_aiDice[2]});
    m_bLandPending = passingStart;
}

void ControllerLog::watchBankruptcies()
{
    for (short s = 0; s < m_pGame->getNumPlayers() && s < kSeats; ++s) {
        const bool bankrupt = m_pGame->getPlayer(s)->isBankrupt();
        if (bankrupt && !m_abBankrupt[s])
            emit({GameLogEvent::kBankrupt, s});
        m_abBankrupt[s] = bankrupt;
    }
}

int ControllerLog::moneyCB(void* user, short from, short to, int amount, int reason)
{
    auto* self = static_cast<ControllerLog*>(user);
    self->noticeRoll();
    self->settleRoll(reason == kMoneySalary && self->m_bRollPending && to == self->m_sRollSeat);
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
    if (state == kPropertyBought)
        self->emit({GameLogEvent::kBuy, seat, square});
    else
        self->emit({GameLogEvent::kMortgage, seat, square, state, amount});
}

void ControllerLog::propertyChangedHandsCB(void* user, short square, short previousOwner)
{
    auto* self = static_cast<ControllerLog*>(user);
    if (self->m_Forward.propertyChangedHandsCB)
        self->m_Forward.propertyChangedHandsCB(self->m_pForwardUser, square, previousOwner);
}

void ControllerLog::itemTradedCB(void* user, short from, short to, short item, int value)
{
    auto* self = static_cast<ControllerLog*>(user);
    if (self->m_Forward.itemTradedCB)
        self->m_Forward.itemTradedCB(self->m_pForwardUser, from, to, item, value);
}

void ControllerLog::buildingCheatUsedCB(void* user, short seat)
{
    auto* self = static_cast<ControllerLog*>(user);
    if (self->m_Forward.buildingCheatUsedCB)
        self->m_Forward.buildingCheatUsedCB(self->m_pForwardUser, seat);
}
