/*
 * A 4x4 float matrix stored column-major: element (row, column) sits at m[column * 4 + row], with
 * translation in m[12] to m[14]. The rotate, scale and translate setters start from identity and
 * fill in their entries. The projection builders start from a default-constructed matrix and write
 * their nonzero terms into it.
 */
#include "engine/txmath/TXMatrix44.h"

#include "engine/txmath/TXVector4.h"

#include <cmath>

namespace tarnex {

// An exact element-wise comparison; use nearlyEquals when values come from arithmetic.
bool TXMatrix44::operator==(const TXMatrix44& o) const
{
    for (int i = 0; i < 16; ++i) {
        if (m[i] != o.m[i])
            return false;
    }
    return true;
}

bool TXMatrix44::nearlyEquals(const TXMatrix44& o, float epsilon) const
{
    for (int i = 0; i < 16; ++i) {
        // Each element may differ by at most epsilon, with no relative scaling.
        if (std::fabs(m[i] - o.m[i]) > epsilon)
            return false;
    }
    return true;
}

// Computes a times b, so applied to a vector, b acts first. m is written while a and b are still
// being read, so this matrix must be distinct from both; operator* uses a fresh matrix for this
// reason.
void TXMatrix44::setMultiply(const TXMatrix44& a, const TXMatrix44& b)
{
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            m[column * 4 + row] = sum;
        }
    }
}

TXMatrix44 TXMatrix44::operator*(const TXMatrix44& b) const
{
    TXMatrix44 r;
    r.setMultiply(*this, b);
    return r;
}

void TXMatrix44::setRotateX(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    setIdentity();
    // For angle pi/2 the second column becomes (0, 0, 1), so the Y axis turns onto Z.
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
}

void TXMatrix44::setRotateY(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    setIdentity();
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
}

void TXMatrix44::setRotateZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    setIdentity();
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
}

void TXMatrix44::setRotate(float angle, const TXVector3& axis)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The axis must be unit length for a pure rotation; other lengths also scale and skew.
    const float k = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    setIdentity();
    m[0] = c + x * x * k;
    m[1] = x * y * k + z * s;
    m[2] = x * z * k - y * s;
    m[4] = x * y * k - z * s;
    m[5] = c + y * y * k;
    m[6] = y * z * k + x * s;
    m[8] = x * z * k + y * s;
    m[9] = y * z * k - x * s;
    m[10] = c + z * z * k;
}

void TXMatrix44::setRotateQuat(const TXVector4& q)
{
    // x, y, z form the vector part and w the scalar part. A non-unit quaternion produces a scaled
    // result rather than a rotation.
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    setIdentity();
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y + z * w);
    m[2] = 2.0f * (x * z - y * w);
    m[4] = 2.0f * (x * y - z * w);
    m[5] = 1.0f - 2.0f * (x * x + z * z);
    m[6] = 2.0f * (y * z + x * w);
    m[8] = 2.0f * (x * z + y * w);
    m[9] = 2.0f * (y * z - x * w);
    m[10] = 1.0f - 2.0f * (x * x + y * y);
}

TXMatrix44 TXMatrix44::fromFrame(const TXVector3& forward, const TXVector3& up)
{
    TXMatrix44 r;
    // The columns are side (up cross forward), up and forward, placing forward on the local Z
    // axis. Only the upper 3x3 block is written.
    const TXVector3 columns[3] = {up.cross(forward), up, forward};
    for (int c = 0; c < 3; ++c) {
        r.m[c * 4 + 0] = columns[c].x;
        r.m[c * 4 + 1] = columns[c].y;
        r.m[c * 4 + 2] = columns[c].z;
    }
    return r;
}

void TXMatrix44::setTranslate(const TXVector3& t)
{
    setIdentity();
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
}

void TXMatrix44::setScale(const TXVector3& s)
{
    setIdentity();
    m[0] = s.x;
    m[5] = s.y;
    m[10] = s.z;
}

void TXMatrix44::setTranspose(const TXMatrix44& src)
{
    // Working from a copy lets src be this matrix itself.
    const TXMatrix44 a = src;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row)
            m[column * 4 + row] = a.m[row * 4 + column];
    }
}

TXVector3 TXMatrix44::transformPoint(const TXVector3& p) const
{
    // Treats the point as having w 1, so translation applies and the bottom row is ignored.
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
        m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
        m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

TXVector3 TXMatrix44::transformVector(const TXVector3& v) const
{
    // Treats the input as a direction with w 0, so translation is ignored.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
        m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

void TXMatrix44::createPerspectiveProjection(
    TXMatrix44& out, float l, float r, float b, float t, float n, float f)
{
    // Needs r != l, t != b and f != n. With l=-1, r=1, b=-1, t=1, n=1, f=3, m[10] is -2 and m[14]
    // is -3. A point at z=-1 then gets clip z -1 and w 1 (depth -1), and z=-3 gets 3 over w 3
    // (depth 1).
    out = TXMatrix44 {};
    out.m[0] = 2.0f * n / (r - l);
    out.m[5] = 2.0f * n / (t - b);
    out.m[8] = (r + l) / (r - l);
    out.m[9] = (t + b) / (t - b);
    out.m[10] = -(f + n) / (f - n);
    out.m[11] = -1.0f;
    out.m[14] = -2.0f * f * n / (f - n);
    out.m[15] = 0.0f;
}

void TXMatrix44::createOrthographicProjection(
    TXMatrix44& out, float l, float r, float b, float t, float n, float f)
{
    // Maps x from l..r and y from b..t to -1..1, and z from -n..-f to -1..1. With n=1 and f=3,
    // z=-1 gives -1 and z=-3 gives 1.
    out = TXMatrix44 {};
    out.m[0] = 2.0f / (r - l);
    out.m[5] = 2.0f / (t - b);
    out.m[10] = -2.0f / (f - n);
    out.m[12] = -(r + l) / (r - l);
    out.m[13] = -(t + b) / (t - b);
    out.m[14] = -(f + n) / (f - n);
    out.m[15] = 1.0f;
}

} // namespace tarnex
