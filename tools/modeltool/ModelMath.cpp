/*
 * Column-major 4x4 matrix and x, y, z, w quaternion helpers used by the model builder.
 */
#include "ModelSource.h"

#include <cmath>

namespace ModelTool {

Mat4 Identity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// r = a * b, with element (row, column) at column * 4 + row, so r applied to a point applies b
// first, then a.
Mat4 Multiply(const Mat4& a, const Mat4& b)
{
    Mat4 r {};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            r[column * 4 + row] = sum;
        }
    }
    return r;
}

// Each rotation column is scaled by its axis scale and the translation goes in 12..14, giving
// translate * rotate * scale for a unit quaternion. The identity quaternion with scale (2, 3, 4)
// gives a diagonal of 2, 3, 4.
Mat4 FromTransform(const Vec3& p, const Quat& q, const Vec3& s)
{
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    Mat4 m = Identity();
    m[0] = (1 - 2 * (y * y + z * z)) * s[0];
    m[1] = (2 * (x * y + w * z)) * s[0];
    m[2] = (2 * (x * z - w * y)) * s[0];
    m[4] = (2 * (x * y - w * z)) * s[1];
    m[5] = (1 - 2 * (x * x + z * z)) * s[1];
    m[6] = (2 * (y * z + w * x)) * s[1];
    m[8] = (2 * (x * z + w * y)) * s[2];
    m[9] = (2 * (y * z - w * x)) * s[2];
    m[10] = (1 - 2 * (x * x + y * y)) * s[2];
    m[12] = p[0];
    m[13] = p[1];
    m[14] = p[2];
    return m;
}

bool InvertAffine(const Mat4& m, Mat4& out)
{
    // The 3 x 3 part by cofactors, then the translation.
    const float a = m[0], b = m[4], c = m[8];
    const float d = m[1], e = m[5], f = m[9];
    const float g = m[2], h = m[6], i = m[10];
    // Returns before touching out when the determinant's size is under 1e-12. Otherwise the
    // inverse is the adjugate times 1 / det, and the new translation is minus that inverse times
    // the old one.
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (std::fabs(det) < 1e-12f)
        return false;
    const float k = 1.0f / det;
    out = Identity();
    out[0] = (e * i - f * h) * k;
    out[4] = (c * h - b * i) * k;
    out[8] = (b * f - c * e) * k;
    out[1] = (f * g - d * i) * k;
    out[5] = (a * i - c * g) * k;
    out[9] = (c * d - a * f) * k;
    out[2] = (d * h - e * g) * k;
    out[6] = (b * g - a * h) * k;
    out[10] = (a * e - b * d) * k;
    for (int row = 0; row < 3; ++row)
        out[12 + row] = -(out[row] * m[12] + out[4 + row] * m[13] + out[8 + row] * m[14]);
    return true;
}

namespace {
// Hamilton product a * b, in x, y, z, w order.
Quat multiply(const Quat& a, const Quat& b)
{
    return {a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
        a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
        a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3],
        a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
}
Quat axisAngle(int axis, float degrees)
{
    // Half the angle in radians: 90 degrees gives pi / 4, so axis 0 yields the sine and cosine of
    // 45 degrees.
    const float half = degrees * 3.14159265358979f / 360.0f;
    Quat q {0, 0, 0, std::cos(half)};
    q[static_cast<size_t>(axis)] = std::sin(half);
    return q;
}
} // namespace

Quat FromEulerDegrees(const Vec3& degrees)
{
    // X is applied first: q = qZ * qY * qX.
    return multiply(
        axisAngle(2, degrees[2]), multiply(axisAngle(1, degrees[1]), axisAngle(0, degrees[0])));
}

Quat Slerp(const Quat& a, const Quat& b0, float t)
{
    Quat b = b0;
    float cosine = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    // Negating b takes the shorter arc; both signs stand for the same rotation.
    if (cosine < 0.0f) {
        cosine = -cosine;
        for (float& v : b)
            v = -v;
    }
    float wa = 1.0f - t, wb = t;
    // Near-parallel inputs use plain linear weights, where sin(angle) would be near zero.
    if (cosine < 0.9995f) {
        const float angle = std::acos(cosine);
        const float sine = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    Quat r;
    float length = 0.0f;
    for (size_t i = 0; i < 4; ++i) {
        r[i] = wa * a[i] + wb * b[i];
        length += r[i] * r[i];
    }
    // Renormalised so the result stays unit length; t = 0 gives a.
    length = std::sqrt(length);
    for (float& v : r)
        v /= length;
    return r;
}

} // namespace ModelTool
