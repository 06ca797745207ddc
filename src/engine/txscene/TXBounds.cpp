/*
 * Implements the sphere and axis-aligned box volumes, plus the weighted accumulators used when
 * blending animation samples. Each volume's copy and operator== check the runtime kind with
 * getType before the static_cast, so a volume of another kind is ignored or compares unequal. The
 * box treats minimum and maximum as its real data and recomputes center and halfExtents through
 * derive after every change. The sphere stores only a center and a radius. The blend types carry a
 * running weight beside their value so that later samples mix in proportion.
 */
#include "engine/txscene/TXBounds.h"

#include <algorithm>
#include <cmath>

namespace tarnex {

void TXBoundingSphere::copy(const TXBounds* other)
{
    if (other == nullptr || other->getType() != kSphere)
        return;
    const auto* s = static_cast<const TXBoundingSphere*>(other);
    center = s->center;
    radius = s->radius;
}

void TXBoundingSphere::transform(const TXMatrix44& m)
{
    const TXVector3 c = m.transformPoint(center);
    // A point one radius along X is mapped and its distance from the new center becomes the
    // radius. For example, a scale of 2 on X with center (1,0,0) and radius 3 gives an edge of
    // (8,0,0), a center of (2,0,0) and a radius of 6.
    const TXVector3 edge = m.transformPoint(center + TXVector3 {radius, 0.0f, 0.0f});
    center = c;
    radius = (edge - c).length();
}

bool TXBoundingSphere::operator==(const TXBounds& other) const
{
    if (other.getType() != kSphere)
        return false;
    const auto& s = static_cast<const TXBoundingSphere&>(other);
    return center == s.center && radius == s.radius;
}

void TXBoundingSphere::computeBoundingVolume(
    const TXBoundingSphere& a, const TXBoundingSphere& b, TXBoundingSphere& out)
{
    const TXVector3 d = b.center - a.center;
    const float d2 = d.lengthSquared();
    const float dr = b.radius - a.radius;
    // The test is distance ≤ |dr| without a square root, which means one sphere contains the
    // other. For example, a has radius 5 at the origin and b has radius 1 at (2,0,0): d2=4 and
    // dr²=16, so the result is a.
    if (d2 <= dr * dr) {
        out = a.radius > b.radius ? a : b;
        return;
    }
    const float distance = std::sqrt(d2);
    // For example, a has radius 1 at the origin and b has radius 3 at (10,0,0). Then t=0.6, the
    // center is (6,0,0) and the radius is 7, which touches a's far side at -1 and b's far side at
    // 13.
    const float t = 0.5f + dr / (2.0f * distance);
    const TXVector3 c = a.center + d * t;
    const float r = (distance + a.radius + b.radius) * 0.5f;
    // Every input has been read into locals by this point, so out may be the same object as a or
    // b.
    out.center = c;
    out.radius = r;
}

void TXAABB::derive()
{
    center = (minimum + maximum) * 0.5f;
    halfExtents = (maximum - minimum) * 0.5f;
}

void TXAABB::copy(const TXBounds* other)
{
    if (other == nullptr || other->getType() != kBox)
        return;
    const auto* b = static_cast<const TXAABB*>(other);
    minimum = b->minimum;
    maximum = b->maximum;
    center = b->center;
    halfExtents = b->halfExtents;
}

void TXAABB::transform(const TXMatrix44& m)
{
    // The bounds start at ±infinity so that the first corner sets both of them.
    TXVector3 lo {INFINITY, INFINITY, INFINITY};
    TXVector3 hi {-INFINITY, -INFINITY, -INFINITY};
    // Bits 0, 1 and 2 of corner choose max or min on x, y and z, so the eight values cover every
    // corner.
    for (int corner = 0; corner < 8; ++corner) {
        const TXVector3 p {(corner & 1) ? maximum.x : minimum.x,
            (corner & 2) ? maximum.y : minimum.y, (corner & 4) ? maximum.z : minimum.z};
        const TXVector3 q = m.transformPoint(p);
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], q[i]);
            hi[i] = std::max(hi[i], q[i]);
        }
    }
    minimum = lo;
    maximum = hi;
    derive();
}

void TXAABB::translate(const TXVector3& v)
{
    minimum += v;
    maximum += v;
    derive();
}

void TXAABB::merge(const TXAABB& other)
{
    for (int i = 0; i < 3; ++i) {
        minimum[i] = std::min(minimum[i], other.minimum[i]);
        maximum[i] = std::max(maximum[i], other.maximum[i]);
    }
    derive();
}

bool TXAABB::operator==(const TXBounds& other) const
{
    if (other.getType() != kBox)
        return false;
    const auto& b = static_cast<const TXAABB&>(other);
    // Center and halfExtents are left out because derive computes them from these two.
    return minimum == b.minimum && maximum == b.maximum;
}

bool TXBlendedVector3::normalize()
{
    // The negated form also rejects a NaN weight.
    if (!(weight > 0.0f))
        return false;
    if (weight != 1.0f) {
        x /= weight;
        y /= weight;
        z /= weight;
        weight = 1.0f;
    }
    return true;
}

void TXBlendedQuaternion::blend(const TXVector4& q, float w)
{
    if (weight > 0.0f) {
        TXVector4 r;
        // This keeps a running weighted average. For example, with an existing weight of 3 and a
        // new w of 1, the quaternion slerps a quarter of the way toward q.
        r.quaternionSlerp(quaternion, q, w / (w + weight));
        quaternion = r;
    } else {
        quaternion = q;
    }
    weight += w;
}

} // namespace tarnex
