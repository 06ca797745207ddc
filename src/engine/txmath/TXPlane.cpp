/*
 * Builds a plane from three points: the normalised cross product of the two edges leaving p0, with
 * d chosen so that p0 lies on the plane.
 */
#include "engine/txmath/TXPlane.h"

namespace tarnex {

void TXPlane::planeFromPoints(
    TXPlane& out, const TXVector3& p0, const TXVector3& p1, const TXVector3& p2)
{
    const TXVector3 e1 = (p1 - p0).normalized();
    const TXVector3 e2 = (p2 - p0).normalized();
    out.normal = e1.cross(e2).normalized();
    out.d = -out.normal.dot(p0);
}

} // namespace tarnex
