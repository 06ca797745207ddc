#pragma once
// The blend matrices of one skinned mesh: for each joint of its skin, the
// skeleton joint's matrix times the joint's inverse bind matrix (after the
// mesh pose when the skin has one).

#include "engine/txmath/TXMatrix44.h"
#include "engine/txmesh/TXSkinData.h"

#include <cstdint>
#include <vector>

namespace tarnex {

class TXSkeleton;

class TXSkinner {
public:
    using BlendFn = void (*)(TXSkinner& skinner, int slot, TXMatrix44& out);

    TXSkinner(unsigned skinId, TXSkinData* data, TXSkeleton* skeleton);
    ~TXSkinner();
    TXSkinner(const TXSkinner&) = delete;
    TXSkinner& operator=(const TXSkinner&) = delete;

    // False when the skin id has no skin node or a joint id is missing
    // from the skeleton: the skinner is then unusable.
    bool init(unsigned skinId, TXSkinData* data, TXSkeleton* skeleton);
    bool isValid() const { return m_pNode != nullptr; }
    // Computes the palette from the skeleton's current joints.
    void computePalette();

    static void calcJointBlendWithMeshPose(TXSkinner& skinner, int slot, TXMatrix44& out);
    static void calcJointBlendWithoutMeshPose(TXSkinner& skinner, int slot, TXMatrix44& out);

    const TXSkinData::SkinNode* getSkinNode() const { return m_pNode; }
    TXSkeleton* getSkeleton() const { return m_pSkeleton; }
    const std::vector<int16_t>& getJointNumbers() const { return m_jointNumbers; }
    const std::vector<TXMatrix44>& getPalette() const { return m_palette; }
    BlendFn getBlendFunction() const { return m_pfnBlend; }

private:
    TXSkinData* m_pData = nullptr; // one reference held
    TXSkeleton* m_pSkeleton = nullptr;
    uint32_t m_uSkinId = 0;
    const TXSkinData::SkinNode* m_pNode = nullptr;
    std::vector<int16_t> m_jointNumbers;
    BlendFn m_pfnBlend = &calcJointBlendWithoutMeshPose;
    std::vector<TXMatrix44> m_palette;
};

} // namespace tarnex
