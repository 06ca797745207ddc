/*
 * Small matrix helpers for 2D transforms, with points as row vectors multiplied on the left and
 * translation in row 3. Because of that, A * B applies A first and then B, and the helpers fill
 * only the cells they need.
 */
#include "gfx/svg/VectorMath.h"

#include <cmath>

namespace tq::math::vpu {

Matrix44 Matrix44::Translation(float x, float y)
{
    Matrix44 t;
    t.at(3, 0) = x;
    t.at(3, 1) = y;
    return t;
}

Matrix44 Matrix44::Affine(float a, float b, float c, float d, float e, float f)
{
    Matrix44 t;
    t.at(0, 0) = a;
    t.at(0, 1) = b;
    t.at(1, 0) = c;
    t.at(1, 1) = d;
    t.at(3, 0) = e;
    t.at(3, 1) = f;
    return t;
}

// For example, 90 degrees maps (1, 0) to (0, 1).
Matrix44 Matrix44::Rotation(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Affine(c, s, -s, c, 0, 0);
}

Matrix44 Matrix44::operator*(const Matrix44& other) const
{
    Matrix44 product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += at(row, k) * other.at(k, column);
            product.at(row, column) = sum;
        }
    }
    return product;
}

Vector4 Matrix44::Transform(const Vector4& p) const
{
    Vector4 out;
    // Row vector times matrix: (x, y, 0, 1) picks up row 3 as its translation.
    for (int column = 0; column < 4; ++column)
        out[column]
            = p.x * at(0, column) + p.y * at(1, column) + p.z * at(2, column) + p.w * at(3, column);
    return out;
}

} // namespace tq::math::vpu
