/*
 * Two camera controllers for the board. CinematicCamera plays a list of way points: setPath fills
 * it for the game-over orbit or the look at a seat that drops out, start arms it, and each update
 * with no transition under way shows the next point through a timed transition. The first point is
 * snapped. After the last point, the camera stops, and the orbit then posts kOrbitEndedEvent. Win
 * and lose animations start at fixed way points. LookAtCamera is placed by position and target.
 */
#include "board/scene/CinematicCamera.h"

#include "board/BoardManager.h"
#include "flow/events/EventHandler.h"
#include "rules/Game.h"
#include "rules/Player.h"

#include <numbers>

using tarnex::TXCameraTransition;
using tarnex::TXGraphObject;
using tarnex::TXVector3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kOrbitPitch = -0.5235988f; // -30 degrees
constexpr float kOrbitDistance = 18.0f;
// A frame this long during a transition is skipped (a stall, not time).
constexpr float kStallFrame = 0.5f;

} // namespace

CinematicCamera::CinematicCamera()
    : TXCameraController(-1)
{
    // The default view has distance 100 and yaw 0 about the origin.
    m_pCamera->setProjectionParams(m_pCamera->getHalfFov(), 3.5f, 25000.0f);
    set({100.0f, -1.0471976f, 0.0f, {}});
    m_pCamera->setName("CinematicCamera");
}

void CinematicCamera::setInitialView()
{
    m_pCamera->setProjectionParams(m_pCamera->getHalfFov(), 3.5f, 25000.0f);
    if (m_sCount > 0)
        apply(m_aWayPoints[0]);
    else
        set({100.0f, -1.0471976f, 0.0f, {}});
}

bool CinematicCamera::AddWayPoint(
    float x, float y, float z, float yaw, float pitch, float distance, float time)
{
    // m_sNext is non-zero only while a path plays, so points can be added only between runs; the
    // first point is shown at once.
    if (m_sCount >= kMaxWayPoints || m_sNext != 0)
        return false;
    m_aWayPoints[m_sCount] = {x, y, z, yaw, pitch, distance, time};
    if (m_sCount == 0)
        apply(m_aWayPoints[0]);
    ++m_sCount;
    return true;
}

void CinematicCamera::setPath(
    signed char type, tarnex::TXCameraController*, TXVector3 a, TXVector3 b, bool)
{
    m_sCount = 0;
    m_sNext = 0;
    m_bRunning = false;
    m_sPathType = type;
    // The orbit turns a full circle about b in quarter turns of 1.5 s. The first point's time is
    // never used, since update snaps to that point.
    if (type == kGameOverOrbit) {
        const float points[5][2]
            = {{-kPi / 2, 0.0f}, {kPi, 1.5f}, {kPi / 2, 1.5f}, {0.0f, 1.5f}, {-kPi / 2, 1.5f}};
        for (const auto& p : points)
            AddWayPoint(b.x, b.y, b.z, p[0], kOrbitPitch, kOrbitDistance, p[1]);
    } else if (type == kSeatOut) {
        const bool rush = m_pGame != nullptr && m_pGame->getGameType() == 3;
        short square = 0;
        if (m_pGame != nullptr && m_pGame->getCurrentPlayer() != nullptr)
            square = m_pGame->getCurrentPlayer()->getSquare();
        float yaw = -0.7853982f;
        // The yaw depends on the side of the board the current player's square is on; the last
        // side keeps the default.
        if (square < BoardManager::GetCornerTwoSquareIndex(rush))
            yaw = -2.3561945f;
        else if (square < (rush ? 16 : 20))
            yaw = 2.3561945f;
        else if (square < BoardManager::GetCornerFourSquareIndex(rush))
            yaw = 0.7853982f;
        // Two equal points: the second is a 1.5 s transition to the same view, a hold after which
        // m_sNext is 2 and the lose animation starts.
        for (int i = 0; i < 2; ++i)
            AddWayPoint(a.x, a.y, a.z, yaw, kOrbitPitch, kOrbitDistance, 1.5f);
    }
}

void CinematicCamera::start()
{
    m_sNext = 0;
    m_bRunning = true;
}

void CinematicCamera::startAnimations()
{
    if (m_pBoard == nullptr || m_pGame == nullptr)
        return;
    if (m_sPathType == kGameOverOrbit) {
        const short winner = m_pGame->getWinnerID();
        // This runs only on frames without a transition, and each such frame moves m_sNext on or
        // ends the path, so each animation starts once: the win at the start, the losses after the
        // move to point 1.
        if (m_sNext == 2) {
            for (short seat = 0; seat < m_pGame->getNumPlayers(); ++seat) {
                if (seat != winner)
                    m_pBoard->startLoseAnimForPlayerID(seat);
            }
        } else if (m_sNext == 0) {
            m_pBoard->startWinAnimForPlayerID(winner);
        }
    } else if (m_sPathType == kSeatOut && m_sNext == 2) {
        m_pBoard->startLoseAnimForPlayerID(m_pGame->getCurrentPlayerID());
    }
}

void CinematicCamera::update(float dt)
{
    const bool transitioning = m_params.elapsed != m_params.duration;
    // The whole frame, base update included, is dropped so that a stall does not jump the
    // transition ahead.
    if (transitioning && dt >= kStallFrame)
        return;
    if (m_bRunning && !transitioning) {
        startAnimations();
        if (m_sNext < m_sCount) {
            // The base update with zero time shows the snapped point without advancing time.
            if (m_sNext == 0) {
                apply(m_aWayPoints[0]);
                m_sNext = 1;
                TXCameraController::update(0.0f);
                return;
            }
            // The current view is taken as the transition's start before apply overwrites it, and
            // the applied point as its end.
            endTransition();
            setTransitionFrom(this);
            const WayPoint& p = m_aWayPoints[m_sNext];
            apply(p);
            setTransitionTo(this);
            transition(p.time, TXCameraTransition::transitionAngle, nullptr, true);
            ++m_sNext;
        } else {
            m_bRunning = false;
            m_sNext = 0;
            if (m_sPathType == kGameOverOrbit && m_pController != nullptr)
                m_pController->enqueueEvent(kOrbitEndedEvent, nullptr);
        }
    }
    TXCameraController::update(dt);
}

void CinematicCamera::stop()
{
    TXCameraController::stop();
}

LookAtCamera::LookAtCamera()
    : TXCameraController(-1)
{
    m_pCamera->setLocalPosition(0, 0, 0);
    setTarget(TXVector3 {});
    m_pCamera->setProjectionParams(m_pCamera->getHalfFov(), 3.5f, 3000.0f);
    m_pCamera->setName("LookAtCamera");
}

void LookAtCamera::setDistance(float distance)
{
    const TXVector3 target = m_pCamera->getTarget();
    const TXVector3 line = m_pCamera->getLocalPosition() - target;
    // A camera at (0, 6, 8) with its target at the origin has length 10, so a distance of 5 moves
    // it to (0, 3, 4).
    const float length = line.length();
    if (length <= 0.0f)
        return;
    m_pCamera->setLocalPosition(target + line * (distance / length));
}

void LookAtCamera::setTarget(TXVector3 target)
{
    m_pCamera->setTarget(target);
    m_pCamera->setCameraFlags(m_pCamera->getCameraFlags() | tarnex::TXCamera::kLookAt);
    m_pCamera->setDirtyFlags(TXGraphObject::kDirtyTransform, TXGraphObject::kDownward);
}

void LookAtCamera::update(float dt)
{
    TXCameraController::update(dt);
    m_pCamera->update(dt, TXGraphObject::kAllBits);
}
