// The camera's frame, view matrix and world-space frustum, and its
// picking rays.
#include "engine/txcamera/TXCamera.h"

#include "engine/txscreen/TXDeviceInfo.h"

namespace tarnex {

void TXCamera::updateDownwardPass(float dt, unsigned mask)
{
    // Unless the orientation is fixed, the camera follows the device orientation before anything
    // else is rebuilt.
    if (!(m_uCameraFlags & kFixedOrientation) && m_iScreenOrientation != TXDeviceInfo::s_orient)
        setScreenOrientation(TXDeviceInfo::s_orient);
    // Counts as moved only when both the pass mask and the camera's own dirty bits carry the
    // transform bit.
    const bool moved = (mask & m_uDirty & kDirtyTransform) != 0;
    if ((m_uCameraFlags & kLookAt) && moved) {
        // The world position is derived from the parent here because the base pass below has not
        // yet updated it.
        const TXVector3 position = m_pParent != nullptr
            ? m_pParent->getWorldMatrix().transformPoint(m_localPosition)
            : m_localPosition;
        // A target equal to the position is nudged one unit along x so the direction has a length
        // to normalise.
        if (m_target == position)
            m_target.x += 1.0f;
        const TXVector3 direction = (m_target - position).normalized();
        setLocalDirection(direction, m_up);
    }
    TXGraphObject::updateDownwardPass(dt, mask);
    if (moved) {
        const TXVector3& p = m_worldPosition;
        const TXVector3& f = m_worldDirection;
        const TXVector3& u = m_worldUp;
        const TXVector3 side = u.cross(f);
        // The frame holds the world axes with the world position in its translation, and moves
        // frustum corners to world space.
        m_frame = TXMatrix44::fromFrame(f, u);
        m_frame.m[12] = p.x;
        m_frame.m[13] = p.y;
        m_frame.m[14] = p.z;
        const TXVector3 right = -side;
        // Rows are right, up and backward, each with translation -row·p, so the camera's position
        // maps to the origin; right is the negated side because local X points left.
        const TXVector3 rows[3] = {right, u, -f};
        m_view.setIdentity();
        for (int r = 0; r < 3; ++r) {
            m_view.m[0 + r] = rows[r].x;
            m_view.m[4 + r] = rows[r].y;
            m_view.m[8 + r] = rows[r].z;
            m_view.m[12 + r] = -rows[r].dot(p);
        }
    }
    // Corners are rebuilt in local space, turned by the portrait rotation, moved by the frame, and
    // then the planes are rebuilt in world space.
    if (mask & m_uDirty & (kDirtyTransform | kDirtyProjection)) {
        resetFrustrumPoints();
        for (TXVector3& corner : m_points)
            corner = m_frame.transformPoint(m_portraitDevice.transformPoint(corner));
        buildPlanes();
    }
    // A one-shot request: direction and up come from the world pose, the target is set 50 units
    // ahead, and the flag is cleared.
    if (m_uCameraFlags & kTargetFromOrientation) {
        m_direction = m_worldDirection.normalized();
        m_up = m_worldUp.normalized();
        const TXVector3 position = m_pParent != nullptr
            ? m_pParent->getWorldMatrix().transformPoint(m_localPosition)
            : m_localPosition;
        m_target = position + m_direction * 50.0f;
        m_uCameraFlags &= ~kTargetFromOrientation;
    }
}

bool TXCamera::getRayFromScreenPoint(
    float x, float y, TXVector3& start, TXVector3& direction, int bottomInset)
{
    int w = TXDeviceInfo::s_screenWidthL;
    int h = TXDeviceInfo::s_screenHeightL;
    // The portrait screen size is used when the orientation is not fixed and either the screen or
    // the device is portrait.
    if (!(m_uCameraFlags & kFixedOrientation)
        && (TXDeviceInfo::s_orient == kOrientationPortrait
            || TXDeviceInfo::s_orient == kOrientationPortraitUpsideDown || m_bPortraitDevice)) {
        w = TXDeviceInfo::s_screenWidthP;
        h = TXDeviceInfo::s_screenHeightP;
    }
    // Pixel 0 maps to -1 and w-1 to +1, e.g. x = 511.5 on a 1024 wide screen gives 0; the inset
    // shortens the vertical span, and a span of zero or less gives the centre.
    const float spanX = static_cast<float>(w - 1);
    const float spanY = static_cast<float>(h - bottomInset - 1);
    const float nx = spanX > 0.0f ? 2.0f * x / spanX - 1.0f : 0.0f;
    const float ny = spanY > 0.0f ? 2.0f * y / spanY - 1.0f : 0.0f;
    // Both axes are negated because local X points left and pixel y grows downward; z is on the
    // near plane.
    TXVector3 q {-m_fNearHalfWidth * nx, -m_fNearHalfHeight * ny, m_fNear};
    if (m_uCameraFlags & kFixedOrientation)
        q = m_orientation.transformPoint(q);
    if (m_bPortraitDevice)
        q = m_portraitDevice.transformPoint(q);
    // The ray starts at the camera's world translation and passes through the near-plane point in
    // world space.
    const TXVector3 world = m_worldMatrix.transformPoint(q);
    start = m_worldMatrix.getTranslation();
    direction = (world - m_worldPosition).normalized();
    return true;
}

} // namespace tarnex
