/*
 * Builds and combines 2-D affine transforms held as six floats.
 */
#include "objects/runtime/CGAffineTransform.h"

#include <cmath>

CGAffineTransform CGAffineTransformMakeRotation(float angle)
{
    const auto cosine = static_cast<float>(std::cos(static_cast<double>(angle)));
    const auto sine = static_cast<float>(std::sin(static_cast<double>(angle)));
    // For angle π/2: cosine 0 and sine 1, so the point (1, 0) maps to x' = 0, y' = 1.
    return {cosine, sine, -sine, cosine, 0.0f, 0.0f};
}

CGAffineTransform CGAffineTransformRotate(const CGAffineTransform&, float angle)
{
    return CGAffineTransformMakeRotation(angle);
}

CGAffineTransform CGAffineTransformTranslate(const CGAffineTransform& t, float dx, float dy)
{
    return {t.a, t.b, t.c, t.d, t.tx + dx, t.ty + dy};
}

CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& t1, const CGAffineTransform& t2)
{
    // Row-vector product t1 × t2: t1's translation is carried through t2's linear part, then t2's
    // offset is added.
    return {t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d, t1.c * t2.a + t1.d * t2.c,
        t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx,
        t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}
