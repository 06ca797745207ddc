/*
 * Quaternion arithmetic on TXVector4: the Hamilton product, slerp along the shorter arc, and
 * normalisation. Conversion to a matrix and rotating a vector both go through
 * TXMatrix44::setRotateQuat; rotating applies only the upper 3x3 of the result. multiplyPoint
 * gives the full homogeneous product and keeps w.
 */
#include "engine/txmath/TXVector4.h"

#include "engine/txmath/TXMatrix44.h"

#include <algorithm>
#include <cmath>

namespace tarnex {

void TXVector4::quaternionMultiply(const TXVector4& a, const TXVector4& b)
{
    // Built in a temporary so that this may be a or b. Example: a = (1, 0, 0, 0) and b = (0, 1, 0,
    // 0) give (0, 0, 1, 0), that is, i·j = k.
    const TXVector4 r {a.w * b.x + b.w * a.x + a.y * b.z - a.z * b.y,
        a.w * b.y + b.w * a.y + a.z * b.x - a.x * b.z,
        a.w * b.z + b.w * a.z + a.x * b.y - a.y * b.x,
        a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    *this = r;
}

void TXVector4::quaternionSlerp(const TXVector4& a, const TXVector4& b, float t)
{
    TXVector4 to = b;
    float cosine = a.dot(b);
    // q and -q are the same rotation. Flipping b when the dot product is negative makes the path
    // take the shorter arc.
    if (cosine < 0.0f) {
        to = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    // Rounding can push the dot product of unit quaternions slightly past 1, where acos would
    // return NaN.
    const float theta = std::acos(std::clamp(cosine, -1.0f, 1.0f));
    // Identical orientations would make sin(theta) zero in the divisions below.
    if (theta == 0.0f) {
        *this = a;
        return;
    }
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    *this
        = {a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb, a.w * wa + to.w * wb};
    // Removes the length drift left by the weighted sum.
    quaternionNormalize();
}

void TXVector4::quaternionNormalize()
{
    const float length = std::sqrt(dot(*this));
    if (length > 0.0f) {
        const float inv = 1.0f / length;
        x *= inv;
        y *= inv;
        z *= inv;
        w *= inv;
    }
}

void TXVector4::quaternionToMatrix_44(TXMatrix44& out) const
{
    out.setRotateQuat(*this);
}

void TXVector4::quaternionRotateVector(const TXVector3& v, TXVector3& out) const
{
    TXMatrix44 r;
    r.setRotateQuat(*this);
    out = r.transformVector(v);
}

void TXVector4::multiplyPoint(const TXMatrix44& m, const TXVector3& p)
{
    // Column-major: element 4·column + row. For an affine matrix the fourth row is (0, 0, 0, 1),
    // so w comes out as 1.
    const float* e = m.m;
    *this = {e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12],
        e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13], e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14],
        e[3] * p.x + e[7] * p.y + e[11] * p.z + e[15]};
}

} // namespace tarnex
