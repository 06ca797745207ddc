#pragma once
// Plays this device's seat of a LAN game as the person at the device would,
// through the game flow controller's events: answers the purchase prompt,
// bids or passes in auctions, answers the trades offered to it, pays its way
// out of jail or rolls, rolls and ends its turns. It chooses as the seat's
// computer player would, and builds, unmortgages and raises money through
// that player, with the same rules-model calls the manage screen makes; the
// model sends each action to the other devices. Acts at most once a frame,
// and only while nothing of its own waits to be handled.

class GameController;
class NetPlayer;

class LanPlayer {
public:
    // Once a frame, after the controller's update.
    void act(GameController& controller);

    // This device's seat in the controller's game, or -1 when it has none
    // (or it went bankrupt).
    static short ownSeat(GameController& controller);

private:
    bool answerPurchase(GameController& controller, NetPlayer& me);
    bool bid(GameController& controller, NetPlayer& me);
    bool answerTrade(GameController& controller, NetPlayer& me);
    void playTurn(GameController& controller, NetPlayer& me);
    void post(GameController& controller, unsigned event, long data = 0);

    // Controller events posted but not yet taken: the same answer is not
    // given twice.
    unsigned m_uPending = 0;
    // The turn in which building has been done with.
    int m_iBuiltTurn = -1;
    // The turn in which leaving jail was tried.
    int m_iJailTurn = -1;
};
