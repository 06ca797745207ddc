// The per-frame update: transforms, lighting and material summary on the
// way down, bounds on the way up.
#include "engine/txscene/TXGraphObject.h"

#include "engine/txmaterial/TXMaterial.h"

#include <cstddef>

namespace tarnex {

void TXGraphObject::update(float dt, unsigned mask)
{
    if (!isEnabled())
        return; // dirty bits stay until the node is enabled again
    // The node's down pass runs before its children so they combine with a fresh parent world
    // matrix; the up pass runs after them so bounds merge their fresh world bounds.
    updateDownwardPass(dt, mask);
    for (TXGraphObject* c = m_pFirstChild; c != nullptr; c = c->m_pNext)
        c->update(dt, mask);
    updateUpwardPass(dt, mask);
    // Only the bits in mask are cleared; the others wait for a later update.
    m_uDirty &= ~mask;
}

void TXGraphObject::updateDownwardPass(float, unsigned mask)
{
    if (m_uDirty & mask & kDirtyTransform) {
        // Columns are side (up × direction), up and direction, each scaled by its axis, with
        // position in m[12..14]. Example: default axes, scale (2,1,1), position (5,0,0) give
        // column 0 = (2,0,0) and m[12] = 5.
        const TXVector3 side = m_localUp.cross(m_localDirection);
        const TXVector3 columns[3] = {
            side * m_localScale.x, m_localUp * m_localScale.y, m_localDirection * m_localScale.z};
        for (int c = 0; c < 3; ++c) {
            m_localMatrix.m[c * 4 + 0] = columns[c].x;
            m_localMatrix.m[c * 4 + 1] = columns[c].y;
            m_localMatrix.m[c * 4 + 2] = columns[c].z;
            m_localMatrix.m[c * 4 + 3] = 0.0f;
        }
        m_localMatrix.m[12] = m_localPosition.x;
        m_localMatrix.m[13] = m_localPosition.y;
        m_localMatrix.m[14] = m_localPosition.z;
        m_localMatrix.m[15] = 1.0f;
        if (m_pParent != nullptr) {
            const TXVector3& ps = m_pParent->m_worldScale;
            // World scale is the per-axis product with the parent's, without regard to rotation.
            m_worldScale = {ps.x * m_localScale.x, ps.y * m_localScale.y, ps.z * m_localScale.z};
            m_worldMatrix.setMultiply(m_pParent->m_worldMatrix, m_localMatrix);
            // Axes are read back from the world matrix and normalized to strip the scale.
            m_worldUp = TXVector3 {m_worldMatrix.m[4], m_worldMatrix.m[5], m_worldMatrix.m[6]}
                            .normalized();
            m_worldDirection
                = TXVector3 {m_worldMatrix.m[8], m_worldMatrix.m[9], m_worldMatrix.m[10]}
                      .normalized();
            m_worldPosition = m_worldMatrix.getTranslation();
        } else {
            m_worldMatrix = m_localMatrix;
            m_worldPosition = m_localPosition;
            m_worldDirection = m_localDirection;
            m_worldUp = m_localUp;
            m_worldScale = m_localScale;
        }
    }
    // Runs whatever the mask, since an ancestor's lighting change must reach nodes whose own bits
    // are clear.
    updateLighting();
    if (m_uDirty & mask & kDirtyMaterials)
        updateMaterialSummary();
}

void TXGraphObject::updateLighting()
{
    if (m_pOwnLighting == nullptr)
        return;
    const TXLightingState* ancestor
        = m_pParent != nullptr ? m_pParent->findLightingState() : nullptr;
    const bool dirty = (m_uDirty & kDirtyLighting) || m_pOwnLighting->changed;
    if (!dirty && (ancestor == nullptr || !ancestor->changed))
        return;
    // The higher priority wins, a tie going to this node. Example: own off at priority 2 under an
    // ancestor on at priority 1 gives combined off, priority 2.
    if (ancestor == nullptr || m_pOwnLighting->priority >= ancestor->priority) {
        m_pCombinedLighting->enabled = m_pOwnLighting->enabled;
        m_pCombinedLighting->priority = m_pOwnLighting->priority;
    } else {
        m_pCombinedLighting->enabled = ancestor->enabled;
        m_pCombinedLighting->priority = ancestor->priority;
    }
    // Descendants see this as an ancestor change during this update; the up pass clears it only
    // after they have run.
    m_pCombinedLighting->changed = 1;
}

void TXGraphObject::updateMaterialSummary()
{
    m_pKeyMaterial = m_pOwnMaterial;
    m_uKeyHash = 0;
    bool transparent = m_pOwnMaterial != nullptr && m_pOwnMaterial->isTransparent();
    for (size_t i = 0; i < m_modifierMaterials.size(); ++i) {
        const TXMaterial* m = m_modifierMaterials[i];
        // Only the first 32 modifiers feed the hash, each pointer value shifted right by its
        // index.
        if (i < 32)
            m_uKeyHash ^= static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m) >> i);
        // A kReplace modifier overrides the transparency gathered so far; other modes can only add
        // it. Example: transparent own, opaque kReplace, then transparent kAdd ends transparent.
        if (m->getMergeMode() == TXMaterial::kReplace)
            transparent = m->isTransparent();
        else
            transparent = transparent || m->isTransparent();
    }
    if (transparent)
        m_uFlags |= kTransparent;
    else
        m_uFlags &= ~kTransparent;
}

void TXGraphObject::updateUpwardPass(float, unsigned mask)
{
    if (m_uDirty & mask & kDirtyBounds) {
        updateWorldBoundingSphere();
        updateWorldAABB();
    }
    if (m_pOwnLighting != nullptr) {
        m_pOwnLighting->changed = 0;
        m_pCombinedLighting->changed = 0;
    }
}

void TXGraphObject::computeBoundingSphere()
{
    m_localSphere = TXBoundingSphere {};
    setDirtyFlags(kDirtyBounds, kBothWays);
}

void TXGraphObject::setLocalBoundingSphere(const TXBoundingSphere& sphere)
{
    // Does not mark bounds dirty; the world sphere follows only when some other change marks them.
    m_localSphere.center = sphere.center;
    m_localSphere.radius = sphere.radius;
}

void TXGraphObject::computeAABB()
{
    m_localBox = TXAABB {};
    setDirtyFlags(kDirtyBounds, kBothWays);
}

void TXGraphObject::setLocalAABB(const TXAABB& box)
{
    m_localBox.copy(&box);
}

void TXGraphObject::updateWorldBoundingSphere()
{
    // Children ran their up pass earlier in update, so their world spheres are current; disabled
    // children are left out.
    m_worldSphere = m_localSphere;
    m_worldSphere.transform(m_worldMatrix);
    for (TXGraphObject* c = m_pFirstChild; c != nullptr; c = c->m_pNext) {
        if (c->isEnabled())
            TXBoundingSphere::computeBoundingVolume(m_worldSphere, c->m_worldSphere, m_worldSphere);
    }
}

void TXGraphObject::updateWorldAABB()
{
    TXAABB box = m_localBox;
    box.transform(m_worldMatrix);
    for (TXGraphObject* c = m_pFirstChild; c != nullptr; c = c->m_pNext) {
        if (c->isEnabled())
            box.merge(c->m_worldBox);
    }
    box.derive();
    m_worldBox = box;
}

} // namespace tarnex
