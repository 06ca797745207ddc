#pragma once
// The skinner record (tag 0x02404409, header 64 bytes): the skin id (the
// animation link id of the mesh it deforms) and the mesh pose (12 floats:
// the columns of a 4 x 4 matrix without their fourth row); then joint
// references (0x02204000, header 68 bytes: joint id, influence count and
// the inverse bind matrix as 12 floats) with their vertex-index
// (0x02000C01, unsigned 32-bit) and weight (0x02000C02, float) streams.

#include "engine/txmath/TXMatrix44.h"
#include "engine/txmodel/TXRecord.h"
#include "engine/txmodel/TXVertexData.h"

#include <cstdint>
#include <vector>

namespace tarnex {

class TXJointRef : public TXRecord {
public:
    static constexpr uint32_t kTag = 0x02204000;
    static constexpr uint16_t kHeaderSize = 68;
    static constexpr uint32_t kTagIndices = 0x02000C01;
    static constexpr uint32_t kTagWeights = 0x02000C02;

    int WhichObject() const override { return kJointRef; }
    // Fails unless both streams hold the influences it counts.
    uint32_t _read(TXStream& stream) override;

    uint32_t jointId = 0;
    uint16_t influenceCount = 0; // the low 16 bits of the stored count
    TXMatrix44 inverseBind;
    std::vector<uint32_t> vertexIndices;
    std::vector<float> weights;
};

class TXSkinnerSource : public TXRecord {
public:
    static constexpr uint32_t kTag = 0x02404409;
    static constexpr uint16_t kHeaderSize = 64;

    ~TXSkinnerSource() override;
    int WhichObject() const override { return kSkinner; }
    uint32_t _read(TXStream& stream) override;

    uint32_t skinId = 0;
    TXMatrix44 meshPose;
    std::vector<TXJointRef*> joints; // owned
};

// Reads 12 floats (columns without the fourth row) into a matrix.
bool readAffineMatrix(TXStream& stream, TXMatrix44& m);

} // namespace tarnex
