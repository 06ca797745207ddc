// A player's throw by touch: the finger picks the dice up, drags them over the
// table on the roll plane and flicks them; the last three touch positions give
// the flick's direction.
#include "board/DiceManager.h"

#include "board/IDiceHost.h"
#include "board/scene/Die.h"
#include "engine/txscreen/TXTouchArgs.h"
#include "engine/txutility/TXUtil.h"

#include <cmath>

using tarnex::TXCamera;
using tarnex::TXPlane;
using tarnex::TXTouchArgs;
using tarnex::TXUtil;
using tarnex::TXVector3;

namespace {

// Transformed by m_DiceAreaMatrix in clampToWalls; its x and z, measured in from the wall
// half-size, narrow the area a touch point may reach.
const TXVector3 kHandExtent(5.0925f, 0.0f, 1.1225f);
constexpr float kStill = 0.001f; // a velocity below this on every axis is no flick
// Neighbouring samples closer than this are skipped in shouldThrowDice, so no near-zero divisor
// enters the velocity.
constexpr double kMinSampleGap = 0.001; // seconds

} // namespace

// Reference form of projectTouch: the camera is passed on by address.
void DiceManager::touchToWorld(
    int x, int y, TXCamera& camera, const TXPlane& plane, float (&out)[4], TXVector3* unclamped)
{
    projectTouch(x, y, &camera, plane, out, unclamped);
}

// Fills out[0..2] with a world point for a screen position; out[3] is never written. Without throw
// by touch the point is random: x and z between 0 and wallHalfSize(), y between -5 and 5, and x, y
// and camera go unused. With it, the picking ray's hit on the plane is copied unclamped into
// *unclamped when one is given, then clamped inside the walls.
void DiceManager::projectTouch(
    int x, int y, TXCamera* camera, const TXPlane& plane, float (&out)[4], TXVector3* unclamped)
{
    if (!m_bThrowByTouch) {
        const float l = wallHalfSize();
        out[0] = TXUtil::randomFloat(0.0f, l);
        out[1] = TXUtil::randomFloat(-5.0f, 5.0f);
        out[2] = TXUtil::randomFloat(0.0f, l);
        return;
    }
    TXVector3 p;
    // No host or a ray parallel to the plane: out and *unclamped keep whatever they held before.
    if (!pickOnPlane(x, y, camera, plane, p))
        return;
    if (unclamped != nullptr)
        *unclamped = p;
    clampToWalls(p);
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

// Ray-plane intersection. With the plane n·p + d = 0 and the ray start + t·dir, t = (-n·start - d)
// / (n·dir). For example, n = (0, 1, 0), d = 0, start.y = 10 and dir.y = -2 give t = 5, a hit at y
// = 0. m_vTouchOffset is added after the hit, so p can lie off the plane.
bool DiceManager::pickOnPlane(int x, int y, TXCamera* camera, const TXPlane& plane, TXVector3& p)
{
    if (m_pHost == nullptr)
        return false;
    TXVector3 start, dir;
    m_pHost->getPickingRay(camera, x, y, start, dir);
    const float along = plane.normal.dot(dir);
    if (along == 0.0f)
        return false; // a ray parallel to the plane meets it nowhere
    const float t = (-plane.normal.dot(start) - plane.d) / along;
    p = start + dir * t + m_vTouchOffset;
    return true;
}

// Limits |p.x| to |l - |q.x|| and |p.z| to |l - |q.z||, keeping each coordinate's sign; y is left
// alone. q is kHandExtent in the dice area's frame. For example, l = 10 and |q.x| = 5 give lx = 5,
// so p.x = -7 becomes -5.
void DiceManager::clampToWalls(TXVector3& p) const
{
    const TXVector3 q = m_DiceAreaMatrix.transformPoint(kHandExtent);
    const float l = wallHalfSize();
    const float lx = std::fabs(l - std::fabs(q.x));
    const float lz = std::fabs(l - std::fabs(q.z));
    if (std::fabs(p.x) > lx)
        p.x = std::copysign(lx, p.x);
    if (std::fabs(p.z) > lz)
        p.z = std::copysign(lz, p.z);
}

// Always returns true; the result that matters is *velocity. Each sample is projected onto
// kRollPlane and clamped inside the walls. The x and z differences of neighbouring samples are
// divided by their time gap and averaged over n - 1, with y set to 0. Pairs closer than
// kMinSampleGap add nothing but still count in n - 1. For example, x steps of 1 and 2, each over
// 0.1 s, give (10 + 20) / 2 = 15.
bool DiceManager::shouldThrowDice(TXVector3* velocity)
{
    *velocity = {};
    if (!m_bThrowByTouch)
        return true;
    const int n = m_TouchHistory.count();
    if (n < 2)
        return true;
    TXVector3 points[3];
    for (int k = 0; k < n; ++k) {
        // Zeroed, so a sample that misses the plane reads as the origin.
        float out[4] = {};
        projectTouch(
            m_TouchHistory.at(k).x, m_TouchHistory.at(k).y, m_pCamera, kRollPlane, out, nullptr);
        points[k] = {out[0], out[1], out[2]};
    }
    TXVector3 sum;
    for (int k = 1; k < n; ++k) {
        const float dt = float(m_TouchHistory.at(k).timestamp - m_TouchHistory.at(k - 1).timestamp);
        if (dt <= kMinSampleGap)
            continue;
        sum.x += (points[k].x - points[k - 1].x) / dt;
        sum.z += (points[k].z - points[k - 1].z) / dt;
    }
    *velocity = {sum.x / float(n - 1), 0.0f, sum.z / float(n - 1)};
    return true;
}

void DiceManager::appendTouch(const TXTouchArgs& args)
{
    m_TouchHistory.append({args.x, args.y, args.timestamp});
}

bool DiceManager::touchBegan(const TXTouchArgs& args, TXCamera& camera)
{
    return beginTouch(args, &camera);
}

// The int overloads report 1 or 0 and store a null camera for later projections of this touch.
int DiceManager::touchBegan(const TXTouchArgs& args)
{
    return beginTouch(args, nullptr) ? 1 : 0;
}

// With throw by touch, a touch while the dice move to or sit in ready first switches to
// kStateMoveToRolling. The touch is taken only in move-to-rolling or rolling, and only while no
// other touch is held (m_iTouchId == -1). Its id, position and camera are stored, and it becomes
// the first history sample.
bool DiceManager::beginTouch(const TXTouchArgs& args, TXCamera* camera)
{
    int state = m_StateMachine.getState();
    if ((state == kStateMoveToReady || state == kStateReady) && m_bThrowByTouch)
        m_StateMachine.setState(kStateMoveToRolling);
    // Read again because the switch above may have changed the state.
    state = m_StateMachine.getState();
    if ((state != kStateMoveToRolling && state != kStateRolling) || m_iTouchId != -1)
        return false;
    m_iTouchId = args.id;
    m_iTouchX = args.x;
    m_iTouchY = args.y;
    m_pCamera = camera;
    appendTouch(args);
    return true;
}

bool DiceManager::touchMoved(const TXTouchArgs& args, TXCamera& camera)
{
    return moveTouch(args, &camera);
}

int DiceManager::touchMoved(const TXTouchArgs& args)
{
    return moveTouch(args, nullptr) ? 1 : 0;
}

// Only the held id is followed, in kStateMoveToReady as well as the two rolling states. Each move
// stores the new position and camera and adds a history sample.
bool DiceManager::moveTouch(const TXTouchArgs& args, TXCamera* camera)
{
    const int state = m_StateMachine.getState();
    const bool held
        = state == kStateMoveToReady || state == kStateMoveToRolling || state == kStateRolling;
    if (!held || args.id != m_iTouchId)
        return false;
    m_iTouchX = args.x;
    m_iTouchY = args.y;
    m_pCamera = camera;
    appendTouch(args);
    return true;
}

int DiceManager::touchEnded(const TXTouchArgs& args)
{
    return endTouch(args) ? 1 : 0;
}

bool DiceManager::touchEnded(const TXTouchArgs& args, TXCamera&)
{
    return endTouch(args);
}

// The particle effect stops for any ending touch, even one that is not held. For the held touch in
// a rolling state, the dice enter kStatePhysics and are thrown with the flick velocity. They get a
// random impulse instead when every axis of that velocity is below kStill. The return says whether
// a throw happened.
bool DiceManager::endTouch(const TXTouchArgs& args)
{
    playParticleEffect(false);
    if (args.id != m_iTouchId)
        return false;
    m_iTouchId = -1;
    appendTouch(args);
    const int state = m_StateMachine.getState();
    if (state == kStateMoveToRolling || state == kStateRolling) {
        TXVector3 v;
        // The return is ignored; with fewer than two samples v stays zero, which leads to the
        // random impulse.
        shouldThrowDice(&v);
        m_StateMachine.setState(kStatePhysics);
        if (std::fabs(v.x) < kStill && std::fabs(v.y) < kStill && std::fabs(v.z) < kStill)
            generateRandomThrowingImpulse();
        else
            throwFromTouchVelocity(v);
    }
    m_iTouchX = m_iTouchY = -1;
    m_TouchHistory.clear();
    return state == kStateMoveToRolling || state == kStateRolling;
}

// Returns 1 when no throw was under way, with history and stored position left as they are.
// Returns 2 when a throw is abandoned: the state goes back to kStateMoveToReady, the dice return
// to the hand and history is cleared. The held id is released in both cases.
int DiceManager::touchCancelled()
{
    m_iTouchId = -1;
    const int state = m_StateMachine.getState();
    if (state != kStateMoveToRolling && state != kStateRolling)
        return 1;
    m_StateMachine.setState(kStateMoveToReady);
    resetToHand();
    m_iTouchX = m_iTouchY = -1;
    m_TouchHistory.clear();
    return 2;
}
