// The dice's six states and the frame update: the dice wait in the hand, fly
// to a finger or to random points, follow the finger, fly freely until they
// rest, and are read one second later.
#include "board/DiceManager.h"

#include "board/scene/Die.h"
#include "engine/txutility/TXUtil.h"

#include <cmath>

using tarnex::TXUtil;
using tarnex::TXVector3;

namespace {

// Set when the dice wait in the hand and when they fly; held dice and dice gliding to the finger
// have none.
constexpr float kGravity = -150.0f;
// This is the length of each glide; placeBetween's factor of 4 is its inverse, so the blend factor
// runs from 1 down to 0.
constexpr float kMoveTime = 0.25f;
// This caps a free flight: dice still moving when it runs out are read anyway.
constexpr float kPhysicsTime = 5.0f;
constexpr float kSettleDelay = 1.0f;
constexpr float kLiftHeight = 15.0f;

// f = 1 gives from, f = 0 gives to, and f = 0.5 gives the midpoint.
TXVector3 blend(const TXVector3& from, const TXVector3& to, float f)
{
    return from * f + to * (1.0f - f);
}

} // namespace

void DiceManager::installStates()
{
    using M = DiceManager;
    // Idle has no callbacks; updateDice returns before running the machine in that state.
    m_StateMachine.setRecord(kStateIdle, {});
    m_StateMachine.setRecord(
        kStateReady, {&M::beginReadyState, &M::updateReadyState, &M::endReadyState});
    m_StateMachine.setRecord(
        kStateRolling, {&M::beginRollingState, &M::updateRollingState, &M::endRollingState});
    m_StateMachine.setRecord(
        kStatePhysics, {&M::beginPhysicsState, &M::updatePhysicsState, &M::endPhysicsState});
    m_StateMachine.setRecord(kStateMoveToReady,
        {&M::beginMoveToReadyState, &M::updateMoveToReadyState, &M::endMoveToReadyState});
    m_StateMachine.setRecord(kStateMoveToRolling,
        {&M::beginMoveToRollingState, &M::updateMoveToRollingState, &M::endMoveToRollingState});
}

void DiceManager::resetToHand()
{
    m_fStepTime = 0.0f;
    m_StateMachine.setState(kStateMoveToReady);
}

void DiceManager::resetDice()
{
    resetToHand();
}

void DiceManager::prepareToRoll()
{
    // Dice already in the hand stay; a throw under way (on its way to the
    // finger or the hold points, held, or flying) is not called off: the
    // board waits for it to rest.
    const int state = m_StateMachine.getState();
    if (state == kStateReady || state == kStateMoveToRolling || state == kStateRolling
        || state == kStatePhysics)
        return;
    m_StateMachine.setState(kStateMoveToReady);
    resetToHand();
}

void DiceManager::rollDice(bool byTouch)
{
    // The world's own random order of constraints restarts with every throw, so
    // a throw depends only on the game's random draws.
    dRandSetSeed(0);
    resetToHand();
    m_bThrowByTouch = byTouch;
    // A touch throw waits in the hand; a computer throw glides to its hold points and, once
    // Rolling, goes on to Physics at its first update.
    m_StateMachine.setState(byTouch ? kStateReady : kStateMoveToRolling);
    m_bSoundsEnabled = true;
}

unsigned char DiceManager::updateDice(float dt)
{
    const int state = m_StateMachine.getState();
    if (state == kStateIdle)
        return kDiceIdle;
    // The step time runs only while the dice are ready, held or flying.
    if (state == kStatePhysics || state == kStateRolling || state == kStateReady)
        m_fStepTime += dt;
    // The countdown ends each glide with its next state; in Physics it only bounds the flight.
    if (m_fCountdown > 0.0f) {
        m_fCountdown -= dt;
        if (m_fCountdown <= 0.0f) {
            m_fCountdown = 0.0f;
            if (state == kStateMoveToReady)
                m_StateMachine.setState(kStateReady);
            else if (state == kStateMoveToRolling)
                m_StateMachine.setState(kStateRolling);
        }
    }
    m_StateMachine.update();
    updateDiceAlpha(dt);
    updateShadows();
    const unsigned char r = m_bPhysicsActive ? kDiceFlying : kDiceIdle;
    forceDiceOrientationIfStopped();
    if (m_StateMachine.getState() != kStatePhysics)
        return r;
    const bool rushDie = m_bRushDieEnabled && currentSeatThrowsRushDie();
    // A body put to sleep by auto-disable counts as stopped; the third die counts only when the
    // current seat throws it.
    const bool moving = dBodyIsEnabled(m_pDice[0]->getBody())
        || dBodyIsEnabled(m_pDice[1]->getBody())
        || (rushDie && dBodyIsEnabled(m_pDice[2]->getBody()));
    // The dice are read once all have stopped or the 5-second flight has run out, whichever comes
    // first, and then only after one more second.
    if (moving && m_fCountdown > 0.0f)
        return r;
    if (m_fSettleTime < kSettleDelay) {
        m_fSettleTime += dt;
        return r;
    }
    m_pDice[0]->lockOrientation(m_sResults[0], false);
    m_pDice[1]->lockOrientation(m_sResults[1], false);
    if (rushDie)
        m_pDice[2]->lockOrientation(m_sResults[2], false);
    m_StateMachine.setState(kStateIdle);
    return kDiceAtRest;
}

void DiceManager::setMoveFromPositions()
{
    // In the air each die starts its glide lifted to kLiftHeight, and on the table at its own
    // height; the x places are fixed, not the dice's own.
    const float h1 = m_bDiceInAir ? kLiftHeight : m_pDice[0]->getPosition().y;
    const float h2 = m_bDiceInAir ? kLiftHeight : m_pDice[1]->getPosition().y;
    const bool liftThird = m_bDiceInAir && m_bRushDieEnabled && currentSeatThrowsRushDie();
    const float mean = (m_pDice[0]->getPosition().y + m_pDice[1]->getPosition().y) / 2.0f;
    m_vMoveFrom[0] = {3.97f, h1, 0.0f};
    m_vMoveFrom[1] = {-3.97f, h2, 0.0f};
    // When it is not lifted, the third die starts at the mean height of the other two.
    m_vMoveFrom[2] = {-0.794f, liftThird ? kLiftHeight : mean, 0.0f};
}

void DiceManager::placeBetween(int i, const TXVector3& to)
{
    // m_fCountdown must lie between 0 and kMoveTime; with 0.125 s left, f is 0.5 and the die
    // stands halfway.
    m_pDice[i]->setPosition(blend(m_vMoveFrom[i], to, 4.0f * m_fCountdown));
    m_pDice[i]->syncGraphicsToPhysics();
}

void DiceManager::updateHoldPoint()
{
    float out[4] = {};
    projectTouch(m_iTouchX, m_iTouchY, m_pCamera, kRollPlane, out, nullptr);
    m_vHoldPoint = {out[0], out[1], out[2]};
}

void DiceManager::syncAll()
{
    for (int i = 0; i < 3; ++i)
        if (isInPlay(i) || isOnBoard(i))
            m_pDice[i]->syncGraphicsToPhysics();
}

// Ready: the dice wait in the hand, lifted into place while they are in the
// air, otherwise lying on the table under gravity.
void DiceManager::beginReadyState(Machine&)
{
    m_bPhysicsActive = false;
    for (int i = 0; i < m_iDiceOnBoard; ++i) {
        // Auto-disable lets resting dice sleep, which updateDice later reads as stopped.
        dBodyEnable(m_pDice[i]->getBody());
        dBodySetAutoDisableFlag(m_pDice[i]->getBody(), 1);
    }
    setGravity(kGravity);
}

void DiceManager::updateReadyState(Machine&)
{
    // On the table the physics step moves the dice; dice in the air are held by placeBetween
    // toward their ready places.
    if (!m_bDiceInAir) {
        processForwardKinematics();
        return;
    }
    for (int i = 0; i < m_iDiceOnBoard; ++i)
        placeBetween(i, m_vReady[i]);
}

// Rolling: the dice in play hang on springs below the finger.
void DiceManager::beginRollingState(Machine&)
{
    for (int i = 0; i < 3; ++i) {
        Die& die = *m_pDice[i];
        if (!isInPlay(i))
            continue;
        // Held dice must not fall asleep while the finger rests; damping of 0.1 calms their swing
        // on the spring.
        dBodySetAutoDisableFlag(die.getBody(), 0);
        dBodyEnable(die.getBody());
        dBodySetLinearDamping(die.getBody(), 0.1);
        dBodySetAngularDamping(die.getBody(), 0.1);
        die.setSpring(800.0f, 0.0f, 15.0f);
        die.applyRandomOrientation();
    }
    syncAll();
    setGravity(0.0f);
    m_bPhysicsActive = false;
    dJointGroupEmpty(m_ContactGroup);
}

void DiceManager::updateRollingState(Machine&)
{
    updateHoldPoint();
    for (int i = 0; i < 3; ++i)
        if (isInPlay(i))
            m_pDice[i]->followTouch(m_vHoldPoint + m_vHandOffset[i]);
    processForwardKinematics();
    for (int i = 0; i < 3; ++i)
        if (isInPlay(i))
            m_pDice[i]->constrainToTouch(m_vHoldPoint);
    // A computer throw spends one update held, then flies.
    if (!m_bThrowByTouch)
        m_StateMachine.setState(kStatePhysics);
}

void DiceManager::endRollingState(Machine&)
{
    for (int i = 0; i < 3; ++i) {
        if (!isInPlay(i))
            continue;
        dBodyID body = m_pDice[i]->getBody();
        // This restores sleep and removes damping for the free flight; the settle second restarts
        // here for each throw.
        dBodySetAutoDisableFlag(body, 1);
        dBodySetLinearDamping(body, 0.0);
        dBodySetAngularDamping(body, 0.0);
    }
    m_fSettleTime = 0.0f;
    m_bPhysicsActive = false;
}

// Physics: the dice fly freely with a random spin each.
void DiceManager::beginPhysicsState(Machine&)
{
    m_bPhysicsActive = true;
    setGravity(kGravity);
    if (!m_bThrowByTouch)
        generateRandomThrowingImpulse();
    for (int i = 0; i < 3; ++i) {
        if (!isInPlay(i))
            continue;
        // The spin direction comes from two random angles, theta about the vertical and phi above
        // or below the horizontal. Its size m lies between 20π and 30π radians per second, 10 to
        // 15 turns a second.
        const double theta = TXUtil::randomFloat(0.0f, float(2.0 * M_PI));
        const double phi = TXUtil::randomFloat(float(-M_PI / 2.0), float(M_PI / 2.0));
        const double m = TXUtil::randomFloat(float(20.0 * M_PI), float(30.0 * M_PI));
        const TXVector3 w(float(m * std::cos(phi) * std::cos(theta)), float(m * std::sin(phi)),
            float(m * std::cos(phi) * std::sin(theta)));
        m_pDice[i]->setAngularVelocity(w);
    }
    m_fCountdown = kPhysicsTime;
}

void DiceManager::updatePhysicsState(Machine&)
{
    processForwardKinematics();
}

// MoveToReady: the dice glide back to their places in the hand.
void DiceManager::beginMoveToReadyState(Machine&)
{
    setMoveFromPositions();
    m_fCountdown = kMoveTime;
}

void DiceManager::updateMoveToReadyState(Machine&)
{
    for (int i = 0; i < m_iDiceOnBoard; ++i)
        placeBetween(i, m_vReady[i]);
}

void DiceManager::endMoveToReadyState(Machine&)
{
    for (int i = 0; i < m_iDiceOnBoard; ++i) {
        // Dice back in the hand keep no motion from the glide or from an earlier throw.
        m_pDice[i]->setLinearVelocity({});
        m_pDice[i]->setAngularVelocity({});
    }
    dJointGroupEmpty(m_ContactGroup);
}

// MoveToRolling: the dice glide to the finger (or to random points).
void DiceManager::beginMoveToRollingState(Machine&)
{
    m_fCountdown = kMoveTime;
    setGravity(0.0f);
    setMoveFromPositions();
}

void DiceManager::updateMoveToRollingState(Machine&)
{
    updateHoldPoint();
    // The hold point is read each frame, so the dice glide toward a finger that moves.
    for (int i = 0; i < 3; ++i)
        if (isInPlay(i))
            placeBetween(i, m_vHoldPoint + m_vHandOffset[i]);
}

void DiceManager::generateRandomThrowingImpulse()
{
    // For a computer throw each axis gets -10 to -5 added, giving x in -10 to -5, y in 15 to 20
    // and z in 0 to 5.
    TXVector3 impulse(0.0f, 25.0f, 10.0f);
    if (!m_bThrowByTouch) {
        impulse.x += TXUtil::randomFloat(-10.0f, -5.0f);
        impulse.y += TXUtil::randomFloat(-10.0f, -5.0f);
        impulse.z += TXUtil::randomFloat(-10.0f, -5.0f);
    }
    applyImpulse(impulse);
}

void DiceManager::throwFromTouchVelocity(const TXVector3& velocity)
{
    // Only the direction of the touch counts: the impulse is 10 along it plus 10 downward, so a
    // velocity of (0, 0, 5) gives (0, -10, 10).
    const TXVector3 n = velocity * (1.0f / velocity.length());
    applyImpulse({10.0f * n.x, 10.0f * n.y - 10.0f, 10.0f * n.z});
}
