#pragma once

#include "rules/GameDimensions.h"
#include "rules/GameType.h"
#include "rules/HeadlessTable.h"

#include <functional>

// Plays a whole game headless with scripted seats, standing in for the game
// flow controller: each seat buys what it can afford, pays what it owes,
// builds evenly on complete groups while it has spare cash, raises money by
// selling and mortgaging when it runs short, and goes bankrupt when that is
// not enough. Every money callback is logged so a caller can check the books.
class ScriptedGame : public HeadlessTable {
public:
    struct Config {
        short seats = kMinSeatsInPlay; // to kSeats
        int gameType = kGameTypeClassic; // classic or speed board
        unsigned mtSeed = 1; // shared generator seed
        int cSeed = 1; // C library seed; later reseeds count up from it
        int maxTurns = 4000; // safety stop
        int buildReserve = 150; // cash a seat keeps when building
    };
    using LogEvent = GameLogEvent;

    // The game must have a rule pack loaded (Game::loadRuleSet).
    explicit ScriptedGame(NetGame& game);

    // Seeds both generators (a replay: see TXUtil::seedForReplay), sets the type and seats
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
    // Called after every turn.
    std::function<void(ScriptedGame&)> onTurnEnd;

private:
    void takeTurn(Player& p);
    void leaveJailOrRoll(Player& p, bool& mayMove);
    void landedOnUnowned(Player& p, short square) override;
    void settleDebt(Player& p) override;
    void raiseMoney(Player& p);
    void buildIfRich(Player& p);
    void finishIfOver();

    Config m_Config;
    bool m_bOver = false;
    bool m_bStopped = false;
    short m_sWinner = -1;
    int m_iTurns = 0;
};
