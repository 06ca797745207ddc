// Local transform of a node: position, direction (local Z), up (local Y)
// and scale; the matrices follow in the next update.
#include "engine/txscene/TXGraphObject.h"

#include "engine/txmodel/TXBaseObject.h"

namespace tarnex {

namespace {
// Columns 1 and 2 of the rotation of q = (x, y, z, w): up and direction.
void axesOf(const TXVector4& q, TXVector3& up, TXVector3& direction)
{
    // Assumes a unit quaternion; the identity (0,0,0,1) gives up (0,1,0) and direction (0,0,1), a
    // node's defaults.
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    up = {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)};
    direction = {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
}
} // namespace

void TXGraphObject::markTransformChanged()
{
    // Each descendant's world matrix is rebuilt from its parent's, so the transform bit goes down;
    // bounds go both ways because ancestors' bounds enclose this node.
    setDirtyFlags(kDirtyTransform, kDownward);
    setDirtyFlags(kDirtyBounds, kBothWays);
}

void TXGraphObject::loadTransforms(TXBaseObject* record)
{
    if (record == nullptr)
        return;
    // Only position is compared; scale and rotation are always taken, so the node is marked in any
    // case.
    if (!(record->translation == m_localPosition)) {
        m_localPosition = record->translation;
        markTransformChanged();
    }
    m_localScale = record->scale;
    axesOf(record->rotation, m_localUp, m_localDirection);
    markTransformChanged();
}

void TXGraphObject::setLocalPosition(const TXVector3& p)
{
    if (p == m_localPosition)
        return;
    m_localPosition = p;
    markTransformChanged();
}

void TXGraphObject::setLocalScale(const TXVector3& s)
{
    m_localScale = s;
    markTransformChanged();
}

void TXGraphObject::setLocalRotation(const TXVector4& q)
{
    axesOf(q, m_localUp, m_localDirection);
    markTransformChanged();
}

void TXGraphObject::setLocalRotation(const TXMatrix44& m)
{
    // Columns 1 and 2 of m, the same layout updateDownwardPass writes; any scale in m stays in the
    // stored axes.
    m_localUp = {m.m[4], m.m[5], m.m[6]};
    m_localDirection = {m.m[8], m.m[9], m.m[10]};
    markTransformChanged();
}

void TXGraphObject::setLocalRotation(const TXGraphObject* other)
{
    if (other == nullptr)
        return;
    m_localDirection = other->m_localDirection;
    m_localUp = other->m_localUp;
    markTransformChanged();
}

void TXGraphObject::setLocalDirection(const TXVector3& dir, const TXVector3& up)
{
    // Example: dir (0,0,1), up (0,1,1): side = (1,0,0), so up becomes (0,1,0); dir itself is not
    // normalized.
    const TXVector3 side = up.cross(dir).normalized();
    m_localUp = dir.cross(side).normalized();
    m_localDirection = dir;
    markTransformChanged();
}

void TXGraphObject::getLocalRotation(TXVector4& q) const
{
    TXMatrix44::fromFrame(m_localDirection, m_localUp).toQuaternion(q);
}

void TXGraphObject::clone(TXGraphObject& target)
{
    // addChild appends the target as the last child of this node's parent; the copy of a root
    // becomes a root.
    if (m_pParent != nullptr)
        m_pParent->addChild(&target);
    else
        target.detachFromParent();
    _recursiveClone(target);
}

void TXGraphObject::_recursiveClone(TXGraphObject& target)
{
    // Names, ids, materials and lighting states are not copied.
    target.m_localMatrix = m_localMatrix;
    target.m_localPosition = m_localPosition;
    target.m_localDirection = m_localDirection;
    target.m_localUp = m_localUp;
    target.m_localScale = m_localScale;
    target.m_worldMatrix = m_worldMatrix;
    target.m_worldPosition = m_worldPosition;
    target.m_worldDirection = m_worldDirection;
    target.m_worldUp = m_worldUp;
    target.m_worldScale = m_worldScale;
    target.m_localSphere = m_localSphere;
    target.m_localBox = m_localBox;
    target.m_worldBox = m_worldBox;
    target.m_uDirty = m_uDirty;
    target.m_uFlags = m_uFlags;
    // Copies of descendants are plain nodes, whatever the originals are.
    for (TXGraphObject* c = m_pFirstChild; c != nullptr; c = c->m_pNext) {
        auto* copy = new TXGraphObject(nullptr, m_uSceneId);
        if (copy == nullptr)
            return;
        // Children are appended in sibling order, so the copy keeps the original order.
        target.addChild(copy);
        c->_recursiveClone(*copy);
    }
}

} // namespace tarnex
