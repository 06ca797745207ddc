#pragma once
// The skins of a model file: per skinner record the joints, their inverse
// bind matrices and influences, turned into per-vertex records of up to
// four (joint, weight) slots, weights in descending order.

#include "engine/txmath/TXMatrix44.h"
#include "engine/txutility/TXRefObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnex {

class TX3DFile;
class TXSkinnerSource;

class TXSkinData : public TXRefObject {
public:
    static constexpr int kSlots = 4;
    static constexpr uint32_t kMaxJoints = 256; // joint numbers are 8-bit
    static constexpr uint32_t kMaxVertices = 65536;

    struct Influence {
        float weight;
        uint32_t vertex;
    };
    // 20 bytes a vertex: four joint numbers, then their four weights; a
    // weight of 0 marks an empty slot.
    struct VertexInfluences {
        uint8_t joints[kSlots];
        float weights[kSlots];
    };
    struct SkinNode {
        uint32_t skinId = 0;
        TXMatrix44 meshPose;
        std::vector<uint32_t> jointIds;
        std::vector<uint16_t> influenceCounts;
        std::vector<TXMatrix44> inverseBinds;
        std::vector<std::vector<Influence>> influences; // per joint, by vertex index
        uint32_t vertexCount = 1;
        std::vector<VertexInfluences> vertices;

        // False (node unusable) for more joints or vertex indices than the
        // 8-bit joint numbers and 16-bit indices can hold.
        bool init(const TXSkinnerSource* source);
    };

    explicit TXSkinData(const TX3DFile* file);
    ~TXSkinData() override;
    // The first node of the skin id, or null.
    const SkinNode* findNode(uint32_t skinId) const;
    size_t getNodeCount() const { return m_nodes.size(); }
    const SkinNode& getNode(size_t i) const { return m_nodes[i]; }

    // Bytes of per-vertex records alive (statistics).
    static int64_t g_vertexMajorAllocSize;

private:
    std::vector<SkinNode> m_nodes;
    std::vector<bool> m_valid;
};

} // namespace tarnex
