// The 3x3 matrix in row-vector convention: products apply left to right,
// and inverses undo them or are refused.
#include "core/math/Matrix33Template.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Matrix = tq::math::fpu::Matrix33Template<float>;

// Sets only the first two columns. The third column keeps the default identity's 0, 0, 1, so row 2
// acts as the translation.
Matrix Affine(float m00, float m01, float m10, float m11, float m20, float m21)
{
    Matrix m;
    m.m[0][0] = m00;
    m.m[0][1] = m01;
    m.m[1][0] = m10;
    m.m[1][1] = m11;
    m.m[2][0] = m20;
    m.m[2][1] = m21;
    return m;
}

TEST(Matrix33Template, DefaultIsTheIdentityAndMapsPointsAsRows)
{
    const Matrix identity;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(identity.m[i][j], i == j ? 1.0f : 0.0f);
    }
    // (x, y, 1) times the matrix: the third row is the translation.
    float x = 2, y = 3;
    // x becomes 2·1 + 3·100 + 7 = 309 and y becomes 2·10 + 3·1000 + 9 = 3029.
    Affine(1, 10, 100, 1000, 7, 9).TransformPoint(x, y);
    EXPECT_EQ(x, 2 * 1 + 3 * 100 + 7);
    EXPECT_EQ(y, 2 * 10 + 3 * 1000 + 9);
}

// Starting from (1, 1): scale * move doubles the point to (2, 2), then moves it by (5, -1) to (7,
// 1). move * scale first moves it to (6, 0), then doubles it to (12, 0).
TEST(Matrix33Template, AProductAppliesItsLeftFactorFirst)
{
    const Matrix scale = Affine(2, 0, 0, 2, 0, 0);
    const Matrix move = Affine(1, 0, 0, 1, 5, -1);
    float x = 1, y = 1;
    (scale * move).TransformPoint(x, y); // scaled, then moved
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 1);
    x = y = 1;
    (move * scale).TransformPoint(x, y); // moved, then scaled
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 0);
}

// The cases are the identity, a scale with translation, a rotation by 0.7 with unequal scales, and
// a mirror. m * inverse must be the identity within 1e-4, and a point mapped forward then back
// must return within 1e-3.
TEST(Matrix33Template, InverseUndoesTheMatrix)
{
    const float c = std::cos(0.7f), s = std::sin(0.7f);
    const Matrix cases[] = {
        Affine(1, 0, 0, 1, 0, 0),
        Affine(2, 0, 0, 0.5f, -30, 12),
        Affine(c * 3, s * 3, -s * 0.25f, c * 0.25f, 100, -50),
        Affine(-1, 0, 0, 1, 64, 0),
    };
    for (const Matrix& m : cases) {
        Matrix inverse;
        ASSERT_TRUE(m.Inverse(inverse));
        const Matrix product = m * inverse;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-4f) << i << j;
        }
        float x = 13, y = -7;
        m.TransformPoint(x, y);
        inverse.TransformPoint(x, y);
        EXPECT_NEAR(x, 13, 1e-3f);
        EXPECT_NEAR(y, -7, 1e-3f);
    }
}

// Inverse returns false for each case. In the last case the determinant is 1e-30 · 1e-30 = 1e-60,
// which is below float's smallest value and becomes 0.
TEST(Matrix33Template, SingularMatricesAreRefusedAndLeaveTheOutputAlone)
{
    const Matrix cases[] = {
        Affine(0, 0, 0, 1, 5, 5), // scaled 0 across
        Affine(1, 0, 0, 0, 5, 5), // scaled 0 down
        Affine(1, 2, 2, 4, 0, 0), // rows in line
        Affine(1e-30f, 0, 0, 1e-30f, 0, 0), // a determinant float cannot hold
    };
    for (const Matrix& m : cases) {
        // Filled with 9s, so any write by a refused Inverse would show.
        Matrix out = Affine(9, 9, 9, 9, 9, 9);
        EXPECT_FALSE(m.Inverse(out));
        EXPECT_EQ(out.m[0][0], 9);
        EXPECT_EQ(out.m[2][1], 9);
    }
}

} // namespace
