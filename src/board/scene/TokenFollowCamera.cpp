/*
 * Two camera controllers follow the current seat's token. TokenFollowCamera has a centre view that
 * looks at the token from a point 10 units above the board's centre and is recomputed each frame.
 * It also has a side view, 15 units off the token at a fixed pitch, whose yaw depends on the side
 * of the board the seat's tile lies on and eases over 0.25 s when that side changes.
 * chooseFollowType picks the token and the mode; update then follows it while no transition runs.
 * TokenFollowCameraTT looks straight down on the token from height 25.
 */
#include "board/scene/TokenFollowCamera.h"

#include "board/BoardManager.h"
#include "board/scene/Token.h"
#include "rules/Game.h"

#include <cmath>
#include <numbers>

using tarnex::TXCameraTransition;
using tarnex::TXGraphObject;
using tarnex::TXVector3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kSidePitch = -0.1308997f; // -7.5 degrees
constexpr float kSideDistance = 15.0f;

} // namespace

TokenFollowCamera::TokenFollowCamera()
    : TXCameraController(-1)
{
    // Set before setInitialView, which hands m_view to set().
    m_view.distance = 10.0f;
    setInitialView();
    m_pCamera->setName("TokenFollowCamera");
}

void TokenFollowCamera::setInitialView()
{
    // Without a board and a game, the camera aims at the origin and keeps its follow type.
    m_view.target = TXVector3 {};
    if (m_pBoard != nullptr && m_pGame != nullptr) {
        // The point getLaneCoords(0, 0) returns, with its height dropped.
        m_view.target = m_pBoard->getLaneCoords(0, 0);
        m_view.target.y = 0.0f;
        m_cFollowType = kSideView;
    }
    set(m_view);
    m_pCamera->setProjectionParams(m_pCamera->getHalfFov(), 3.5f, 25000.0f);
    TXCameraController::update(0.0f);
}

float TokenFollowCamera::sideYaw(bool moving) const
{
    const bool rush = m_pGame != nullptr && m_pGame->getGameType() == 3;
    const short seat = m_pGame != nullptr ? m_pGame->getCurrentPlayerID() : 0;
    const int tile = m_pBoard != nullptr ? m_pBoard->getTileOfPlayer(seat) : -1;
    // A tile of -1 (no board) falls on the first side. Each moving yaw is the resting yaw plus
    // pi/8, e.g. -4.712 + 0.393 = -4.320.
    if (tile < BoardManager::GetCornerTwoSquareIndex(rush))
        return moving ? -4.3196898f : -4.712389f;
    if (tile < (rush ? 16 : 20))
        return moving ? 0.3926991f : 0.0f;
    if (tile < BoardManager::GetCornerFourSquareIndex(rush))
        return moving ? -1.1780972f : -1.5707964f;
    return moving ? -2.7488935f : -kPi;
}

void TokenFollowCamera::aimFromCentre(const TXVector3& p, bool zeroCountsAsFar)
{
    // Worked example: a token at (3,0,4) gives flat 5 and rise 5, distance sqrt(9+16+25) ≈ 7.07,
    // yaw atan(0.75) + pi ≈ 3.785 and pitch -atan(1) ≈ -0.785.
    m_view.target = p + TXVector3 {0, 5, 0};
    const float flat = std::sqrt(p.x * p.x + p.z * p.z);
    const float rise = 10.0f - (p.y + 5.0f);
    m_view.distance = std::sqrt(p.x * p.x + p.z * p.z + rise * rise);
    m_view.yaw = std::atan(p.x / p.z);
    // atan covers only half a turn, so positive z adds pi. The flag decides the case z == 0:
    // chooseFollowType passes false and update passes true.
    if (p.z > 0.0f || (zeroCountsAsFar && p.z == 0.0f))
        m_view.yaw += kPi;
    m_view.pitch = -std::atan(5.0f / flat);
    m_pCamera->setLocalPosition(0, 10, 0);
    set(m_view);
}

void TokenFollowCamera::chooseFollowType()
{
    Token* token = nullptr;
    if (m_pBoard != nullptr && m_pGame != nullptr)
        token = m_pBoard->getToken(m_pGame->getCurrentPlayerID());
    // A new token resets the mode to the centre view; the same token keeps whichever mode it had.
    if (token != m_pFollowed)
        m_cFollowType = kCentreView;
    m_pFollowed = token;
    const TXVector3 p = token != nullptr ? token->getPosition() : TXVector3 {};
    if (m_cFollowType == kCentreView) {
        if (m_pBoard == nullptr || m_pGame == nullptr)
            return;
        aimFromCentre(p, false);
        m_pCamera->update(0.0f, TXGraphObject::kAllBits);
        return;
    }
    m_view.distance = kSideDistance;
    m_view.pitch = kSidePitch;
    // 0.3927 plus the resting yaw equals sideYaw(true), so the side view starts at the moving yaw.
    m_view.yaw = 0.3926991f + sideYaw(false);
    m_view.target = p + TXVector3 {0, 3, 0};
    set(m_view);
    TXCameraController::update(0.0f);
    // Stored so that update starts a transition only when sideYaw(true) differs, that is, once the
    // tile lies on another side.
    m_fSideYaw = m_view.yaw;
}

void TokenFollowCamera::update(float dt)
{
    if (m_pBoard == nullptr || m_pGame == nullptr)
        return;
    // While a transition runs the controller only plays it; following resumes once elapsed equals
    // duration.
    if (m_params.elapsed != m_params.duration) {
        TXCameraController::update(dt);
        return;
    }
    // Following stops for a token the board no longer maps to a player.
    if (m_pFollowed == nullptr || m_pBoard->getPlayerFromToken(m_pFollowed) < 0)
        return;
    const TXVector3 p = m_pFollowed->getPosition();
    if (m_cFollowType == kCentreView) {
        aimFromCentre(p, true);
        m_pCamera->update(dt, TXGraphObject::kAllBits);
        return;
    }
    m_view.target = p + TXVector3 {0, 3, 0};
    const float yaw = sideYaw(true);
    if (yaw != m_fSideYaw) {
        set({kSideDistance, kSidePitch, m_fSideYaw, m_view.target});
        // The old yaw becomes the transition's start and the new yaw its end, and the angle eases
        // between them over 0.25 s.
        setTransitionFrom(this);
        set({kSideDistance, kSidePitch, yaw, m_view.target});
        setTransitionTo(this);
        transition(0.25f, TXCameraTransition::transitionAngle, nullptr, false);
        m_fSideYaw = yaw;
    }
    TXCameraController::update(dt);
}

void TokenFollowCamera::stop()
{
    TXCameraController::stop();
    // m_fSideYaw already holds the new side's yaw, so stopping mid-turn snaps the view to where
    // the turn was heading.
    m_view.yaw = m_fSideYaw;
    set(m_view);
    TXCameraController::update(0.0f);
}

TokenFollowCameraTT::TokenFollowCameraTT()
    : TXCameraController(-1)
{
    m_pCamera->setName("TokenFollowCameraTT");
}

void TokenFollowCameraTT::update(float dt)
{
    if (m_pBoard == nullptr || m_pGame == nullptr)
        return;
    Token* token = m_pBoard->getToken(m_pGame->getCurrentPlayerID());
    if (token == nullptr)
        return;
    const TXVector3 p = token->getPosition();
    m_pCamera->setTarget(p);
    m_pCamera->setCameraFlags(m_pCamera->getCameraFlags() | tarnex::TXCamera::kLookAt);
    m_pCamera->setDirtyFlags(TXGraphObject::kDirtyTransform, TXGraphObject::kDownward);
    // The tiny z offset keeps the eye off the vertical through the target, where looking straight
    // down would leave the heading undefined.
    m_pCamera->setLocalPosition(p.x, 25.0f, p.z + 0.0001f);
    TXCameraController::update(dt);
}
