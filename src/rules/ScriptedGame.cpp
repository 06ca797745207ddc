/*
 * Drives a headless game turn by turn. start resets the turn state, seeds and sets up the table,
 * marks every seat human so that only this script moves them, and then starts the game. run
 * repeats playTurn. Each turn picks the next seat, gets it out of jail or rolls, moves it, settles
 * its debt, lets a solvent seat unmortgage and build, and checks for game over. m_iTurns, m_bOver
 * and m_bStopped carry from turn to turn, so start must come before the first turn.
 */
#include "rules/ScriptedGame.h"

#include "board/BoardManager.h"
#include "rules/NetGame.h"

ScriptedGame::ScriptedGame(NetGame& game)
    : HeadlessTable(game)
{
}

void ScriptedGame::start(const Config& config)
{
    m_Config = config;
    m_bOver = false;
    m_bStopped = false;
    m_sWinner = kNoSeat;
    m_iTurns = 0;
    setUpGame(config.seats, config.gameType, config.mtSeed, config.cSeed);
    // Every kSeats seat is marked, including seats beyond config.seats.
    for (short s = 0; s < kSeats; ++s)
        m_Game.seat(s).setHuman(true);
    startGame(config.seats, config.gameType);
}

int ScriptedGame::run()
{
    while (playTurn()) { }
    return m_iTurns;
}

bool ScriptedGame::playTurn()
{
    // Reaching the turn limit or being stopped does not end the game; finishIfOver still runs so
    // that a game that has already ended is closed.
    if (m_bOver || m_bStopped || m_Game.isGameOver() || m_iTurns >= m_Config.maxTurns) {
        finishIfOver();
        return false;
    }
    const short seat = m_Game.nextTurn();
    ++m_iTurns;
    Player& p = *m_Game.getPlayer(seat);
    takeTurn(p);
    if (!p.isBankrupt())
        buildIfRich(p);
    finishIfOver();
    if (onTurnEnd)
        onTurnEnd(*this);
    return !m_bOver && !m_bStopped;
}

void ScriptedGame::finishIfOver()
{
    // m_bOver makes endGame and the kGameOver log happen only once; the winner is the seat that is
    // current at that moment.
    if (m_bOver || !m_Game.isGameOver())
        return;
    m_Game.endGame(true, true);
    m_sWinner = m_Game.getCurrentPlayerID();
    m_bOver = true;
    log({LogEvent::kGameOver, m_sWinner});
}

void ScriptedGame::takeTurn(Player& p)
{
    bool mayMove = true;
    leaveJailOrRoll(p, mayMove);
    if (p.isBankrupt() || !mayMove)
        return;
    // Kept so that logRollAndPaySalary can tell how often the start square was passed during this
    // move.
    const int passesBefore = p.getPassedStartCount();
    m_Game.moveCurrentPlayer(false);
    logRollAndPaySalary(p, passesBefore);
    if (!p.isInJail())
        afterMove(p, 0);
    settleDebt(p);
}

void ScriptedGame::leaveJailOrRoll(Player& p, bool& mayMove)
{
    DiceManager& dice = m_Game.board().getDiceManager();
    const int type = m_Game.getGameType();
    // jailTurns below 0 covers both kJailFree and kJailReleasedByDouble.
    dice.setRushDieEnabled(p.enableRushDie() && p.getJailTurns() < 0 && throwsSpeedDie(type));
    if (p.isInJail()) {
        // Tries a jail card first, then bail when the seat can afford it or has served its maximum
        // turns, and otherwise rolls for doubles. A double moves the seat with that same roll, and
        // a miss ends the turn without a move.
        if (p.hasJailCard(0) || p.hasJailCard(1)) {
            p.useGetOutOfJailFreeCard(-1);
        } else if (p.getCash() >= m_Game.getBail() || p.atMaxTurnsInJail()) {
            p.payToGetOutOfJail(true);
            settleDebt(p);
            if (p.isBankrupt())
                return;
        } else {
            m_Game.rollDice();
            if (m_Game.rolledDoubles()) {
                p.setJailTurns(kJailReleasedByDouble);
            } else {
                mayMove = false;
                p.setTurnOver(true);
            }
            return;
        }
    }
    // Reached only when the seat is out of jail or has just left it by card or bail.
    m_Game.rollDice();
}

void ScriptedGame::landedOnUnowned(Player& p, short square)
{
    if (m_Game.canBuyProperty() && p.canAffordProperty(square) && p.buyProperty(square))
        log({LogEvent::kBuy, p.getPlayerID(), square});
}

void ScriptedGame::raiseMoney(Player& p)
{
    const short seat = p.getPlayerID();
    // Sells houses group by group for colour groups 1-8 and then mortgages single squares. Both
    // loops stop as soon as cash is no longer negative.
    for (short g = 1; g <= 8 && p.getCash() < 0; ++g) {
        if (m_Game.numberOfGroupOwnedByPlayer(g, seat) > 0 && !m_Game.isPropertyEmpty(g))
            m_Game.sellAllHousesInGroup(g);
    }
    for (short sq = 0; sq < kSquares && p.getCash() < 0; ++sq) {
        if (m_Game.getPropertyOwner(sq) == seat && !m_Game.isPropertyMortgaged(sq))
            p.mortgageProperty(sq);
    }
}

void ScriptedGame::settleDebt(Player& p)
{
    if (p.getCash() >= 0 || p.isBankrupt())
        return;
    raiseMoney(p);
    if (p.getCash() >= 0)
        return;
    log({LogEvent::kBankrupt, p.getPlayerID()});
    // Passes true when the creditor is the bank (kBank) or nobody (kNoCreditor), since both are
    // negative.
    p.goBankrupt(p.getCreditor() < 0);
}

void ScriptedGame::buildIfRich(Player& p)
{
    const short seat = p.getPlayerID();
    for (short sq = 0; sq < kSquares; ++sq) {
        // Unmortgages only when the cash left stays above the reserve; for example, 400 - 220 =
        // 180 > 150 unmortgages.
        if (m_Game.getPropertyOwner(sq) == seat && m_Game.isPropertyMortgaged(sq)
            && p.getCash() - m_Game.getPropertyUnMortgageCost(sq) > m_Config.buildReserve)
            p.unmortgageProperty(sq);
    }
    for (short g = 1; g <= 8; ++g) {
        if (!m_Game.doesPlayerOwnGroup(seat, g) || m_Game.isAnyOfGroupMortgaged(g))
            continue;
        m_Game.initBuilding(seat);
        for (short sq : m_Game.getGroupMembers(g)) {
            int errors = 0;
            // The call with false gives the price and errors that are checked here; only then is
            // the same call made with true. For example, cash 1000, pending 300 and price 100
            // leave 600, which is at least the reserve of 150, so the house is added. The first
            // square that fails ends building in that group.
            const int price = m_Game.addAHouseToProperty(sq, errors, false, false);
            if (price <= 0 || errors != 0
                || p.getCash() - m_Game.getTotalBuildingCost() - price < m_Config.buildReserve)
                break;
            m_Game.addAHouseToProperty(sq, errors, true, false);
        }
        m_Game.doBuilding(false);
    }
}
