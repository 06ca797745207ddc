#pragma once
// The transform of one control: its local matrix (anchor point, scale,
// rotation and position, from the control's fields), the inverse of that
// matrix, and its world matrix (local times the parent's world). All three
// are the identity until the first update.
//
// A control scaled 0 on either axis has no inverse: it is marked singular,
// and mapping a point into it gives NaN, which no hit test accepts.

#include "ui/ulvo/UlvoCommon.h"

namespace Ulvo {

class UlvoControl;

class FpuMatTransformStrategy {
public:
    explicit FpuMatTransformStrategy(UlvoControl* owner)
        : m_owner(owner)
    {
    }

    // Recomputes the local matrix and its inverse from the owner's fields.
    void UpdateTransform();
    // World = local x the parent's world.
    void UpdateTransformByParent(const UlvoMatrix& parentWorld) { m_world = m_local * parentWorld; }
    // Maps a point of the parent's space into the owner's; false (and NaN)
    // when the local matrix has no inverse.
    bool ToLocalCoords(float& x, float& y) const;

    bool IsInvertible() const { return m_invertible; }
    const UlvoMatrix& GetWorldMatrix() const { return m_world; }
    const UlvoMatrix& GetLocalMatrix() const { return m_local; }
    const UlvoMatrix& GetInverseLocalMatrix() const { return m_inverseLocal; }

private:
    UlvoControl* m_owner;
    UlvoMatrix m_world;
    UlvoMatrix m_local;
    UlvoMatrix m_inverseLocal;
    bool m_invertible = true;
};

} // namespace Ulvo
