#pragma once

#include "rules/GameLogEvent.h"

#include <cstdint>
#include <functional>
#include <vector>

class NetGame;
class Player;

// Plays a whole game headless with scripted seats, standing in for the game
// flow controller: each seat buys what it can afford, pays what it owes,
// builds evenly on complete groups while it has spare cash, raises money by
// selling and mortgaging when it runs short, and goes bankrupt when that is
// not enough. Every money callback is logged so a caller can check the books.
class ScriptedGame {
public:
    struct Config {
        short seats = 2; // 2-4
        int gameType = 0; // 0 classic, 3 speed board
        unsigned mtSeed = 1; // shared generator seed
        int cSeed = 1; // C library seed; also pins the seeding clock
        int maxTurns = 4000; // safety stop
        int buildReserve = 150; // cash a seat keeps when building
    };
    struct MoneyEvent {
        short from;
        short to;
        int amount;
        int reason;
    };
    using LogEvent = GameLogEvent;

    // The game must have a rule pack loaded (Game::loadRuleSet).
    explicit ScriptedGame(NetGame& game);
    ~ScriptedGame();
    ScriptedGame(const ScriptedGame&) = delete;
    ScriptedGame& operator=(const ScriptedGame&) = delete;

    // Seeds both generators, pins the seeding clock, sets the type and seats
    // (all local humans driven by the script) and starts the game.
    void start(const Config& config);
    // One turn of the next seat (one roll). Returns false once the game is over.
    bool playTurn();
    // Plays until game over or the turn limit; returns the turns played.
    int run();

    // Stops playing after the current turn (the game is not ended).
    void stop() { m_bStopped = true; }

    bool isOver() const { return m_bOver; }
    short winner() const { return m_sWinner; }
    const std::vector<MoneyEvent>& moneyLog() const { return m_MoneyLog; }
    // CRC-32 of the model's observable state (cash, squares, owners, levels, bank).
    uint32_t stateHash() const;

    // Called once per step of the game (roll, buy, money, card, ...).
    std::function<void(const LogEvent&)> onEvent;
    // Called after every turn.
    std::function<void(ScriptedGame&)> onTurnEnd;

    NetGame& game() { return m_Game; }

private:
    static int moneyCB(void* user, short from, short to, int amount, int reason);
    void log(const LogEvent& event);
    void takeTurn(Player& p);
    void leaveJailOrRoll(Player& p, bool& mayMove);
    void afterMove(Player& p, int depth);
    void paySalaryFor(Player& p, int passesBefore);
    void settleDebt(Player& p);
    void raiseMoney(Player& p);
    void buildIfRich(Player& p);
    void finishIfOver();

    NetGame& m_Game;
    Config m_Config;
    std::vector<MoneyEvent> m_MoneyLog;
    bool m_bOver = false;
    bool m_bStopped = false;
    short m_sWinner = -1;
    int m_iTurns = 0;
    int (*m_pfnSavedClock)() = nullptr;
};
