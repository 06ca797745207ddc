/*
 * Binds one skin node of a TXSkinData to a skeleton. init maps the skin's joint ids to skeleton
 * joint indices and picks a blend function by whether the skin has a mesh pose. computePalette
 * then fills one matrix per skin joint from the skeleton's current joint matrices. The skinner
 * holds one reference on the skin data and releases it on re-init or destruction.
 */
#include "engine/txmesh/TXSkinner.h"

#include "engine/txmesh/TXSkeleton.h"

namespace tarnex {

TXSkinner::TXSkinner(unsigned skinId, TXSkinData* data, TXSkeleton* skeleton)
{
    init(skinId, data, skeleton);
}

TXSkinner::~TXSkinner()
{
    if (m_pData != nullptr)
        m_pData->release();
}

bool TXSkinner::init(unsigned skinId, TXSkinData* data, TXSkeleton* skeleton)
{
    // The new data is referenced before the old one is released, so re-initialising with the same
    // data cannot drop its last reference.
    if (data != nullptr)
        data->addRef();
    if (m_pData != nullptr)
        m_pData->release();
    m_pData = data;
    m_pSkeleton = skeleton;
    m_uSkinId = skinId;
    m_pNode = nullptr;
    m_jointNumbers.clear();
    m_palette.clear();
    const TXSkinData::SkinNode* node = data != nullptr ? data->findNode(skinId) : nullptr;
    // After a failure the palette is empty and m_pNode null, so computePalette does nothing.
    if (node == nullptr || skeleton == nullptr)
        return false;
    for (uint32_t id : node->jointIds) {
        const int index = skeleton->getJointIndexById(id);
        if (index < 0 || index > INT16_MAX) {
            m_jointNumbers.clear();
            return false;
        }
        m_jointNumbers.push_back(static_cast<int16_t>(index));
    }
    m_palette.resize(m_jointNumbers.size());
    // A mesh pose within 1e-4 of identity skips its extra multiply.
    m_pfnBlend = node->meshPose.nearlyEquals(TXMatrix44::identity(), 1e-4f)
        ? &calcJointBlendWithoutMeshPose
        : &calcJointBlendWithMeshPose;
    m_pNode = node;
    return true;
}

namespace {
// Rebuilds a joint's matrix only while it is flagged stale, so a joint used by several skinners is
// rebuilt once after each change.
TXJoint& jointOf(TXSkinner& s, int slot)
{
    TXJoint& joint = s.getSkeleton()->getJoint(
        static_cast<size_t>(s.getJointNumbers()[static_cast<size_t>(slot)]));
    if (joint.flags & TXJoint::kMatrixStale)
        joint.updateTransform();
    return joint;
}
} // namespace

void TXSkinner::calcJointBlendWithoutMeshPose(TXSkinner& s, int slot, TXMatrix44& out)
{
    out.setMultiply(jointOf(s, slot).matrix, s.m_pNode->inverseBinds[static_cast<size_t>(slot)]);
}

void TXSkinner::calcJointBlendWithMeshPose(TXSkinner& s, int slot, TXMatrix44& out)
{
    // The order is mesh pose, then joint matrix, then inverse bind.
    TXMatrix44 posed;
    posed.setMultiply(s.m_pNode->meshPose, jointOf(s, slot).matrix);
    out.setMultiply(posed, s.m_pNode->inverseBinds[static_cast<size_t>(slot)]);
}

void TXSkinner::computePalette()
{
    if (m_pNode == nullptr)
        return;
    for (size_t j = 0; j < m_palette.size(); ++j)
        m_pfnBlend(*this, static_cast<int>(j), m_palette[j]);
}

} // namespace tarnex
