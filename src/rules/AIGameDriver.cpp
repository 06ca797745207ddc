/*
 * Drives a headless all-computer game. start resets the counters, seeds and configures the seats,
 * and run loops playTurn. Each turn asks the seat's DoTurn over and over and carries out each
 * returned code through apply, roll and moveSeat. After each turn, leftover auctions run and
 * finishIfOver checks whether one seat remains. m_bOver, m_bStalled and m_bCapped are shared stop
 * conditions: once any is set, playTurn returns false until start clears them. m_bMoveAfterBail
 * carries a forced-bail move from roll to the later bail code within the same turn.
 */
#include "rules/AIGameDriver.h"

#include "board/BoardManager.h"
#include "core/trace/TracePoint.h"
#include "rules/AIPlayer.h"
#include "rules/NetGame.h"

namespace Qorv::VantryDavivov {

AIGameDriver::AIGameDriver(NetGame& game)
    : HeadlessTable(game)
{
}

AIPlayer& AIGameDriver::seat(short s)
{
    return m_Game.seat(s);
}

void AIGameDriver::start(const Config& config)
{
    m_Config = config;
    // Clearing every result field lets the same driver play another game.
    m_bOver = m_bStalled = m_bCapped = false;
    m_sWinner = kNoSeat;
    m_iTurns = m_iAuctions = 0;
    setUpGame(config.seats, config.gameType, config.mtSeed, config.cSeed);
    // A negative mode keeps whatever setUpGame left; otherwise the override is written after
    // setUpGame.
    if (config.auctionMode >= 0)
        m_Game.m_iAuctionMode = config.auctionMode;
    for (short s = 0; s < kSeats; ++s) {
        m_Game.seat(s).setHuman(false);
        // The mask keeps each level in 0 to 3, so a configured 5 becomes 1.
        m_Game.seat(s).setAILevel(config.levels[s] & 3);
        m_Game.seat(s).setAILevelCurrent(config.levels[s] & 3);
    }
    startGame(config.seats, config.gameType);
}

int AIGameDriver::run()
{
    while (playTurn()) { }
    return m_iTurns;
}

bool AIGameDriver::playTurn()
{
    if (m_bOver || m_bStalled || m_bCapped)
        return false;
    // Checked before the turn cap, so a decided game ends with a winner rather than counting as
    // capped.
    if (gameDecided()) {
        finishIfOver();
        return false;
    }
    // With maxTurns 3000, the call after the 3000th turn sets m_bCapped instead of playing.
    if (m_iTurns >= m_Config.maxTurns) {
        m_bCapped = true;
        return false;
    }
    const short s = m_Game.nextTurn();
    ++m_iTurns;
    takeTurn(seat(s));
    // Runs before the end check, since a bankruptcy during the turn can leave squares waiting for
    // auction.
    auctionLeftovers();
    finishIfOver();
    if (onTurnEnd)
        onTurnEnd(*this);
    return !m_bOver && !m_bStalled && !m_bCapped;
}

void AIGameDriver::finishIfOver()
{
    if (m_bOver || !gameDecided())
        return;
    m_Game.endGame(true, true);
    // Starts from the current player, then takes the highest-numbered seat that is not bankrupt;
    // with one seat left that is the survivor, and if every seat is bankrupt the current player
    // stays.
    m_sWinner = m_Game.getCurrentPlayerID();
    for (short s = 0; s < m_Game.getNumPlayers(); ++s) {
        if (!m_Game.getPlayer(s)->isBankrupt())
            m_sWinner = s;
    }
    m_bOver = true;
    log({GameLogEvent::kGameOver, m_sWinner});
}

// All seats are computers, so the model's own test (no human left) would end
// the game at once: the game is decided when one seat is left.
bool AIGameDriver::gameDecided()
{
    return m_Game.getNumberOfPlayersLeft() <= 1;
}

int AIGameDriver::decide(int kind, AIPlayer& p)
{
    if (onDecision)
        onDecision(kind, p.getPlayerID(), false);
    // Any kind other than turn or bid calls AskApproveTrade.
    const int r = kind == kDecideTurn
        ? p.DoTurn()
        : (kind == kDecideBid ? p.MakeAuctionBid() : p.AskApproveTrade());
    if (onDecision)
        onDecision(kind, p.getPlayerID(), true);
    return r;
}

void AIGameDriver::takeTurn(AIPlayer& p)
{
    m_bMoveAfterBail = false;
    // Each DoTurn call takes at most one decision, so the loop keeps asking until a code ends the
    // turn; running out of calls marks the game stalled.
    for (int calls = 0; calls < m_Config.maxCallsPerTurn; ++calls) {
        // A seat that went bankrupt mid-turn, or a game already decided, ends the turn without a
        // stall.
        if (p.isBankrupt() || gameDecided())
            return;
        if (!apply(p, decide(kDecideTurn, p)))
            return;
    }
    m_bStalled = true;
    QORV_TRACE("Rules", 50, "turn of seat %d stalled", p.getPlayerID());
}

// Carries out one DoTurn code; false when the turn is over.
bool AIGameDriver::apply(AIPlayer& p, int code)
{
    switch (code) {
    case kDecisionRoll:
        roll(p);
        return true;
    case kDecisionPropertyBought:
        m_Game.setLandedOnUnowned(false);
        log({GameLogEvent::kBuy, p.getPlayerID(), p.getSquare()});
        return true;
    case kDecisionPropertyPassed:
        m_Game.setLandedOnUnowned(false);
        // A passed square goes to auction only when the auction mode is not off.
        if (m_Game.getAuctionMode() != kAuctionOff)
            runAuction(p.getSquare());
        return true;
    case kDecisionBailPaid:
    case kDecisionJailCardUsed:
        // Only after roll set m_bMoveAfterBail on a failed last jail roll does paying move the
        // seat by the dice already thrown; ordinary bail just continues the turn.
        if (m_bMoveAfterBail && !p.isInJail()) {
            m_bMoveAfterBail = false;
            moveSeat(p);
        }
        return true;
    case kDecisionTradeOffered:
        // Every seat is a computer, so no one answers the offer; it is withdrawn and the seat is
        // asked again.
        m_Game.cancelTrade();
        return true;
    case kDecisionEndTurn:
        // Debt is settled before the turn ends, so a negative balance is not carried to the next
        // seat.
        settleDebt(p);
        return false;
    default: // a trade done, a build, money raised or nothing yet: ask again
        return true;
    }
}

void AIGameDriver::roll(AIPlayer& p)
{
    const int type = m_Game.getGameType();
    DiceManager& dice = m_Game.board().getDiceManager();
    // The speed die is on only for a seat that wants it, has negative jail turns and plays a game
    // type that throws it.
    dice.setRushDieEnabled(p.enableRushDie() && p.getJailTurns() < 0 && throwsSpeedDie(type));
    m_Game.rollDice();
    if (p.isInJail()) {
        if (!m_Game.rolledDoubles()) {
            // On the last turn in jail the seat pays next and moves by this roll.
            m_bMoveAfterBail = p.atMaxTurnsInJail();
            p.setTurnOver(true);
            return;
        }
        p.setJailTurns(kJailReleasedByDouble);
    }
    moveSeat(p);
}

void AIGameDriver::moveSeat(AIPlayer& p)
{
    DiceManager& dice = m_Game.board().getDiceManager();
    const int passesBefore = p.getPassedStartCount();
    // The bus choice is skipped on a third double. The options are each die and their sum from the
    // current square: on 40 squares from 38 with dice 3 and 5, they are 1, 3 and 6.
    if (dice.getRushEvent() == DiceManager::kRushBus && m_Game.getDoublesCount() < 3) {
        const int size = m_Game.getBoardSize();
        const short from = p.getSquare();
        const int d1 = m_Game.getDie(0), d2 = m_Game.getDie(1);
        std::vector<int> options {(from + d1) % size, (from + d2) % size, (from + d1 + d2) % size};
        const int choice = p.getRushModeBusPropertyChoice(options);
        const int target = choice >= 0 ? choice : options.back();
        // Moves forward by the wrapped distance: from 38 to 3 is (3 - 38 + 40) % 40 = 5 squares.
        p.move(static_cast<short>((target - from + size) % size));
        m_Game.countLanding(p.getSquare());
    } else {
        m_Game.moveCurrentPlayer(false);
    }
    dice.resetRushModeEvent();
    logRollAndPaySalary(p, passesBefore);
    if (!p.isInJail())
        afterMove(p, 0);
    settleDebt(p);
}

bool AIGameDriver::wantsLevelUpgrade(Player& p)
{
    return static_cast<AIPlayer&>(p).ShouldPerformPlayerLevelUpgrade();
}

// The controller's debt handling: raise money while it helps, else bankruptcy.
void AIGameDriver::settleDebt(Player& player)
{
    AIPlayer& p = static_cast<AIPlayer&>(player);
    // One sale or mortgage step at a time; the loop stops when a step reports no money raised or
    // cash fails to rise, so it cannot spin without progress.
    while (p.getCash() < 0 && !p.isBankrupt()) {
        const int before = p.getCash();
        if (p.AISellAndMortgage(0, 0) != kDecisionMoneyRaised || p.getCash() <= before)
            break;
    }
    // Bankruptcy follows only when raising money still left cash negative.
    if (p.getCash() >= 0 || p.isBankrupt())
        return;
    log({GameLogEvent::kBankrupt, p.getPlayerID()});
    p.goBankrupt(false);
}

} // namespace Qorv::VantryDavivov
