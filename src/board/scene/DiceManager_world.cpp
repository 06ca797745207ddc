// The dice's rigid-body world: the table, its walls and the card decks, the
// fixed-step simulation and the contacts of the dice. The library computes in
// double precision; the game's values cross over as floats.
#include "board/DiceManager.h"

#include "board/IDiceHost.h"
#include "board/scene/Die.h"
#include "engine/txutility/TXUtil.h"

#include <cmath>

using tarnex::TXUtil;
using tarnex::TXVector3;

namespace {

constexpr float kWorldCfm = 0.00001f;
// Cap on an in-play die's linear speed, applied after each frame's steps.
constexpr float kSpeedLimit = 50.0f;
// Sound ids for IDiceHost::playSFX: a fast hit, and a fast hit on the ground.
constexpr int kSoundRoll = 4;
constexpr int kSoundSettle = 7;

// A deck's collision box size and the y of its centre; x and z come from createFortune or
// createTreasury.
struct DeckBox {
    TXVector3 size;
    float centreY;
};
const DeckBox kTallBox {{6.8453f, 12.76022f, 11.7348f}, -4.30289f};
const DeckBox kThinBox {{11.3353f, 0.734f, 14.9108f}, 0.0f};

// Deck boxes lie turned by 45 degrees about y. Their rotation is written
// with rows (1, 0, -1), (0, 1, 0), (1, 0, 1); rows of a rotation must have
// unit length, so they are scaled by 1 / sqrt(2) here.
void deckRotation(dMatrix3 r)
{
    const dReal a = std::sqrt(0.5);
    const dReal rows[3][3] = {{a, 0, -a}, {0, 1, 0}, {a, 0, a}};
    // dMatrix3 stores three rows of four, so the fourth entry of each row is padding and is set to
    // 0.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            r[row * 4 + col] = rows[row][col];
        r[row * 4 + 3] = 0;
    }
}

// A box with no body, so a static obstacle, placed at (cx, box.centreY, cz) and turned by
// deckRotation.
dGeomID makeDeckBox(dSpaceID space, const DeckBox& box, float cx, float cz)
{
    dGeomID g = dCreateBox(space, box.size.x, box.size.y, box.size.z);
    dGeomSetPosition(g, cx, box.centreY, cz);
    dMatrix3 r;
    deckRotation(r);
    dGeomSetRotation(g, r);
    return g;
}

} // namespace

// Order matters: the world and space must exist before the gravity, the static geoms and the dice
// bodies placed in them. Gravity starts at 0. Each slot of m_pDice gets a new Die that
// releaseWorld deletes; releaseWorld is recorded in m_pfnRelease.
void DiceManager::init(bool)
{
    for (short& r : m_sResults)
        r = 0;
    dInitODE();
    m_World = dWorldCreate();
    m_Space = dHashSpaceCreate(nullptr);
    setGravity(0.0f);
    dWorldSetCFM(m_World, kWorldCfm);
    createRollableArea();
    createFortune();
    createTreasury();
    m_ContactGroup = dJointGroupCreate(0);
    for (Die*& die : m_pDice) {
        die = new Die;
        die->init(m_World, m_Space);
    }
    m_pfnRelease = &DiceManager::releaseWorld;
    installStates();
}

// Tears down the contact group, space and world, shuts the library down, then deletes the dice,
// whose destructors stop their particle effects.
void DiceManager::releaseWorld(DiceManager& dice)
{
    dJointGroupDestroy(dice.m_ContactGroup);
    dSpaceDestroy(dice.m_Space);
    dWorldDestroy(dice.m_World);
    dCloseODE();
    for (Die*& die : dice.m_pDice) {
        delete die;
        die = nullptr;
    }
    dice.m_ContactGroup = nullptr;
    dice.m_Space = nullptr;
    dice.m_World = nullptr;
}

// Destroys each non-null geom and nulls every slot, so the create functions can be called again to
// rebuild.
void DiceManager::removeGeoms(dxGeom** geoms, int count)
{
    for (int i = 0; i < count; ++i) {
        if (geoms[i] != nullptr)
            dGeomDestroy(geoms[i]);
        geoms[i] = nullptr;
    }
}

void DiceManager::createRollableArea()
{
    removeGeoms(&m_Ground, 1);
    removeGeoms(m_Walls, 4);
    const float l = wallHalfSize();
    // Each wall's normal points inward, so together the walls bound the dice to |x| < l and |z| <
    // l above the ground plane.
    m_Ground = dCreatePlane(m_Space, 0, 1, 0, kTableHeight);
    m_Walls[0] = dCreatePlane(m_Space, 0, 0, 1, -l);
    m_Walls[1] = dCreatePlane(m_Space, 0, 0, -1, -l);
    m_Walls[2] = dCreatePlane(m_Space, 1, 0, 0, -l);
    m_Walls[3] = dCreatePlane(m_Space, -1, 0, 0, -l);
}

void DiceManager::createFortune()
{
    removeGeoms(m_DeckBoxes, 2);
    // Both boxes share one centre on the +x, +z side; when rulesGameType() is 3 that centre lies
    // nearer the middle. createTreasury mirrors this on the -x, -z side.
    const bool rush = rulesGameType() == 3;
    const float cx = rush ? 8.8625f : 11.5189f;
    const float cz = rush ? 8.9558f : 11.4732f;
    m_DeckBoxes[0] = makeDeckBox(m_Space, kTallBox, cx, cz);
    m_DeckBoxes[1] = makeDeckBox(m_Space, kThinBox, cx, cz);
}

void DiceManager::createTreasury()
{
    removeGeoms(m_DeckBoxes + 2, 2);
    const bool rush = rulesGameType() == 3;
    const float cx = rush ? -8.83888f : -11.8999f;
    const float cz = rush ? -8.5833f : -11.9634f;
    m_DeckBoxes[2] = makeDeckBox(m_Space, kTallBox, cx, cz);
    m_DeckBoxes[3] = makeDeckBox(m_Space, kThinBox, cx, cz);
}

void DiceManager::setGravity(float y)
{
    dWorldSetGravity(m_World, 0, y, 0);
}

void DiceManager::processForwardKinematics()
{
    int steps = 0;
    while (m_fStepTime >= kStepTime) {
        if (steps == kMaxStepsPerFrame) {
            m_fStepTime = 0.0f; // a stalled frame: drop what one frame may not run
            break;
        }
        dSpaceCollide(m_Space, this, &DiceManager::nearDiceCollision);
        dWorldQuickStep(m_World, kStepTime);
        dJointGroupEmpty(m_ContactGroup);
        m_fStepTime -= kStepTime;
        ++steps;
    }
    // A die above the cap is scaled back to kSpeedLimit with its direction kept; a speed of 100 is
    // halved. Models follow the bodies of dice in play or on the board.
    for (int i = 0; i < 3; ++i) {
        Die& die = *m_pDice[i];
        const TXVector3 v = die.getLinearVelocity();
        if (isInPlay(i) && v.lengthSquared() > kSpeedLimit * kSpeedLimit)
            die.setLinearVelocity(v * (kSpeedLimit / v.length()));
        if (isInPlay(i) || isOnBoard(i))
            die.syncGraphicsToPhysics();
    }
}

// Callback for dSpaceCollide. Pairs with no die are ignored, so static geoms never touch each
// other; the third die counts only when m_iDiceOnBoard is 3. The surface depends on the other
// geom. Decks are frictionless with bounce 0.6, and the ground has mu 300 and bounce 0.8. Anything
// else, a wall or another die, has mu 10 and bounce 1.0. At most one contact point is made; a null
// body on the static side attaches the joint to the world.
void DiceManager::nearDiceCollision(void* data, dxGeom* g1, dxGeom* g2)
{
    DiceManager& dice = *static_cast<DiceManager*>(data);
    auto isDie = [&dice](dGeomID g) {
        dBodyID body = dGeomGetBody(g);
        return body != nullptr
            && (body == dice.m_pDice[0]->getBody() || body == dice.m_pDice[1]->getBody()
                || (dice.m_iDiceOnBoard == 3 && body == dice.m_pDice[2]->getBody()));
    };
    dGeomID other = g2;
    if (!isDie(g1)) {
        if (!isDie(g2))
            return;
        other = g1;
    }
    dContact contact {};
    contact.surface.mode = dContactBounce | dContactSoftCFM;
    contact.surface.bounce_vel = 1.1;
    contact.surface.soft_cfm = 0.001;
    const bool deck = other == dice.m_DeckBoxes[0] || other == dice.m_DeckBoxes[1]
        || other == dice.m_DeckBoxes[2] || other == dice.m_DeckBoxes[3];
    const bool ground = other == dice.m_Ground;
    contact.surface.mu = deck ? 0.0 : ground ? 300.0 : 10.0;
    contact.surface.bounce = deck ? 0.6 : ground ? 0.8 : 1.0;
    if (dCollide(g1, g2, 1, &contact.geom, sizeof(dContact)) == 0)
        return;
    if (dice.m_bSoundsEnabled)
        dice.playCollisionSounds(g1, g2, ground);
    dJointID joint = dJointCreateContact(dice.m_World, dice.m_ContactGroup, &contact);
    dJointAttach(joint, dGeomGetBody(g1), dGeomGetBody(g2));
}

// Speed is the sum of each body's |x| velocity, with 0 for a static geom. A roll sound needs more
// than 6. A settle sound needs more than 4 and a ground contact. Each plays at most once per 0.1 s
// of total time. For example, x speeds of 3 and 4 on the ground give 7 and play both.
void DiceManager::playCollisionSounds(dxGeom* g1, dxGeom* g2, bool ground)
{
    auto speedX = [](dGeomID g) {
        dBodyID body = dGeomGetBody(g);
        return body != nullptr ? std::fabs(float(dBodyGetLinearVel(body)[0])) : 0.0f;
    };
    const float speed = speedX(g1) + speedX(g2);
    const float now = TXUtil::m_fTotalTime;
    if (speed > 6.0f && now - m_fLastRollSound > 0.1f) {
        if (m_pHost != nullptr)
            m_pHost->playSFX(kSoundRoll);
        m_fLastRollSound = now;
    }
    if (speed > 4.0f && ground && now - m_fLastSettleSound > 0.1f) {
        if (m_pHost != nullptr)
            m_pHost->playSFX(kSoundSettle);
        m_fLastSettleSound = now;
    }
}

// dWorldImpulseToForce gives the force that delivers the impulse over one kStepTime step. The same
// force goes to every die in play and acts on the next step.
void DiceManager::applyImpulse(const TXVector3& impulse)
{
    dVector3 force;
    dWorldImpulseToForce(m_World, kStepTime, impulse.x, impulse.y, impulse.z, force);
    for (int i = 0; i < 3; ++i)
        if (isInPlay(i))
            dBodyAddForce(m_pDice[i]->getBody(), force[0], force[1], force[2]);
}

// A die that is auto-disabled but shows no face is re-enabled and spun with randomInt(12) - 6
// about each axis, so it can fall onto a face.
void DiceManager::forceDiceOrientationIfStopped()
{
    for (int i = 0; i < m_iDiceOnBoard; ++i) {
        Die& die = *m_pDice[i];
        if (dBodyIsEnabled(die.getBody()) || die.getResult() != 0)
            continue;
        dBodyEnable(die.getBody());
        const float x = float(int(TXUtil::randomInt(12)) - 6);
        const float y = float(int(TXUtil::randomInt(12)) - 6);
        const float z = float(int(TXUtil::randomInt(12)) - 6);
        die.setAngularVelocity({x, y, z});
    }
}
