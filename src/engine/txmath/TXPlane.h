#pragma once
// A plane n·p + d = 0.

#include "engine/txmath/TXVector3.h"

namespace tarnex {

struct TXPlane {
    TXVector3 normal;
    float d = 0.0f;

    // The plane through three points, its normal along (p1 - p0) x (p2 - p0).
    // Collinear points give a non-finite normal.
    static void planeFromPoints(
        TXPlane& out, const TXVector3& p0, const TXVector3& p1, const TXVector3& p2);
    // Signed distance of p when the normal has unit length.
    float distance(const TXVector3& p) const { return normal.dot(p) + d; }
};

} // namespace tarnex
