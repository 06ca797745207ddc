/*
 * Drives one camera and runs timed transitions into it from another controller's camera.
 * setTransitionFrom records the old camera's world pose, field of view, distances and roll,
 * setTransitionTo names the camera to reach, and transition seeds the embedded m_transitionCamera
 * at the old pose and starts the clock. Each update then advances elapsed time and lets the
 * transition function move the embedded camera, which getRenderCamera returns while elapsed
 * differs from duration. Reaching the duration fires the end callback, while stop snaps the own
 * camera to the embedded pose without it.
 */
#include "engine/txcamera/TXCameraController.h"

#include "engine/txscreen/TXDeviceInfo.h"

#include <algorithm>
#include <cmath>

namespace tarnex {

TXCameraController::TXCameraController(int type)
    : m_pCamera(new TXCamera)
    , m_bExternalCamera(false)
    , m_iType(type)
{
}

TXCameraController::TXCameraController(TXCamera* camera, int type)
    : m_pCamera(camera)
    , m_bExternalCamera(true)
    , m_iType(type)
{
}

TXCameraController::~TXCameraController()
{
    // A borrowed camera is left to its owner.
    if (!m_bExternalCamera)
        delete m_pCamera;
}

TXCamera* TXCameraController::getRenderCamera()
{
    // Elapsed and duration both start at 0, so a new controller is not animating.
    return isAnimating() ? &m_transitionCamera : m_pCamera;
}

float TXCameraController::getDistance() const
{
    // Measured from the local position, not the world one; no camera gives 0.
    return m_pCamera != nullptr ? (m_pCamera->getTarget() - m_pCamera->getLocalPosition()).length()
                                : 0.0f;
}

void TXCameraController::set(const CamData& d)
{
    if (m_pCamera == nullptr)
        return;
    m_pCamera->setTarget(d.target);
    // Orbits the target: yaw 0, pitch 0, distance 10 puts the camera at target + (0, 0, 10), and a
    // positive pitch lowers it.
    m_pCamera->setLocalPosition(d.target
        + TXVector3 {d.distance * std::sin(d.yaw) * std::cos(d.pitch),
            -d.distance * std::sin(d.pitch), d.distance * std::cos(d.yaw) * std::cos(d.pitch)});
}

void TXCameraController::setTransitionFrom(TXCameraController* from)
{
    if (from == nullptr || from->m_pCamera == nullptr)
        return;
    const TXCamera& c = *from->m_pCamera;
    // The world position is stored, so a parented camera's transition starts from where it is
    // drawn.
    m_params.fromPosition = c.getWorldPosition();
    m_params.fromTarget = c.getTarget();
    m_params.fromFov = c.getHalfFov();
    m_params.fromNear = c.getNear();
    m_params.fromFar = c.getFar();
    m_params.fromUp = c.getUp();
    m_params.fromDirection = c.getDirection();
    m_params.fromRoll = c.getRoll();
    TXVector4 q;
    TXMatrix44::fromFrame(c.getWorldDirection().normalized(), c.getWorldUp().normalized())
        .toQuaternion(q);
    m_params.fromRotation[0] = q.x;
    m_params.fromRotation[1] = q.y;
    m_params.fromRotation[2] = q.z;
    m_params.fromRotation[3] = q.w;
}

void TXCameraController::setTransitionTo(TXCameraController* to)
{
    // A null argument keeps the previous target camera.
    if (to != nullptr)
        m_params.targetCamera = to->m_pCamera;
}

void TXCameraController::setTransitionCallback(EndCallback callback, void* context, unsigned id)
{
    m_pfnEnd = callback;
    m_pEndContext = context;
    m_uEndId = id;
}

void TXCameraController::transition(
    float duration, TransitionFn function, void* userData, bool force)
{
    TXCamera* target = m_params.targetCamera;
    if (m_pCamera == nullptr || target == nullptr)
        return;
    // Unless forced, an unchanged position, target and field of view starts nothing and leaves the
    // timing as it was.
    if (!force && m_params.fromPosition == target->getWorldPosition()
        && m_params.fromTarget == target->getTarget() && m_params.fromFov == target->getHalfFov())
        return;
    // A zero or negative duration snaps the own camera and sets elapsed equal to duration, so no
    // animation runs.
    if (duration <= 0.0f) {
        m_pCamera->setTarget(target->getTarget());
        m_pCamera->setLocalPosition(target->getLocalPosition());
        m_pCamera->setFOV(target->getHalfFov());
        m_pCamera->update(0.0f, TXGraphObject::kAllBits);
        m_params.elapsed = m_params.duration = duration;
        return;
    }
    TXCamera& t = m_transitionCamera;
    // Seeds the embedded camera with the old pose; it is only moved by the transition function
    // from here.
    t.setProjectionParams(m_params.fromFov, m_params.fromNear, m_params.fromFar);
    t.setLocalPosition(m_params.fromPosition);
    t.setTarget(m_params.fromTarget);
    t.setUp({0, 1, 0});
    t.setDirection({1, 0, 0});
    // With a fixed orientation the embedded camera is held landscape with the old roll as its
    // orientation matrix; otherwise it follows the device orientation in its downward pass.
    if (m_pCamera->getCameraFlags() & TXCamera::kFixedOrientation) {
        t.setScreenOrientation(kOrientationLandscape);
        t.setCameraFlags(t.getCameraFlags() | TXCamera::kFixedOrientation);
        t.setRoll(m_params.fromRoll);
        TXMatrix44 roll;
        roll.setRotateZ(m_params.fromRoll);
        t.setOrientationMatrix(roll);
    } else {
        t.setScreenOrientation(0);
        t.setCameraFlags(t.getCameraFlags() & ~TXCamera::kFixedOrientation);
    }
    // A full update gives the embedded camera a world pose and frustum before its first frame.
    t.update(0.0f, TXGraphObject::kAllBits);
    m_params.duration = duration;
    // Elapsed 0 against a positive duration makes isAnimating true.
    m_params.elapsed = 0.0f;
    m_params.userData = userData;
    m_pfnTransition = function;
}

void TXCameraController::update(float dt)
{
    if (isAnimating()) {
        processTransition(dt);
        m_transitionCamera.update(dt, TXGraphObject::kAllBits);
    }
    // When not animating the render camera is the own camera, so the second adjustFOV usually
    // finds the field unchanged and returns.
    if (m_pCamera != nullptr)
        m_pCamera->adjustFOV();
    getRenderCamera()->adjustFOV();
    if (m_pCamera != nullptr)
        m_pCamera->update(dt, TXGraphObject::kAllBits);
}

void TXCameraController::processTransition(float dt)
{
    // With duration 1, elapsed 0.9 and dt 0.2, elapsed clamps to 1 and the transition ends; the
    // function is not called for that last step.
    m_params.elapsed = std::min(m_params.elapsed + dt, m_params.duration);
    if (m_params.elapsed == m_params.duration) {
        endTransition();
        return;
    }
    if (m_pfnTransition != nullptr)
        m_pfnTransition(&m_transitionCamera, &m_params);
}

void TXCameraController::endTransition()
{
    // With no callback set, ending is silent.
    if (m_pfnEnd != nullptr)
        m_pfnEnd(m_pEndContext, m_uEndId);
}

void TXCameraController::stop()
{
    if (!isAnimating() || m_pCamera == nullptr)
        return;
    // Copies the embedded pose to the own camera; setting elapsed to duration then ends the
    // animation without the callback.
    m_pCamera->setLocalPosition(m_transitionCamera.getLocalPosition());
    m_pCamera->setTarget(m_transitionCamera.getTarget());
    m_pCamera->setFOV(m_transitionCamera.getHalfFov());
    m_params.elapsed = m_params.duration;
}

} // namespace tarnex
