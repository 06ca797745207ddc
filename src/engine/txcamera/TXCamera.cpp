/*
 * Builds a camera's perspective projection and view frustum from its half field of view, near and
 * far distances and aspect, and tracks the rotations for screen orientation and for a device held
 * in portrait. Every change to field of view, distances or aspect ends in recalculateFrustrum.
 * That derives the near and far half extents, then calls resetFrustrumPoints for the eight local
 * corners and the projection, then buildPlanes, then marks transform and projection dirty so the
 * downward pass moves the frustum into world space. While m_fAutoFovScale is nonzero, requested
 * fields of view are ignored in favour of one computed from aspect and orientation. Aspect comes
 * from the TXDeviceInfo globals, falling back to 1.
 */
#include "engine/txcamera/TXCamera.h"

#include "engine/txmodel/TXCameraSource.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txscreen/TXDeviceInfo.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace tarnex {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

TXMatrix44 rotationZ(float angle)
{
    TXMatrix44 m;
    m.setRotateZ(angle);
    return m;
}

bool portraitOrientation(int o)
{
    return o == kOrientationPortrait || o == kOrientationPortraitUpsideDown;
}

float landscapeAspect()
{
    // Height over width of the landscape screen, e.g. 768 / 1024 = 0.75; a zero width falls back
    // to the global screen ratio.
    return TXDeviceInfo::s_screenWidthL != 0 ? static_cast<float>(TXDeviceInfo::s_screenHeightL)
            / static_cast<float>(TXDeviceInfo::s_screenWidthL)
                                             : TXDeviceInfo::s_screenRatio;
}
} // namespace

TXCamera::TXCamera()
    : TXGraphObject(nullptr, 0)
{
    setNodeType(kCamera);
    // A ratio that is zero, negative or NaN fails the test and gives an aspect of 1.
    m_fAspect = TXDeviceInfo::s_screenRatio > 0.0f ? TXDeviceInfo::s_screenRatio : 1.0f;
    m_iScreenOrientation = TXDeviceInfo::s_orient;
    m_orientation = orientationFor(m_iScreenOrientation, TXMatrix44::identity());
    // Runs here so the projection and planes are valid before any setter is called.
    recalculateFrustrum();
}

TXCamera::TXCamera(TXBaseObject* record, unsigned sceneId)
    : TXGraphObject(record, sceneId)
{
    setNodeType(kCamera);
    const char* name = getName();
    // Only these two names get an automatic scale; any other name keeps 0, so the record's own
    // field of view is used.
    if (name != nullptr && std::strcmp(name, "CameraOverhead") == 0)
        m_fAutoFovScale = 1.0f;
    else if (name != nullptr && std::strcmp(name, "CameraTabletop") == 0)
        m_fAutoFovScale = 0.6f;
    m_fAspect = TXDeviceInfo::s_screenRatio > 0.0f ? TXDeviceInfo::s_screenRatio : 1.0f;
    if (record != nullptr && record->WhichObject() == TXRecord::kCamera) {
        const auto* source = static_cast<const TXCameraSource*>(record);
        // A record whose three values are all zero keeps the member defaults (pi / 8, 2, 2000).
        if (source->nearDistance != 0.0f || source->farDistance != 0.0f
            || source->halfFovDegrees != 0.0f) {
            // With an automatic scale this stores the unscaled automatic value; adjustFOV applies
            // the scale when it runs.
            m_fHalfFov = m_fAutoFovScale == 0.0f
                ? source->halfFovDegrees * kPi / 180.0f
                : automaticFov(portraitOrientation(TXDeviceInfo::s_orient));
            m_fNear = source->nearDistance;
            m_fFar = source->farDistance;
        }
    }
    recalculateFrustrum();
}

float TXCamera::automaticFov(bool portrait) const
{
    // A wider aspect gives a narrower field: portrait aspect 0.75 gives pi/4 - pi/8 = pi/8, and
    // landscape aspect 1.33 gives pi/3 - pi/6 = pi/6.
    if (portrait)
        return static_cast<float>(std::numbers::pi / 4 - (m_fAspect / 0.75) * std::numbers::pi / 8);
    return static_cast<float>(std::numbers::pi / 3 - (m_fAspect / 1.33) * std::numbers::pi / 6);
}

TXMatrix44 TXCamera::orientationFor(int orientation, const TXMatrix44& current)
{
    // Any other orientation value returns `current` unchanged, so the last known rotation is kept.
    switch (orientation) {
    case kOrientationLandscape:
        return TXMatrix44::identity();
    case kOrientationPortrait:
        return rotationZ(-kPi / 2);
    case kOrientationLandscapeFlipped:
        return rotationZ(kPi);
    case kOrientationPortraitUpsideDown:
        return rotationZ(kPi / 2);
    default:
        return current;
    }
}

void TXCamera::setProjectionParams(float halfFov, float nearDistance, float farDistance)
{
    // The check is against the stored value, which under an automatic scale is the automatic one,
    // so such a request usually still recomputes.
    if (halfFov == m_fHalfFov && nearDistance == m_fNear && farDistance == m_fFar)
        return;
    // The view counts as portrait if the screen is portrait or the device is held in portrait.
    m_fHalfFov = m_fAutoFovScale != 0.0f
        ? automaticFov(portraitOrientation(m_iScreenOrientation) || m_bPortraitDevice)
        : halfFov;
    m_fNear = nearDistance;
    m_fFar = farDistance;
    recalculateFrustrum();
}

void TXCamera::setFOV(float halfFov)
{
    if (halfFov == m_fHalfFov)
        return;
    m_fHalfFov = m_fAutoFovScale != 0.0f
        ? automaticFov(portraitOrientation(m_iScreenOrientation) || m_bPortraitDevice)
        : halfFov;
    // tan(0) would collapse every half extent to zero, so a zero angle is raised to 0.01.
    if (m_fHalfFov == 0.0f)
        m_fHalfFov = 0.01f;
    recalculateFrustrum();
}

void TXCamera::adjustFOV()
{
    if (m_fAutoFovScale == 0.0f)
        return;
    const bool portrait = portraitOrientation(m_iScreenOrientation) || m_bPortraitDevice;
    // Portrait uses the automatic angle and landscape a fixed one, both times the scale; with
    // scale 0.6 in landscape the result is 0.6 * 0.2617994 ≈ 0.157.
    const float fov = m_fAutoFovScale * (portrait ? automaticFov(true) : 0.2617994f);
    if (fov == m_fHalfFov)
        return;
    m_fHalfFov = fov;
    recalculateFrustrum();
}

void TXCamera::setScreenOrientation(int orientation)
{
    // A device held in portrait uses the landscape height-over-width ratio; a non-positive or NaN
    // result becomes 1.
    m_fAspect = m_bPortraitDevice ? landscapeAspect() : TXDeviceInfo::s_screenRatio;
    if (!(m_fAspect > 0.0f))
        m_fAspect = 1.0f;
    m_iScreenOrientation = orientation;
    m_orientation = orientationFor(orientation, m_orientation);
    recalculateFrustrum();
    // Marks the transform dirty so the downward pass rebuilds the view and world frustum.
    setDirtyFlags(kDirtyTransform, kDownward);
}

void TXCamera::setParamsForOrientation()
{
    // Reapplies only the rotation; aspect and frustum are left as they are.
    m_orientation = orientationFor(m_iScreenOrientation, m_orientation);
}

void TXCamera::setPortraitDevice(bool portrait)
{
    float aspect = portrait ? landscapeAspect() : TXDeviceInfo::s_screenRatio;
    if (!(aspect > 0.0f))
        aspect = 1.0f;
    // Returns early only when both the flag and the derived aspect are unchanged.
    if (portrait == m_bPortraitDevice && aspect == m_fAspect)
        return;
    m_bPortraitDevice = portrait;
    m_fAspect = aspect;
    // This -pi/2 turn about Z is multiplied into the view in makeActive and applied to the frustum
    // corners in the downward pass.
    m_portraitDevice = portrait ? rotationZ(-kPi / 2) : TXMatrix44::identity();
    if (m_fAutoFovScale != 0.0f) {
        const bool portraitView = portraitOrientation(m_iScreenOrientation) || m_bPortraitDevice;
        m_fHalfFov = m_fAutoFovScale * (portraitView ? automaticFov(true) : 0.2617994f);
    }
    recalculateFrustrum();
    setDirtyFlags(kDirtyTransform, kDownward);
}

void TXCamera::setTarget(const TXVector3& target)
{
    m_target = target;
    // The look-at flag stays set, so every later downward pass with a dirty transform re-aims at
    // the target.
    m_uCameraFlags |= kLookAt;
    setDirtyFlags(kDirtyTransform, kDownward);
}

void TXCamera::makeActive()
{
    TXRenderer* r = TXRenderer::s_pInstance;
    // Without a renderer nothing is loaded.
    if (r == nullptr)
        return;
    r->setMatrixMode(TXRendererDefs::kProjection);
    r->loadMatrix(m_projection);
    r->setMatrixMode(TXRendererDefs::kView);
    // Composes the view from orientation, then portrait rotation, then the camera's view, in this
    // order.
    if (m_bApplyOrientation) {
        r->loadMatrix(m_orientation);
        r->multMatrix(m_portraitDevice);
        r->multMatrix(m_view);
    } else {
        r->loadMatrix(m_view);
    }
}

void TXCamera::getBillboardMatrix(TXMatrix44& out) const
{
    // Copies the transpose of the view's 3x3 rotation with no translation, which undoes the view
    // rotation when its axes are orthonormal.
    out.setIdentity();
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row)
            out.m[column * 4 + row] = m_view.m[row * 4 + column];
    }
}

void TXCamera::resetFrustrumPoints()
{
    float a = m_fNearHalfWidth, b = m_fNearHalfHeight;
    float c = m_fFarHalfWidth, d = m_fFarHalfHeight;
    // Only the corners swap width and height; the projection below keeps the unswapped extents.
    if (TXDeviceInfo::shouldUseLandscapeFrustum()) {
        std::swap(a, b);
        std::swap(c, d);
    }
    const float n = m_fNear, f = m_fFar;
    // Corners 0 to 3 lie on the near plane and 4 to 7 on the far one, each going (+,+), (+,-),
    // (-,-), (-,+).
    const TXVector3 corners[8] = {{a, b, n}, {a, -b, n}, {-a, -b, n}, {-a, b, n}, {c, d, f},
        {c, -d, f}, {-c, -d, f}, {-c, d, f}};
    for (int i = 0; i < 8; ++i)
        m_points[i] = corners[i];
    TXMatrix44::createPerspectiveProjection(m_projection, -m_fNearHalfWidth, m_fNearHalfWidth,
        -m_fNearHalfHeight, m_fNearHalfHeight, m_fNear, m_fFar);
}

void TXCamera::buildPlanes()
{
    const TXVector3* p = m_points;
    // The order of the three points decides which way each plane faces, so it must match the
    // corner layout above.
    TXPlane::planeFromPoints(m_planes[kNear], p[0], p[1], p[2]);
    TXPlane::planeFromPoints(m_planes[kFar], p[7], p[6], p[5]);
    TXPlane::planeFromPoints(m_planes[kNegativeX], p[3], p[2], p[6]);
    TXPlane::planeFromPoints(m_planes[kPositiveX], p[4], p[1], p[0]);
    TXPlane::planeFromPoints(m_planes[kPositiveY], p[0], p[3], p[4]);
    TXPlane::planeFromPoints(m_planes[kNegativeY], p[5], p[6], p[1]);
}

void TXCamera::recalculateFrustrum()
{
    // Half height is distance times tan(half fov) and half width is that times aspect, e.g. near
    // 2, pi/8 (tan ≈ 0.414), aspect 1.5 give 0.828 by 1.243.
    const float t = std::tan(m_fHalfFov);
    m_fNearHalfHeight = m_fNear * t;
    m_fNearHalfWidth = m_fNearHalfHeight * m_fAspect;
    m_fFarHalfHeight = m_fFar * t;
    m_fFarHalfWidth = m_fFarHalfHeight * m_fAspect;
    resetFrustrumPoints();
    buildPlanes();
    setDirtyFlags(kDirtyTransform | kDirtyProjection, kDownward);
}

} // namespace tarnex
