#pragma once
// 4x4 float matrix in column-major order (element = column * 4 + row), the
// layout handed to GL unchanged. Points are column vectors transformed as
// M·p; the translation lies in elements 12 to 14. Right-handed space, Y up,
// cameras looking down -Z. Angles are radians.

#include "engine/txmath/TXVector3.h"

namespace tarnex {

struct TXVector4;

struct TXMatrix44 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr TXMatrix44 identity() { return TXMatrix44 {}; }
    void setIdentity() { *this = TXMatrix44 {}; }
    bool operator==(const TXMatrix44& o) const;
    // True when no element differs from o's by more than `epsilon`.
    bool nearlyEquals(const TXMatrix44& o, float epsilon) const;
    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }

    // this = a·b; this must be neither a nor b.
    void setMultiply(const TXMatrix44& a, const TXMatrix44& b);
    TXMatrix44 operator*(const TXMatrix44& b) const;

    // Rotation builders; each overwrites all sixteen elements.
    void setRotateX(float angle);
    void setRotateY(float angle);
    void setRotateZ(float angle);
    // `axis` must be of unit length (it is not normalised).
    void setRotate(float angle, const TXVector3& axis);
    // Rotation of a unit quaternion (not normalised first).
    void setRotateQuat(const TXVector4& q);
    void setTranslate(const TXVector3& t);
    // The rotation whose columns are up x forward, up and forward (a node's
    // frame: X to its left, Y up, Z forward); no translation.
    static TXMatrix44 fromFrame(const TXVector3& forward, const TXVector3& up);
    void setScale(const TXVector3& s);

    // Inverse by cofactors; false for a singular m, which leaves this matrix
    // holding the unscaled adjugate. m may be this matrix.
    bool setInverse(const TXMatrix44& m);
    void setTranspose(const TXMatrix44& m);
    // Unit quaternion of the rotation part (largest-pivot method).
    void toQuaternion(TXVector4& q) const;

    // M·(p, 1) without the projective row; M's upper 3x3 times v.
    TXVector3 transformPoint(const TXVector3& p) const;
    TXVector3 transformVector(const TXVector3& v) const;
    TXVector3 getTranslation() const { return {m[12], m[13], m[14]}; }

    static void createPerspectiveProjection(
        TXMatrix44& out, float left, float right, float bottom, float top, float near, float far);
    static void createOrthographicProjection(
        TXMatrix44& out, float left, float right, float bottom, float top, float near, float far);
};

} // namespace tarnex
