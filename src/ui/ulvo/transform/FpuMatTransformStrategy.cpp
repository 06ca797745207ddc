/*
 * Builds a control's local affine matrix in row-vector form (a point times the matrix) from its
 * rotation, scale, anchor point and position. It keeps the inverse of that matrix for mapping
 * points into the control. UpdateTransform must run before ToLocalCoords reflects new fields.
 */
#include "ui/ulvo/transform/FpuMatTransformStrategy.h"

#include "ui/ulvo/UlvoControl.h"

#include <cmath>
#include <limits>

namespace Ulvo {

namespace {

constexpr float kNeutral = 1e-9f;

} // namespace

void FpuMatTransformStrategy::UpdateTransform()
{
    const float angle = m_owner->GetRotation();
    const UlvoPoint scale = m_owner->GetScale();
    const UlvoPoint anchor = m_owner->GetAnchorPoint();
    const UlvoPoint position = m_owner->GetPosition();
    float c = 1.0f, s = 0.0f;
    // Angles smaller than 1e-9 in magnitude skip cos and sin and keep an exact identity rotation.
    if (std::fabs(angle) >= kNeutral) {
        c = std::cos(angle);
        s = std::sin(angle);
    }
    float(&m)[3][3] = m_local.m;
    m[0][0] = c * scale.x;
    m[0][1] = s * scale.x;
    m[0][2] = 0.0f;
    m[1][0] = -s * scale.y;
    m[1][1] = c * scale.y;
    m[1][2] = 0.0f;
    m[2][0] = position.x;
    m[2][1] = position.y;
    m[2][2] = 1.0f;
    // Shifts the translation so that the anchor point, after scale and rotation, lands on the
    // position. For example, anchor (10, 0), scale 2, no rotation and position (100, 0) give a
    // translation x of 80.
    if (std::fabs(anchor.x) >= kNeutral || std::fabs(anchor.y) >= kNeutral) {
        m[2][0] -= m[0][0] * anchor.x + m[1][0] * anchor.y;
        m[2][1] -= m[0][1] * anchor.x + m[1][1] * anchor.y;
    }
    // The inverse fails for a zero scale; ToLocalCoords checks this flag.
    m_invertible = m_local.Inverse(m_inverseLocal);
}

bool FpuMatTransformStrategy::ToLocalCoords(float& x, float& y) const
{
    if (!m_invertible) {
        x = y = std::numeric_limits<float>::quiet_NaN();
        return false;
    }
    m_inverseLocal.TransformPoint(x, y);
    return true;
}

} // namespace Ulvo
