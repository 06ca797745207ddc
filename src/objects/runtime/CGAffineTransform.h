#pragma once
// 2-D affine transforms: the matrix [a b 0; c d 0; tx ty 1] applied to row
// vectors, x' = a x + c y + tx, y' = b x + d y + ty.

struct CGAffineTransform {
    float a;
    float b;
    float c;
    float d;
    float tx;
    float ty;
};

// A pure rotation by `angle` radians (sine and cosine in double precision).
CGAffineTransform CGAffineTransformMakeRotation(float angle);
// The same pure rotation: the input transform is not used.
CGAffineTransform CGAffineTransformRotate(const CGAffineTransform& t, float angle);
// t with the offset added to tx and ty; a, b, c, d unchanged.
CGAffineTransform CGAffineTransformTranslate(const CGAffineTransform& t, float dx, float dy);
// t1 followed by t2.
CGAffineTransform CGAffineTransformConcat(const CGAffineTransform& t1, const CGAffineTransform& t2);
