#pragma once
// The small vector types of the drawing code: 2- and 4-component float
// vectors and a 4 x 4 matrix stored row by row. Points are row vectors
// (p' = p . M), so a translation lies in the fourth row.

namespace tq::math::vpu {

struct Vector2 {
    float x = 0;
    float y = 0;
};

struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }
};

struct Matrix44 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[row * 4 + column]; }
    float at(int row, int column) const { return m[row * 4 + column]; }

    static Matrix44 Translation(float x, float y);
    // The 2-D affine matrix(a b c d e f) of a document: rows (a, b), (c, d), (e, f).
    static Matrix44 Affine(float a, float b, float c, float d, float e, float f);
    // A turn by `radians` in the x-y plane.
    static Matrix44 Rotation(float radians);

    Matrix44 operator*(const Matrix44& other) const;
    // p . M for the point (x, y, z, w).
    Vector4 Transform(const Vector4& p) const;
};

} // namespace tq::math::vpu
