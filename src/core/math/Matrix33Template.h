#pragma once
// A 3x3 matrix of nine values, row by row, used in row-vector convention: a
// point (x, y) is the row (x, y, 1) times the matrix, so it maps to
// (x*m[0][0] + y*m[1][0] + m[2][0], x*m[0][1] + y*m[1][1] + m[2][1]), and
// A * B applies A first, then B. A default matrix is the identity.

#include <cmath>

namespace tq::math::fpu {

template <class T> struct Matrix33Template {
    T m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static constexpr Matrix33Template Identity() { return Matrix33Template(); }
    void SetIdentity() { *this = Identity(); }

    Matrix33Template operator*(const Matrix33Template& b) const
    {
        Matrix33Template r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
        }
        return r;
    }

    T Determinant() const
    {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
            - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
            + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    }

    // The inverse into `out`; false, with `out` unchanged, when the matrix is
    // singular (its determinant is 0 or too small to invert in T).
    bool Inverse(Matrix33Template& out) const
    {
        const T det = Determinant();
        const T inv = det != T(0) ? T(1) / det : T(0);
        if (det == T(0) || !std::isfinite(inv))
            return false;
        Matrix33Template r;
        r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * inv;
        r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
        r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
        r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv;
        r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
        r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
        r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * inv;
        r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
        r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
        out = r;
        return true;
    }

    // Maps the point (x, y) in place; the third column is taken as (0, 0, 1).
    void TransformPoint(T& x, T& y) const
    {
        const T px = x, py = y;
        x = px * m[0][0] + py * m[1][0] + m[2][0];
        y = px * m[0][1] + py * m[1][1] + m[2][1];
    }
};

} // namespace tq::math::fpu
