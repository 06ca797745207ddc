// The game's dice throw on the board: the simulated dice fly, the dice camera
// follows them and closes in once they rest, and 0.35 s later their values go
// to the rules model. Without a board scene the rules model rolls its own.
#include "board/BoardManager.h"
#include "board/IBoardPlayHost.h"
#include "board/scene/CinematicCamera.h"
#include "board/scene/SceneManager.h"
#include "engine/txcamera/TXCameraController.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txutility/TXUtil.h"
#include "rules/Game.h"
#include "rules/Player.h"

#include <cmath>

using tarnex::TXCameraTransition;
using tarnex::TXUtil;
using tarnex::TXVector3;

namespace {

// Height of the dice camera at every side point and at the start of a throw by touch.
constexpr float kCameraHeight = 41.980762f;
// While the dice fly, the camera swings for 1.5 s; when the current seat is not a human, or there
// is none, it stays put until the timer passes 0.15 s, though the timer still runs.
constexpr float kFollowTime = 1.5f;
constexpr float kComputerFollowDelay = 0.15f;
// During the swing the side distance eases from 15 towards 15 + 20 = 35, the same as
// kWatchDistance, so the watch phase starts where the swing ends.
constexpr float kFollowStart = 15.0f;
constexpr float kFollowWidening = 20.0f;
constexpr float kWatchDistance = 35.0f;
// Once the first two dice are more than 10 apart, the camera backs off by the excess, eased in
// over the first 0.5 s of watching.
constexpr float kSpreadAllowance = 10.0f;
constexpr float kSpreadEaseTime = 0.5f;
// At rest, a spread over 20 or a cross-screen gap over 15 sends the camera to 50; otherwise it
// goes to 30.
constexpr float kWideSpread = 20.0f;
constexpr float kWideSide = 15.0f;
constexpr float kFarRest = 50.0f;
constexpr float kNearRest = 30.0f;
// The close-in takes 0.1 s, and the values are read 0.35 s after the rest.
constexpr float kCloseInTime = 0.1f;
constexpr float kReadDelay = 0.35f;
// Used only for the table-top field of view: the board's half width against the camera's height
// above the table.
constexpr float kTableHeight = 0.317f;
constexpr float kBoardHalfExtent = 37.108f;

// Unclamped, so a t outside 0..1 extrapolates.
TXVector3 lerp(const TXVector3& a, const TXVector3& b, float t)
{
    return a + (b - a) * t;
}

// Where the camera stands at `distance` on the side of screen orientation o.
TXVector3 sidePoint(int orientation, float distance)
{
    // Orientations 1, 4 and 8 stand on the -x, +x and -z sides; anything else, including the 2
    // used outside table-top mode, is the +z side. For example, sidePoint(1, 35) gives (-35,
    // kCameraHeight, 0).
    switch (orientation) {
    case 1:
        return {-distance, kCameraHeight, 0.0f};
    case 4:
        return {distance, kCameraHeight, 0.0f};
    case 8:
        return {0.0f, kCameraHeight, -distance};
    default:
        return {0.0f, kCameraHeight, distance};
    }
}

} // namespace

bool BoardManager::throwsOnBoard() const
{
    // A throw is animated only with an active board, a scene and a dice physics world.
    return m_bBoardActive && m_pScene != nullptr && m_Dice.getWorld() != nullptr;
}

void BoardManager::rollDice(bool byTouch)
{
    // A second throw during a running one is ignored; the flag clears in settleDice or cancelDice.
    if (m_bDiceRolling)
        return;
    if (!throwsOnBoard()) {
        // No board on show to throw on: the rules model rolls and the dice
        // keep its values, so the turn goes on at once.
        if (m_pGame == nullptr)
            return;
        m_pGame->rollDice();
        // The shown dice take the rules model's values so the faces match the result.
        m_Dice.setRollResults(m_pGame->getDie(0), m_pGame->getDie(1), m_pGame->getDie(2));
        return;
    }
    m_bDiceRolling = true;
    m_bDiceFollowDone = false;
    m_Dice.rollDice(byTouch);
    const bool tableTop = isTableTopMode();
    LookAtCamera* camera = m_pDiceCamera;
    // A touch throw frames the dice tray from its own matrix, 23 behind and looking at a point 16
    // up, then eases into that view over 0.5 s.
    if (byTouch) {
        m_Dice.playParticleEffect(true);
        if (!tableTop && camera != nullptr) {
            const tarnex::TXMatrix44& tray = m_Dice.getDiceAreaMatrix();
            const TXVector3 from = tray.transformPoint({0.0f, kCameraHeight, 23.0f});
            camera->setPosition(from.x, from.y, from.z);
            camera->setTarget(tray.transformPoint({0.0f, 16.0f, 8.0f}));
            camera->getCamera()->setUp({0.0f, 1.0f, 0.0f});
            camera->update(0.0f);
            setPrimary(camera, true, 0.5f, TXCameraTransition::transitionDecelerateAngle, nullptr);
        }
    } else if (!tableTop && camera != nullptr) {
        // The dice camera starts where the scene's camera is.
        if (tarnex::TXCameraController* current = sceneCamera()) {
            camera->setTransitionFrom(camera);
            camera->setTransitionTo(current);
            camera->transition(0.0f, TXCameraTransition::transitionAngle, nullptr, false);
            camera->setTransitionTo(camera);
        }
        setPrimary(camera, false, 0.0f, nullptr, nullptr);
    }
    // Idle, not flying, so updateDice's first flying frame records the camera pose the swing
    // starts from.
    m_fDiceFollowTimer = m_fDiceSettleTimer = m_fDiceZoomStep = m_fDiceExtraZoom = 0.0f;
    m_uDiceState = DiceManager::kDiceIdle;
}

void BoardManager::updateDice(float dt)
{
    // Once at rest the simulation is no longer stepped. Before the rolling check it is stepped
    // even with no throw running.
    if (m_uDiceState != DiceManager::kDiceAtRest) {
        const unsigned char state = m_Dice.updateDice(dt);
        if (!m_bDiceRolling)
            return;
        // Captured only on the frame the dice first fly.
        if (state == DiceManager::kDiceFlying && m_uDiceState != DiceManager::kDiceFlying
            && m_pDiceCamera != nullptr) {
            m_vDiceFollowTarget = m_pDiceCamera->getCamera()->getTarget();
            m_vDiceFollowFrom = m_pDiceCamera->getCamera()->getLocalPosition();
        }
        m_uDiceState = state;
    }
    if (!m_bDiceRolling || m_pDiceCamera == nullptr)
        return;
    // Outside table-top mode this is always 2, so the camera blends in from its recorded pose
    // towards the +z side.
    const int orientation = isTableTopMode() ? int(tarnex::TXDeviceInfo::s_orient) : 2;
    if (m_uDiceState == DiceManager::kDiceFlying)
        followDice(dt, orientation);
    else if (m_uDiceState == DiceManager::kDiceAtRest)
        settleDice(dt);
}

void BoardManager::measureDiceSpread(int orientation)
{
    TXVector3 d1, d2, d3;
    m_Dice.getDiePos(d1, d2, d3);
    const TXVector3 gap = d1 - d2;
    // Only the first two dice count, and height is ignored. The cross-screen gap is z when the
    // camera stands on the x axis (orientations 1 and 4), and x otherwise.
    m_fDiceSpread = std::sqrt(gap.x * gap.x + gap.z * gap.z);
    m_fDiceSideExtent = std::fabs(orientation == 1 || orientation == 4 ? gap.z : gap.x);
}

// The dice camera swings round to the dice while they fly, then watches them
// from the screen's side, backing off when they scatter.
void BoardManager::followDice(float dt, int orientation)
{
    TXVector3 d1, d2, d3;
    m_Dice.getDiePos(d1, d2, d3);
    const TXVector3 centre
        = m_Dice.isRushDieEnabled() ? (d1 + d2 + d3) * (1.0f / 3.0f) : (d1 + d2) * 0.5f;
    LookAtCamera& camera = *m_pDiceCamera;
    if (!m_bDiceFollowDone) {
        const Player* p = m_pGame != nullptr ? m_pGame->getCurrentPlayer() : nullptr;
        // Because t uses the whole timer, a computer's camera first moves at t of about 0.1 rather
        // than 0.
        if ((p != nullptr && p->isHuman()) || m_fDiceFollowTimer > kComputerFollowDelay) {
            const float t = m_fDiceFollowTimer / kFollowTime;
            const float g = TXUtil::interpolateF(0.0f, kFollowWidening, m_fDiceFollowTimer,
                kFollowTime, tarnex::kInterpolationEaseOut);
            TXVector3 at = sidePoint(orientation, kFollowStart + g);
            // For sides 1, 4 and 8 the camera goes straight to the widening side point; only other
            // orientations blend from the recorded position.
            if (orientation != 1 && orientation != 4 && orientation != 8)
                at = lerp(m_vDiceFollowFrom, at, t);
            camera.setPosition(at.x, at.y, at.z);
            camera.setTarget(lerp(m_vDiceFollowTarget, centre, t));
        }
        m_fDiceFollowTimer += dt;
        // The timer is reset so that it can serve as the watch phase's ease clock.
        if (m_fDiceFollowTimer >= kFollowTime) {
            m_bDiceFollowDone = true;
            m_fDiceFollowTimer = 0.0f;
        }
        return;
    }
    const TXVector3 at = sidePoint(orientation, kWatchDistance);
    camera.setPosition(at.x, at.y, at.z);
    camera.setTarget(centre);
    measureDiceSpread(orientation);
    // For example, a spread of 18 wants 8 extra. The extra zoom only ever grows, so the camera
    // never closes in again while the dice fly.
    float wanted = m_fDiceSpread > kSpreadAllowance ? m_fDiceSpread - kSpreadAllowance : 0.0f;
    if (m_fDiceFollowTimer < kSpreadEaseTime)
        wanted = TXUtil::interpolateF(
            0.0f, wanted, m_fDiceFollowTimer, kSpreadEaseTime, tarnex::kInterpolationEaseOut);
    if (wanted > m_fDiceExtraZoom)
        m_fDiceExtraZoom = wanted;
    camera.setDistance(camera.getDistance() + m_fDiceExtraZoom);
    m_fDiceFollowTimer += dt;
}

// At rest the camera closes in to a distance that keeps both dice in view,
// and the values go to the rules model once, 0.35 s after the rest.
void BoardManager::settleDice(float dt)
{
    LookAtCamera& camera = *m_pDiceCamera;
    // On the first rest frame, the whole distance to shed is fixed. For example, 40 − 30 = 10,
    // removed in dt-sized shares over 0.1 s; the fmin keeps the total at exactly 10.
    if (m_fDiceSettleTimer == 0.0f) {
        measureDiceSpread(isTableTopMode() ? int(tarnex::TXDeviceInfo::s_orient) : 2);
        const bool wide = m_fDiceSpread > kWideSpread || m_fDiceSideExtent > kWideSide;
        m_fDiceZoomStep = camera.getDistance() - (wide ? kFarRest : kNearRest);
    }
    if (m_fDiceSettleTimer < kCloseInTime) {
        const float step = std::fmin(dt, kCloseInTime - m_fDiceSettleTimer);
        camera.setDistance(camera.getDistance() - m_fDiceZoomStep * step / kCloseInTime);
    }
    // The rolling flags clear before finishDiceRoll, so rollDice would accept a throw asked for
    // during that call.
    if (m_fDiceSettleTimer >= kReadDelay) {
        int d1 = 0, d2 = 0, d3 = 0;
        m_Dice.getRollResults(d1, d2, d3);
        m_uDiceState = DiceManager::kDiceIdle;
        m_bDiceRolling = false;
        if (m_pGame != nullptr)
            m_pGame->finishDiceRoll(short(d1), short(d2), short(d3), false);
        return;
    }
    m_fDiceSettleTimer += dt;
}

void BoardManager::diceReleased()
{
    // In table-top mode, releasing the dice hands the scene back to the first board camera over
    // 0.5 s.
    if (isTableTopMode())
        setPrimary(m_apBoardCameras[0], true, 0.5f, &BoardManager::tableTopDiceTransition, nullptr);
}

void BoardManager::cancelDice(bool restoreCamera)
{
    m_bDiceRolling = false;
    m_uDiceState = DiceManager::kDiceIdle;
    m_Dice.resetDice();
    m_Dice.playParticleEffect(false);
    const int half = halfBoardSlot();
    // Returns to the half-board camera when halfBoardSlot reports one, otherwise to camera 0. The
    // return happens only if asked and if the scene's camera is not mid-animation.
    tarnex::TXCameraController* camera = m_apBoardCameras[half >= 0 ? half : 0];
    const bool tableTop = isTableTopMode();
    if (tableTop)
        setCameraRoll(camera, 0.0f);
    const tarnex::TXCameraController* current = sceneCamera();
    if (camera != nullptr && restoreCamera && (current == nullptr || !current->isAnimating())) {
        CameraTransitionFn fn = half >= 0 ? TXCameraTransition::transitionAngle
            : tableTop                    ? &BoardManager::tableTopDiceTransition
                                          : TXCameraTransition::transitionDecelerateAngle;
        setPrimary(camera, true, 0.5f, fn, nullptr);
    }
    // A large step finishes any transition the dice camera still runs.
    if (m_pDiceCamera != nullptr && m_pDiceCamera->isAnimating())
        m_pDiceCamera->update(100.0f);
}

void BoardManager::tableTopDiceTransition(tarnex::TXCamera* camera, const tarnex::CamTransParams* p)
{
    if (camera == nullptr || p == nullptr || p->targetCamera == nullptr || p->duration <= 0.0f)
        return;
    // Not clamped, so an elapsed time past the duration overshoots the target.
    const float t = p->elapsed / p->duration;
    const tarnex::TXCamera& to = *p->targetCamera;
    const TXVector3 position = lerp(p->fromPosition, to.getLocalPosition(), t);
    camera->setLocalPosition(position);
    camera->setTarget(lerp(p->fromTarget, to.getTarget(), t));
    // A fixed-orientation camera gets its roll blended and its orientation rebuilt from that Z
    // rotation alone.
    if (camera->getCameraFlags() & tarnex::TXCamera::kFixedOrientation) {
        const float roll = p->fromRoll + (to.getRoll() - p->fromRoll) * t;
        camera->setRoll(roll);
        tarnex::TXMatrix44 m;
        m.setRotateZ(roll);
        camera->setOrientationMatrix(m);
    }
    // The view widens or narrows so the board's half extent fills it from the current height. For
    // example, 37.108 above the table gives atan2(1, 1), a quarter pi.
    camera->setFOV(std::atan2(kBoardHalfExtent, position.y - kTableHeight));
    // Marked downward so that children pick up the new transform.
    camera->setDirtyFlags(tarnex::TXGraphObject::kDirtyTransform, tarnex::TXGraphObject::kDownward);
}
