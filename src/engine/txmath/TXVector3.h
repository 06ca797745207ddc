/*
 * Plain value type for 3-D points and directions. Binary operators return new vectors, and the
 * compound operators modify this vector and return it. Indexing and normalising do no checks.
 */
#pragma once
// Three-component float vector of the engine, with the ordinary vector
// arithmetic inline.

#include <cmath>

namespace tarnex {

struct TXVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr TXVector3() = default;
    constexpr TXVector3(float ax, float ay, float az)
        : x(ax)
        , y(ay)
        , z(az)
    {
    }

    constexpr TXVector3 operator+(const TXVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr TXVector3 operator-(const TXVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr TXVector3 operator-() const { return {-x, -y, -z}; }
    constexpr TXVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    TXVector3& operator+=(const TXVector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    TXVector3& operator-=(const TXVector3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    TXVector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const TXVector3& o) const = default;

    constexpr float dot(const TXVector3& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr TXVector3 cross(const TXVector3& o) const
    {
        // Right-handed. Example: (1, 0, 0) cross (0, 1, 0) = (0·0 - 0·1, 0·0 - 1·0, 1·1 - 0·0) =
        // (0, 0, 1).
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float length() const { return std::sqrt(dot(*this)); }
    // Avoids the square root when only comparing lengths.
    constexpr float lengthSquared() const { return dot(*this); }
    // Scales to unit length; a zero vector becomes non-finite, as callers
    // pass only vectors with a direction.
    TXVector3& normalize()
    {
        // One division and three multiplications. Example: (3, 0, 4) has length 5, inv = 0.2,
        // giving (0.6, 0, 0.8). At length 0, inv is infinite and the components become NaN.
        const float inv = 1.0f / length();
        return *this *= inv;
    }
    TXVector3 normalized() const
    {
        TXVector3 v = *this;
        return v.normalize();
    }
    // 0, 1 and 2 select x, y and z; other indices are outside the vector.
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }
};

} // namespace tarnex
