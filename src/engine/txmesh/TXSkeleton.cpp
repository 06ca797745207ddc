/*
 * Builds a skeleton's joints from a model file's node list, links each joint to its parent by id
 * and turns any looping parent chain into roots. Animation reaches a joint through the blend
 * overrides, which mark it for update. update() then composes its world position, rotation and
 * scale from the parent's, updating the parent first. updateTransform() turns that world transform
 * into the joint matrix and is meant to run only while kMatrixStale is set, which update() sets
 * again.
 */
#include "engine/txmesh/TXSkeleton.h"

#include "engine/txmodel/TX3DFile.h"
#include "engine/txmodel/TXBaseObject.h"

namespace tarnex {

// A null record name gives an empty name. The closing preBlend/postBlend pair runs one blend at
// load, on layer 0 at full weight.
void TXJoint::init(TXBaseObject* record)
{
    m_uNodeId = record->animationLinkId;
    localId = record->localId;
    parentId = record->parentId;
    setBase(record->translation, record->rotation, record->scale);
    name = record->getName() != nullptr ? record->getName() : "";
    flags |= kNeedsUpdate | kMatrixStale;
    preBlend(0);
    postBlend(0, kWeighted, 1.0f);
}

void TXJoint::postBlend(int layer, BlendType type, float weight)
{
    TXAnimatedTransform::postBlend(layer, type, weight);
    flags |= kNeedsUpdate | kMatrixStale | kBlended;
}

void TXJoint::blendTranslation(const TXVector3& v, float weight)
{
    TXAnimatedTransform::blendTranslation(v, weight);
    flags |= kNeedsUpdate | kMatrixStale;
}

void TXJoint::blendRotation(const TXVector4& q, float weight)
{
    TXAnimatedTransform::blendRotation(q, weight);
    flags |= kNeedsUpdate | kMatrixStale;
}

void TXJoint::blendScale(const TXVector3& v, float weight)
{
    TXAnimatedTransform::blendScale(v, weight);
    flags |= kNeedsUpdate | kMatrixStale | kBlended;
}

// kNeedsUpdate is cleared before the parent is visited, so a joint already reached through a child
// returns at once. The world transform starts from the blended local one.
void TXJoint::update()
{
    if (!(flags & kNeedsUpdate))
        return;
    flags &= static_cast<uint8_t>(~kNeedsUpdate);
    flags |= kMatrixStale;
    worldPosition = m_resultTranslation;
    worldRotation = m_resultRotation;
    worldScale = m_resultScale;
    if (parent != nullptr) {
        parent->update();
        // Parent scale is applied per axis to the child's offset and scale before the parent
        // rotation. Example: parent scale (2,2,2) and child offset (1,0,0) give (2,0,0), which is
        // then rotated and added to the parent's position.
        if (parent->flags & kScaled) {
            const TXVector3& s = parent->worldScale;
            worldPosition = {worldPosition.x * s.x, worldPosition.y * s.y, worldPosition.z * s.z};
            worldScale = {worldScale.x * s.x, worldScale.y * s.y, worldScale.z * s.z};
        }
        TXVector3 rotated;
        parent->worldRotation.quaternionRotateVector(worldPosition, rotated);
        worldPosition = rotated + parent->worldPosition;
        TXVector4 combined;
        combined.quaternionMultiply(parent->worldRotation, worldRotation);
        worldRotation = combined;
    }
    // Only an exact (1,1,1) clears kScaled, so this joint's matrix and its children skip the scale
    // work only then.
    if (worldScale == TXVector3 {1, 1, 1})
        flags &= static_cast<uint8_t>(~kScaled);
    else
        flags |= kScaled;
}

void TXJoint::updateTransform()
{
    flags &= static_cast<uint8_t>(~kMatrixStale);
    // The matrix is column-major: elements 12 to 14 hold the translation, and columns 0, 1 and 2
    // are scaled by x, y and z.
    matrix.setRotateQuat(worldRotation);
    matrix.m[12] = worldPosition.x;
    matrix.m[13] = worldPosition.y;
    matrix.m[14] = worldPosition.z;
    if (flags & kScaled) {
        for (int row = 0; row < 3; ++row) {
            matrix.m[row] *= worldScale.x;
            matrix.m[4 + row] *= worldScale.y;
            matrix.m[8 + row] *= worldScale.z;
        }
    }
}

TXSkeleton::TXSkeleton(TX3DFile* file)
{
    if (file == nullptr)
        return;
    // A null file leaves a skeleton with no joints.
    m_uCount = file->getNodes().size();
    m_joints.reset(new TXJoint[m_uCount]);
    if (m_joints == nullptr) {
        m_uCount = 0;
        return;
    }
    for (size_t i = 0; i < m_uCount; ++i)
        m_joints[i].init(file->getNodes()[i]);
    // A parentId of 0 means a root. A joint is never its own parent.
    for (size_t j = 0; j < m_uCount; ++j) {
        if (m_joints[j].parentId == 0)
            continue;
        for (size_t k = 0; k < m_uCount; ++k) {
            if (k != j && m_joints[k].localId == m_joints[j].parentId)
                m_joints[j].parent = &m_joints[k]; // the last match wins
        }
    }
    // A parent chain that loops back makes no tree: such joints are roots.
    for (size_t j = 0; j < m_uCount; ++j) {
        size_t steps = 0;
        for (TXJoint* p = m_joints[j].parent; p != nullptr && steps <= m_uCount; p = p->parent)
            ++steps;
        if (steps > m_uCount)
            m_joints[j].parent = nullptr;
    }
}

// Matches the node id from the record's animation link id, not localId.
int TXSkeleton::getJointIndexById(unsigned id) const
{
    for (size_t i = 0; i < m_uCount; ++i) {
        if (m_joints[i].getNodeId() == id)
            return static_cast<int>(i);
    }
    return -1;
}

// Array order is enough, since each joint updates its parent first.
void TXSkeleton::update()
{
    for (size_t i = 0; i < m_uCount; ++i)
        m_joints[i].update();
}

} // namespace tarnex
