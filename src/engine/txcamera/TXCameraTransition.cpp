// Transition functions: the embedded camera moved from the old pose to the
// target camera's, in a straight line or orbiting the moving target.
#include "engine/txcamera/TXCameraController.h"

#include "engine/txmath/TXSpline.h"
#include "engine/txutility/TXUtil.h"

#include <cmath>
#include <numbers>

namespace tarnex {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

// Interpolates linearly at elapsed out of duration.
float lerp(float from, float to, float elapsed, float duration)
{
    return TXUtil::interpolateF(from, to, elapsed, duration, kInterpolationLinear);
}

// Takes t as a fraction; under a fixed orientation the orientation matrix is rebuilt from the
// roll, since storing the roll alone does not turn the view.
void applyFovAndRoll(TXCamera* camera, const CamTransParams* p, float t)
{
    const TXCamera* target = p->targetCamera;
    camera->setFOV(lerp(p->fromFov, target->getHalfFov(), t, 1.0f));
    const float roll = lerp(p->fromRoll, target->getRoll(), t, 1.0f);
    camera->setRoll(roll);
    if (camera->getCameraFlags() & TXCamera::kFixedOrientation) {
        TXMatrix44 m;
        m.setRotateZ(roll);
        camera->setOrientationMatrix(m);
    }
}

struct Orbit {
    float yaw;
    float pitch;
    float distance;
};

// From (0, 0, 10) looking at the origin the difference is (0, 0, -10), giving yaw 0, pitch 0 and
// distance 10.
Orbit orbitOf(const TXVector3& position, const TXVector3& target)
{
    const TXVector3 d = target - position;
    return {TXCameraTransition::yawOf(position, target),
        std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)), d.length()};
}

// The yaw at this moment along the shorter way round, splitting the time
// where the path crosses 0 / 2 pi.
float shorterYaw(float yaw0, float yaw1, float elapsed, float duration)
{
    // Yaws lie in [0, 2 pi); a gap over pi is crossed through 0 instead. E.g. 0.5 to 6.0: split =
    // d * 0.5 / 0.783 ≈ 0.64 d, going 0.5 to 0 and then 2 pi to 6.0.
    if (yaw1 - yaw0 > kPi) {
        // A yaw within 0.001 of 2 pi counts as 0, so no split is needed.
        if (yaw1 + 0.001f > kTwoPi)
            return lerp(yaw0, 0.0f, elapsed, duration);
        const float split = duration * yaw0 / (yaw0 + kTwoPi - yaw1);
        if (elapsed < split)
            return lerp(yaw0, 0.0f, elapsed, split);
        return lerp(kTwoPi, yaw1, elapsed - split, duration - split);
    }
    if (yaw0 - yaw1 > kPi) {
        if (yaw0 + 0.001f > kTwoPi)
            return lerp(0.0f, yaw1, elapsed, duration);
        // The mirror case: the share of time before the split matches the share of angle up to 2
        // pi.
        const float split = duration * (kTwoPi - yaw0) / (kTwoPi - yaw0 + yaw1);
        if (elapsed < split)
            return lerp(yaw0, kTwoPi, elapsed, split);
        return lerp(0.0f, yaw1, elapsed - split, duration - split);
    }
    return lerp(yaw0, yaw1, elapsed, duration);
}

void orbit(TXCamera* camera, const CamTransParams* p, bool shorter)
{
    const TXCamera* target = p->targetCamera;
    // Without a target camera or with no positive duration the camera is left as it is.
    if (target == nullptr || p->duration <= 0.0f)
        return;
    const Orbit from = orbitOf(p->fromPosition, p->fromTarget);
    const Orbit to = orbitOf(target->getWorldPosition(), target->getTarget());
    const float e = p->elapsed, d = p->duration;
    // The unsplit form can sweep the long way, e.g. from 0.5 to 6.0 through pi.
    const float yaw = shorter ? shorterYaw(from.yaw, to.yaw, e, d) : lerp(from.yaw, to.yaw, e, d);
    const float distance = lerp(from.distance, to.distance, e, d);
    const float pitch = lerp(from.pitch, to.pitch, e, d);
    const TXVector3 look {lerp(p->fromTarget.x, target->getTarget().x, e, d),
        lerp(p->fromTarget.y, target->getTarget().y, e, d),
        lerp(p->fromTarget.z, target->getTarget().z, e, d)};
    camera->setTarget(look);
    // Places the camera behind the look point along the interpolated yaw and pitch; yaw 0, pitch
    // 0, distance 10 about the origin gives (0, 0, 10), matching orbitOf.
    camera->setLocalPosition(look
        - TXVector3 {std::cos(pitch) * std::sin(yaw), std::sin(pitch),
              -std::cos(pitch) * std::cos(yaw)}
            * distance);
    // Field of view and roll follow the time fraction, the same fraction used for the orbit.
    applyFovAndRoll(camera, p, e / d);
}

// The record with its elapsed time moved along a progress curve.
CamTransParams withProgress(const CamTransParams* p, float progress)
{
    // Only elapsed is rescaled, so every interpolation downstream follows the progress curve while
    // the duration stays.
    CamTransParams moved = *p;
    moved.elapsed = p->duration * progress;
    return moved;
}

float splineProgress(const CamTransParams* p)
{
    // Without a spline, or if it leaves the point untouched, progress is the plain time fraction;
    // with no positive duration it is 1.
    TXPointF point {0.0f, p->duration > 0.0f ? p->elapsed / p->duration : 1.0f};
    if (auto* spline = static_cast<TXSpline*>(p->userData))
        spline->interpolate(p->duration > 0.0f ? p->elapsed / p->duration : 1.0f, point);
    return point.y;
}

} // namespace

float TXCameraTransition::yawOf(const TXVector3& from, const TXVector3& to)
{
    const TXVector3 d = to - from;
    // atan2 returns (-pi, pi]; adding 2 pi for a negative x maps into [0, 2 pi), e.g. a difference
    // of (-1, 0, -1) gives 7 pi/4.
    float yaw = std::atan2(d.x, -d.z);
    if (d.x < 0.0f)
        yaw += kTwoPi;
    return yaw;
}

void TXCameraTransition::transitionLinear(TXCamera* camera, const CamTransParams* p)
{
    const TXCamera* target = p->targetCamera;
    if (target == nullptr || p->duration <= 0.0f)
        return;
    // Straight lines in position and look target; the target camera's world position is the end
    // point.
    const float t = p->elapsed / p->duration;
    camera->setLocalPosition(p->fromPosition + (target->getWorldPosition() - p->fromPosition) * t);
    camera->setTarget(p->fromTarget + (target->getTarget() - p->fromTarget) * t);
    applyFovAndRoll(camera, p, t);
}

void TXCameraTransition::transitionAngle(TXCamera* camera, const CamTransParams* p)
{
    orbit(camera, p, true);
}

void TXCameraTransition::transitionAngleNoSplit(TXCamera* camera, const CamTransParams* p)
{
    orbit(camera, p, false);
}

void TXCameraTransition::transitionDecelerateAngle(TXCamera* camera, const CamTransParams* p)
{
    if (p->duration <= 0.0f)
        return;
    // Ease-out remaps the time fraction, so the orbit covers most of its path early and slows near
    // the end.
    const CamTransParams moved = withProgress(
        p, TXUtil::interpolateF(0.0f, 1.0f, p->elapsed / p->duration, 1.0f, kInterpolationEaseOut));
    transitionAngle(camera, &moved);
}

void TXCameraTransition::transitionSplineAngle(TXCamera* camera, const CamTransParams* p)
{
    // No duration check here; orbit returns when the duration is not positive.
    const CamTransParams moved = withProgress(p, splineProgress(p));
    transitionAngle(camera, &moved);
}

void TXCameraTransition::transitionSplineAngleNoSplit(TXCamera* camera, const CamTransParams* p)
{
    const CamTransParams moved = withProgress(p, splineProgress(p));
    transitionAngleNoSplit(camera, &moved);
}

} // namespace tarnex
