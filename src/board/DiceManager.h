#pragma once

namespace tarnex {
struct TXTouchArgs;
}

// The board's dice. The rules read the speed die's number and its pending event
// from here; the simulated throw arrives with the board's physics later.
class DiceManager {
public:
    // Pending speed-die events.
    enum RushEvent { kRushNone = 0, kRushBus = 1, kRushMascot = 2, kRushTriple = 3 };

    void setRushDieEnabled(bool enabled) { m_bRushDieEnabled = enabled; }
    bool isRushDieEnabled() const { return m_bRushDieEnabled; }

    // Values of the last throw.
    void getRollResults(int& d1, int& d2, int& d3) const;
    void setRollResults(int d1, int d2, int d3);

    // Number shown by speed-die face 1-6 (faces 1, 2, 5 show 3, 2, 1; the rest 0)
    // while the speed die is in play, and sets the pending event; else 0.
    int getRushDieNumberRollResult(short d1, short d2, short face);

    bool isRushMrVantryEvent() const { return m_iRushEvent == kRushMascot; }
    int getRushEvent() const { return m_iRushEvent; }
    void resetRushModeEvent() { m_iRushEvent = kRushNone; }

    // ---- The dice's scene (board/scene); recorded until the physics exist ----
    void setDiceInAir(bool inAir);
    void setDiceOrientation(int orientation);
    void prepareToRoll();
    void resetDice();
    // 2 when a touch throw under way was cancelled, else 0.
    int touchCancelled();
    // Whether a touch at (x, y) lands on the dice.
    bool touchActivatesDice(int x, int y);
    // A touch throw's touch: 1 taken, 2 (ended) the throw was not valid, 0 not taken.
    int touchBegan(const tarnex::TXTouchArgs& touch);
    int touchMoved(const tarnex::TXTouchArgs& touch);
    int touchEnded(const tarnex::TXTouchArgs& touch);
    // The dice are flying after a touch throw.
    bool isThrown() const { return false; }
    // The two touch-roll flags: the player may throw the dice by touch.
    bool canRollByTouch() const { return m_bTouchRoll; }
    void setRollByTouch(bool enabled) { m_bTouchRoll = m_bTouchRollShown = enabled; }
    // Set while the speed-die choice of a square is under way.
    bool isDiceReady() const { return m_bDiceReady; }
    void setDiceReady() { m_bDiceReady = true; }
    void clearDiceReady() { m_bDiceReady = false; }

private:
    bool m_bTouchRoll = false;
    bool m_bTouchRollShown = false;
    bool m_bDiceReady = false;
    bool m_bRushDieEnabled = false;
    int m_iRushEvent = kRushNone;
    int m_iDie[3] = {1, 1, 1};
};
