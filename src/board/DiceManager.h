#pragma once
// The board's physically simulated dice: three dice in a rigid-body world on
// the table, between four walls and the two card decks, driven through six
// states (wait in the hand, fly to a finger, follow it, fly freely, move back
// to the hand). Their resting faces give the dice values to the rules model.
//
// The class lives in two libraries. This header and DiceManager.cpp (values,
// the speed die, the dice-area layout) link below the rules, which read the
// values. The world, the dice, the states, touches and presentation
// (board/scene/DiceManager_*.cpp) link above them; `init` installs that part.
// Main thread only.

#include "board/CircularBuffer.h"
#include "board/StateMachine.h"
#include "engine/txmath/TXMatrix44.h"
#include "engine/txmath/TXPlane.h"
#include "engine/txmath/TXVector3.h"

struct dxWorld;
struct dxSpace;
struct dxGeom;
struct dxJointGroup;

namespace tarnex {
class TXCamera;
class TXGraphObject;
struct TXTouchArgs;
} // namespace tarnex

class Die;
class IDiceHost;

class DiceManager {
public:
    // Pending speed-die events.
    enum RushEvent { kRushNone = 0, kRushBus = 1, kRushMascot = 2, kRushTriple = 3 };
    enum State {
        kStateIdle = 0,
        kStateReady,
        kStateRolling,
        kStatePhysics,
        kStateMoveToReady,
        kStateMoveToRolling,
        kStateCount
    };
    // updateDice's answers.
    enum Progress : unsigned char { kDiceIdle = 0, kDiceFlying = 1, kDiceAtRest = 2 };

    static const tarnex::TXPlane kRollPlane; // y = 6, where held dice follow a finger
    static constexpr float kStepTime = 0.01f; // one world step
    static constexpr float kTableHeight = 0.317f;
    static constexpr float kWallHalfSize = 18.418f;
    static constexpr float kRushWallHalfSize = 14.325f;
    static constexpr float kHeightInAir = 16.588f;
    static constexpr float kHeightOnTable = 1.588f;
    // World steps one frame may run; time beyond them is dropped.
    static constexpr int kMaxStepsPerFrame = 10;

    // Speed-die face (1-6) to the squares it adds and its event.
    struct RushFace {
        signed char number;
        int event;
    };
    static const RushFace m_isRushDieNumberRoll[6];

    DiceManager();
    ~DiceManager();
    DiceManager(const DiceManager&) = delete;
    DiceManager& operator=(const DiceManager&) = delete;

    // ---- Values and the speed die (read by the rules) ----

    // Values read at the last rest; d3 is meaningful only when the speed die
    // was in play.
    void getRollResults(int& d1, int& d2, int& d3) const;
    // Stores values decided elsewhere (a throw the model rolled itself).
    void setRollResults(int d1, int d2, int d3);

    void setRushDieEnabled(bool enabled);
    bool isRushDieEnabled() const { return m_bRushDieEnabled; }
    // The speed die is thrown with the current seat's dice.
    bool isRushDieInPlay() const { return m_bRushDieEnabled && currentSeatThrowsRushDie(); }
    // The squares speed-die face d3 adds to the move (0 unless the speed die is
    // in play for the current seat), and sets the pending event.
    signed char getRushDieNumberRollResult(short d1, short d2, short d3);
    bool isRushNumberRollEvent() const;
    bool isRushBusEvent() const { return m_iRushEvent == kRushBus; }
    bool isRushMrVantryEvent() const { return m_iRushEvent == kRushMascot; }
    bool isRushThreeOfAKindEvent() const { return m_iRushEvent == kRushTriple; }
    int getRushEvent() const { return m_iRushEvent; }
    void resetRushModeEvent() { m_iRushEvent = kRushNone; }

    // ---- Dice-area layout ----

    // Two or three dice on the board (three on the speed boards).
    void setEnableThirdDie(bool enable);
    // Lifts the dice for a touch throw, or lays them on the table.
    void setDiceInAir(bool inAir);
    // Turns the dice area to a screen orientation (1, 2, 4 or 8); 1 only in
    // table-top games. Any other value re-lays the dice with the current turn.
    void setDiceOrientation(int orientation);

    // The game's rules, sounds and camera rays (not owned; may be null).
    void setHost(IDiceHost* host) { m_pHost = host; }

    // The two touch-roll flags: the player may throw the dice by touch.
    bool canRollByTouch() const { return m_bTouchRoll; }
    void setRollByTouch(bool enabled) { m_bTouchRoll = m_bTouchRollShown = enabled; }
    // Set while the speed-die choice of a square is under way.
    bool isDiceReady() const { return m_bDiceReady; }
    void setDiceReady() { m_bDiceReady = true; }
    void clearDiceReady() { m_bDiceReady = false; }

    // ---- World, throws and touches (board/scene) ----

    // Creates the world, the table's surfaces and the three dice. Once.
    void init(bool unused);
    // Rebuild the table's surfaces for the current game type (every load).
    void createRollableArea();
    void createFortune();
    void createTreasury();

    // Starts a throw: by touch the dice wait in the hand for a finger, else
    // they are thrown at once.
    void rollDice(bool byTouch);
    void prepareToRoll();
    void resetDice();
    // Per frame: kDiceFlying while the dice fly, kDiceAtRest in the one frame
    // in which they came to rest and were read, otherwise kDiceIdle.
    unsigned char updateDice(float dt);
    int getState() const { return m_StateMachine.getState(); }

    // True when the touch was used by the dice.
    bool touchBegan(const tarnex::TXTouchArgs& args, tarnex::TXCamera& camera);
    bool touchMoved(const tarnex::TXTouchArgs& args, tarnex::TXCamera& camera);
    bool touchEnded(const tarnex::TXTouchArgs& args, tarnex::TXCamera& camera);
    // 2 when a throw in progress was called off (the dice go back to the
    // hand), else 1.
    int touchCancelled();
    // The controller's touches, cast through the scene's current camera (the
    // host's choice): 1 when the dice used the touch, else 0.
    int touchBegan(const tarnex::TXTouchArgs& args);
    int touchMoved(const tarnex::TXTouchArgs& args);
    int touchEnded(const tarnex::TXTouchArgs& args);
    bool touchActivatesDice(int x, int y);
    // The dice are flying after a touch throw.
    bool isThrown() const { return m_bThrowByTouch && getState() == kStatePhysics; }

    // ---- Presentation (board/scene) ----

    // Puts the dice bodies at their ready places (a computer seat's throw).
    void updateDicePositionForAI();
    bool touchActivatesDice(int x, int y, tarnex::TXCamera& camera);
    void getDiePos(tarnex::TXVector3& d1, tarnex::TXVector3& d2, tarnex::TXVector3& d3) const;
    void setDiceModels(
        tarnex::TXGraphObject* d1, tarnex::TXGraphObject* d2, tarnex::TXGraphObject* d3);
    void setDiceShadows(
        tarnex::TXGraphObject* d1, tarnex::TXGraphObject* d2, tarnex::TXGraphObject* d3);
    // The board's unload takes the dice's nodes: effects on them stop and no
    // die keeps a pointer to them.
    void releaseDiceNodes();
    void updateShadows();
    // Where a die at `die` casts its shadow, and the shadow's scale: on the
    // table, smaller the higher the die.
    static void getShadowPlacement(
        const tarnex::TXVector3& die, tarnex::TXVector3& shadow, float& scale);
    // The hit test's area: a touch projected to p lands on the dice.
    bool isOverDiceArea(const tarnex::TXVector3& p) const;
    void updateDiceAlpha(float dt);
    void playParticleEffect(bool on);

    // Read-only views for the board and for tests.
    Die* getDie(int i) const { return m_pDice[i]; }
    const tarnex::TXVector3& getReadyPosition(int i) const { return m_vReady[i]; }
    const tarnex::TXVector3& getHandOffset(int i) const { return m_vHandOffset[i]; }
    const tarnex::TXVector3& getTouchOffset() const { return m_vTouchOffset; }
    const tarnex::TXVector3& getHoldPoint() const { return m_vHoldPoint; }
    const tarnex::TXMatrix44& getDiceAreaMatrix() const { return m_DiceAreaMatrix; }
    const tarnex::TXVector3& getGroupCentre() const { return m_vGroupCentre; }
    float getAlpha() const { return m_fAlpha; }
    int getDiceOnBoard() const { return m_iDiceOnBoard; }
    bool areDiceInAir() const { return m_bDiceInAir; }
    dxWorld* getWorld() const { return m_World; }

    // Projects pixel (x, y) onto `plane`: through the camera's picking ray for a
    // touch throw (offset, then clamped inside the walls; `unclamped` gets the
    // point before the clamp), at random over the table for an automatic one.
    void touchToWorld(int x, int y, tarnex::TXCamera& camera, const tarnex::TXPlane& plane,
        float (&out)[4], tarnex::TXVector3* unclamped);
    // The flick's velocity over the touch history (x and z per second).
    bool shouldThrowDice(tarnex::TXVector3* velocity);

private:
    using Machine = StateMachine<DiceManager, kStateCount>;
    struct TouchSample {
        int x = 0;
        int y = 0;
        double timestamp = 0.0;
    };

    int rulesGameType() const;
    bool currentSeatThrowsRushDie() const;
    float wallHalfSize() const;
    // Die 3's offset from its base position while it waits off play.
    tarnex::TXVector3 thirdDieParking() const;
    bool isInPlay(int i) const { return i < 2 || m_bRushDieEnabled; }
    bool isOnBoard(int i) const { return i < m_iDiceOnBoard; }

    // board/scene: world, states and touches.
    void installStates();
    static void releaseWorld(DiceManager& dice);
    // touchToWorld with the camera of the held touch (null: the scene's
    // current camera; an automatic throw needs none).
    void projectTouch(int x, int y, tarnex::TXCamera* camera, const tarnex::TXPlane& plane,
        float (&out)[4], tarnex::TXVector3* unclamped);
    // The picking ray's point on `plane`, moved by the touch offset; false
    // without a host or when the ray runs parallel to the plane.
    bool pickOnPlane(
        int x, int y, tarnex::TXCamera* camera, const tarnex::TXPlane& plane, tarnex::TXVector3& p);
    void clampToWalls(tarnex::TXVector3& p) const;
    void throwFromTouchVelocity(const tarnex::TXVector3& velocity);
    void generateRandomThrowingImpulse();
    void applyImpulse(const tarnex::TXVector3& impulse);
    void processForwardKinematics();
    void forceDiceOrientationIfStopped();
    static void nearDiceCollision(void* data, dxGeom* g1, dxGeom* g2);
    void playCollisionSounds(dxGeom* g1, dxGeom* g2, bool ground);
    void setGravity(float y);
    void setMoveFromPositions();
    void placeBetween(int i, const tarnex::TXVector3& to);
    void syncAll();
    // The hold point under the held touch (a random one for an automatic throw).
    void updateHoldPoint();
    void resetToHand();
    void removeGeoms(dxGeom** geoms, int count);
    void appendTouch(const tarnex::TXTouchArgs& args);
    bool beginTouch(const tarnex::TXTouchArgs& args, tarnex::TXCamera* camera);
    bool moveTouch(const tarnex::TXTouchArgs& args, tarnex::TXCamera* camera);
    bool endTouch(const tarnex::TXTouchArgs& args);
    bool activatesDice(int x, int y, tarnex::TXCamera* camera);

    void beginReadyState(Machine&);
    void updateReadyState(Machine&);
    void endReadyState(Machine&) { }
    void beginRollingState(Machine&);
    void updateRollingState(Machine&);
    void endRollingState(Machine&);
    void beginPhysicsState(Machine&);
    void updatePhysicsState(Machine&);
    void endPhysicsState(Machine&) { }
    void beginMoveToReadyState(Machine&);
    void updateMoveToReadyState(Machine&);
    void endMoveToReadyState(Machine&);
    void beginMoveToRollingState(Machine&);
    void updateMoveToRollingState(Machine&);
    void endMoveToRollingState(Machine&) { }

    Machine m_StateMachine;
    int m_iTouchId = -1;
    int m_iTouchX = -1;
    int m_iTouchY = -1;
    tarnex::TXVector3 m_vHoldPoint;
    CircularBuffer<TouchSample, 3> m_TouchHistory;
    tarnex::TXVector3 m_vTouchOffset;
    tarnex::TXCamera* m_pCamera = nullptr;
    float m_fCountdown = 0.0f;
    Die* m_pDice[3] = {};
    short m_sResults[3] = {};
    bool m_bThrowByTouch = false;
    bool m_bPhysicsActive = false;
    float m_fStepTime = 0.0f;
    float m_fSettleTime = 0.0f;
    float m_fLastRollSound = 0.0f;
    float m_fLastSettleSound = 0.0f;
    dxGeom* m_DeckBoxes[4] = {}; // fortune tall, fortune thin, treasury tall, treasury thin
    dxGeom* m_Ground = nullptr;
    dxGeom* m_Walls[4] = {};
    dxWorld* m_World = nullptr;
    dxSpace* m_Space = nullptr;
    dxJointGroup* m_ContactGroup = nullptr;
    tarnex::TXVector3 m_vMoveFrom[3];
    tarnex::TXVector3 m_vReady[3];
    tarnex::TXVector3 m_vBase[3];
    tarnex::TXVector3 m_vHandOffset[3];
    tarnex::TXMatrix44 m_DiceAreaMatrix;
    tarnex::TXVector3 m_vGroupCentre;
    float m_fAlpha = 1.0f;
    int m_iDiceOnBoard = 3;
    bool m_bRushDieEnabled = false;
    int m_iRushEvent = kRushNone;
    bool m_bDiceInAir = false;
    bool m_bSoundsEnabled = false;

    bool m_bTouchRoll = false;
    bool m_bTouchRollShown = false;
    bool m_bDiceReady = false;
    IDiceHost* m_pHost = nullptr;
    // Releases the world and the dice; set by init, which made them.
    void (*m_pfnRelease)(DiceManager&) = nullptr;
};
