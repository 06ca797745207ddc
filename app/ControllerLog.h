#pragma once
// The game's log while the game flow controller plays: it listens to the
// rules model's reports (money, buildings, properties, trades, dice), which
// it passes on to the controller's own handlers, and looks at the seats and
// the controller's state once a frame (a card on show, seats going to and
// leaving jail), turning both into the steps the narrator tells.

#include "rules/GameCallbacks.h"
#include "rules/GameLogEvent.h"

#include <functional>

class Game;

class ControllerLog {
public:
    // Steps as they happen.
    std::function<void(const GameLogEvent&)> onEvent;

    // Puts itself in front of the model's callbacks (once the controller has
    // installed its own); the log must outlive the game.
    void attach(Game& game);
    // Once a frame with the controller's state: a new roll (counted by the
    // rules' roll statistics) once its token has moved (not while the dice
    // settle), the landing after wages, a card drawn, seats gone to or out of
    // jail and seats gone bankrupt.
    void frame(int controllerState);
    // The game starts with its seats.
    void started();
    // Winner, or kNoSeat at the turn limit.
    void over(short winner);

private:
    static int moneyCB(void* user, short from, short to, int amount, int reason);
    static void buildingsCB(void* user, short seat, short square, short oldLevel, short newLevel);
    static void propertyStateCB(void* user, short seat, short square, int state, int amount);
    static void propertyChangedHandsCB(void* user, short square, short previousOwner);
    static void itemTradedCB(void* user, short from, short to, short item, int value);
    static void buildingCheatUsedCB(void* user, short seat);

    void emit(const GameLogEvent& event);
    // Notices a roll the statistics counted since the last look.
    void noticeRoll();
    // Tells the pending roll (and a landing after wages).
    void settleRoll(bool passingStart);
    // What the seats' jail and bankruptcy were, to tell their changes.
    void snapshotSeats();
    void watchCards(int controllerState);
    void watchJail();
    void watchBankruptcies();

    Game* m_pGame = nullptr;
    GameCallbacks m_Forward;
    void* m_pForwardUser = nullptr;
    bool m_bRollPending = false;
    bool m_bLandPending = false;
    GameLogEvent m_Roll {GameLogEvent::kRoll};
    int m_iRollsCounted = 0;
    int m_iLastState = -1;
    bool m_abInJail[4] = {};
    bool m_abBankrupt[4] = {};
};
