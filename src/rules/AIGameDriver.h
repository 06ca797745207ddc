#pragma once

#include "rules/GameDimensions.h"
#include "rules/GameType.h"
#include "rules/HeadlessTable.h"

#include <functional>

namespace Qorv::VantryDavivov {

class AIPlayer;

// Plays a whole game headless with computer seats, standing in for the game
// flow controller: it calls DoTurn until the seat ends its turn and carries
// out what the codes ask (roll and move, the square's action, salary, debts
// and bankruptcy), runs auctions the controller's way (bids round-robin over
// the seats still bidding until the bidding comes back to the last bidder or
// a round passes without a bid, then completeAuction) and asks the speed-mode
// choices (bus destination, level upgrade) where the speed die calls for them.
class AIGameDriver : public HeadlessTable {
public:
    struct Config {
        short seats = kSeats; // kMinSeatsInPlay to kSeats
        int gameType = kGameTypeClassic; // a GameType
        int levels[kSeats] = {0, 1, 2, 3}; // AILevel per seat
        unsigned mtSeed = 1; // shared generator seed
        int cSeed = 1; // C library seed; later reseeds count up from it
        int auctionMode = -1; // -1 keeps the rule set's mode
        int maxTurns = 3000; // turn limit of one game
        int maxCallsPerTurn = 400; // DoTurn calls before a turn counts as stalled
    };

    // The game must have a rule pack loaded (Game::loadRuleSet).
    explicit AIGameDriver(NetGame& game);

    // Seeds both generators (a replay: see TXUtil::seedForReplay), sets type, seats (all
    // computer seats of the configured levels) and starts the game.
    void start(const Config& config);
    // One turn of the next seat. False once the game is over or stalled.
    bool playTurn();
    // Plays until a winner, a stall or the turn limit; returns the turns played.
    int run();

    bool isOver() const { return m_bOver; }
    // A turn that never ended (DoTurn kept asking for more past the call limit).
    bool isStalled() const { return m_bStalled; }
    // The game reached the turn limit without a winner (no seat could break
    // the others, for instance when no trade completes a group).
    bool reachedTurnCap() const { return m_bCapped; }
    short winner() const { return m_sWinner; }
    int turns() const { return m_iTurns; }
    int auctionsRun() const { return m_iAuctions; }

    // Called after every turn.
    std::function<void(AIGameDriver&)> onTurnEnd;
    // Decision calls, by kind.
    enum DecisionKind : int { kDecideTurn = 0, kDecideBid = 1, kDecideTrade = 2 };
    // Called around each decision call (a DecisionKind: DoTurn, MakeAuctionBid,
    // 2 AskApproveTrade) with the seat; `after` false before, true after.
    std::function<void(int kind, short seat, bool after)> onDecision;

private:
    AIPlayer& seat(short s);
    void takeTurn(AIPlayer& p);
    bool apply(AIPlayer& p, int code);
    void roll(AIPlayer& p);
    void moveSeat(AIPlayer& p);
    bool wantsLevelUpgrade(Player& p) override;
    void settleDebt(Player& p) override;
    void runAuction(short sq);
    void auctionLeftovers();
    int decide(int kind, AIPlayer& p);
    void finishIfOver();
    bool gameDecided();

    Config m_Config;
    bool m_bOver = false;
    bool m_bStalled = false;
    bool m_bCapped = false;
    bool m_bMoveAfterBail = false;
    short m_sWinner = -1;
    int m_iTurns = 0;
    int m_iAuctions = 0;
};

} // namespace Qorv::VantryDavivov
