/*
 * Inverts a 4x4 column-major matrix by cofactors and extracts a unit quaternion from its upper
 * 3x3. setInverse writes all sixteen adjugate entries first, takes the determinant from them, and
 * only then scales. toQuaternion picks one of four formulas from the trace and the largest
 * diagonal element, so that the divisor it uses stays well away from zero.
 */
#include "engine/txmath/TXMatrix44.h"

#include "engine/txmath/TXVector4.h"

#include <cmath>

namespace tarnex {

namespace {
// The trace tested below is 4w^2, so 1e-3 means |w| below about 0.016 (sqrt(1e-3 / 4)) hands the
// work to the pivot branches.
constexpr float kTraceThreshold = 1e-3f;
}

bool TXMatrix44::setInverse(const TXMatrix44& src)
{
    // r aliases m when src is this matrix: without the copy, writing r[0] would change the a[0]
    // that later entries still read.
    const TXMatrix44 in = src; // src may be this matrix
    const float* a = in.m;
    float* r = m;
    // Each r[k] is the cofactor of the transposed position, so r ends up holding the adjugate in
    // the same column-major order; r[0] is the minor left after deleting row 0 and column 0.
    r[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14]
        + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    r[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14]
        - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    r[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13]
        + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    r[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13]
        - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    r[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14]
        - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    r[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14]
        + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    r[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13]
        - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    r[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13]
        + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    r[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14]
        + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    r[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14]
        - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    r[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13]
        + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    r[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13]
        - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    r[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10]
        - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    r[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10]
        + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    r[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9]
        - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    r[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9]
        + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];

    // First row of the source times the first column of the adjugate.
    const float det = a[0] * r[0] + a[4] * r[1] + a[8] * r[2] + a[12] * r[3];
    // Only an exact zero is refused. A nearly singular matrix still passes and yields very large
    // elements.
    if (det == 0.0f)
        return false;
    // One division, then sixteen multiplications by the reciprocal.
    const float inv = 1.0f / det;
    for (float& e : m)
        e *= inv;
    return true;
}

void TXMatrix44::toQuaternion(TXVector4& q) const
{
    // trace = 4w^2. Near a half turn w is lost in rounding and 0.5 / sqrt(trace)
    // magnifies the noise, so the pivot forms take over well before trace
    // reaches zero.
    const float trace = m[0] + m[5] + m[10] + 1.0f;
    // Example: the identity gives trace 4, s = 0.5 / 2 = 0.25, and q = (0, 0, 0, 0.25 / 0.25) =
    // (0, 0, 0, 1). In column-major order m[6] is row 2, column 1 and m[9] is row 1, column 2.
    if (trace > kTraceThreshold) {
        const float s = 0.5f / std::sqrt(trace);
        q = {(m[6] - m[9]) * s, (m[8] - m[2]) * s, (m[1] - m[4]) * s, 0.25f / s};
    } else if (m[0] > m[5] && m[0] > m[10]) {
        const float s = 2.0f * std::sqrt(1.0f + m[0] - m[5] - m[10]);
        q = {s / 4.0f, (m[1] + m[4]) / s, (m[2] + m[8]) / s, (m[6] - m[9]) / s};
    } else if (m[5] > m[10]) {
        const float s = 2.0f * std::sqrt(1.0f + m[5] - m[0] - m[10]);
        q = {(m[1] + m[4]) / s, s / 4.0f, (m[6] + m[9]) / s, (m[8] - m[2]) / s};
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m[10] - m[0] - m[5]);
        q = {(m[2] + m[8]) / s, (m[6] + m[9]) / s, s / 4.0f, (m[1] - m[4]) / s};
    }
}

} // namespace tarnex
