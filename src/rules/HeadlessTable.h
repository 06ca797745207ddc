#pragma once

#include "rules/GameLogEvent.h"

#include <cstdint>
#include <functional>
#include <vector>

class NetGame;
class Player;

// What the headless drivers (scripted seats, computer seats) share in
// standing in for the game flow controller: the replayed seeds, the
// money callback and its log, the game's start-up, salary, the square's
// follow-up after a move and a hash of the observable state. A derived driver
// decides how its seats roll, buy, raise money and end the game.
class HeadlessTable {
public:
    struct MoneyEvent {
        short from;
        short to;
        int amount;
        int reason;
    };

    HeadlessTable(const HeadlessTable&) = delete;
    HeadlessTable& operator=(const HeadlessTable&) = delete;

    const std::vector<MoneyEvent>& moneyLog() const { return m_MoneyLog; }
    // CRC-32 of cash, squares, owners, levels, bank and the money log.
    uint32_t stateHash() const;
    NetGame& game() { return m_Game; }

    // Called once per step of the game (roll, buy, money, card, ...).
    std::function<void(const GameLogEvent&)> onEvent;

protected:
    // The game must have a rule pack loaded (Game::loadRuleSet).
    explicit HeadlessTable(NetGame& game);
    // Ends the replay of seeds and detaches the money callback.
    virtual ~HeadlessTable();

    // Clears the money log, replays seeds from the given ones (TXUtil),
    // hooks the money callback and sets up the game up to Game::init.
    void setUpGame(short seats, int gameType, unsigned mtSeed, int cSeed);
    // After the seats are configured: starts the game and logs kStart.
    void startGame(short seats, int gameType);

    void log(const GameLogEvent& event);
    // Salary (or the speed board's level upgrade) when the seat passed start.
    void paySalaryFor(Player& p, int passesBefore);
    // After the move of a roll: logs the roll and pays the salary; when the
    // move passed the start square the wages are told before the landing.
    void logRollAndPaySalary(Player& p, int passesBefore);
    // The square's action after a move: rent, card (following card moves up
    // to a small depth), jail; an unowned square goes to landedOnUnowned.
    void afterMove(Player& p, int depth);

    // kAfterMoveUnowned of afterMove; nothing by default.
    virtual void landedOnUnowned(Player& p, short square);
    // Whether a seat that may take a speed-board level upgrade takes it.
    virtual bool wantsLevelUpgrade(Player& p);
    // Covers a negative balance or goes bankrupt.
    virtual void settleDebt(Player& p) = 0;

    NetGame& m_Game;
    std::vector<MoneyEvent> m_MoneyLog;

private:
    static int moneyCB(void* user, short from, short to, int amount, int reason);
    static void buildingsCB(void* user, short seat, short square, short oldLevel, short newLevel);
    static void propertyStateCB(void* user, short seat, short square, int state, int amount);
};
