#pragma once
// Four-component float vector; also the engine's quaternion, with (x, y, z)
// the vector part and w the scalar part. Identity rotation: (0, 0, 0, 1).

#include "engine/txmath/TXVector3.h"

namespace tarnex {

struct TXMatrix44;

struct TXVector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr TXVector4() = default;
    constexpr TXVector4(float ax, float ay, float az, float aw)
        : x(ax)
        , y(ay)
        , z(az)
        , w(aw)
    {
    }
    constexpr bool operator==(const TXVector4&) const = default;
    constexpr float dot(const TXVector4& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    constexpr TXVector3 xyz() const { return {x, y, z}; }
    float* data() { return &x; }
    const float* data() const { return &x; }

    static constexpr TXVector4 identityQuaternion() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // this = a·b: rotating by the product rotates by b first, then by a.
    void quaternionMultiply(const TXVector4& a, const TXVector4& b);
    // Spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc.
    void quaternionSlerp(const TXVector4& a, const TXVector4& b, float t);
    // Scales to unit length; a zero quaternion stays as it is.
    void quaternionNormalize();
    // The rotation matrix of this quaternion (not normalised first).
    void quaternionToMatrix_44(TXMatrix44& out) const;
    // out = R(q)·v for a unit quaternion; v and out may be the same vector.
    void quaternionRotateVector(const TXVector3& v, TXVector3& out) const;
    // this = m·(p, 1) as a full 4-vector, without division by w.
    void multiplyPoint(const TXMatrix44& m, const TXVector3& p);
};

} // namespace tarnex
