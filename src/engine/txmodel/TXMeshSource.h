#pragma once
// The mesh record of a model file (tag 0x02401403, header 40 bytes) with
// its vertex streams, faces, own node record and material references, and
// the material reference record (0x00A01802).

#include "engine/txmodel/TXBaseObject.h"
#include "engine/txmodel/TXVertexData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnex {

class TXMaterialRef : public TXRecord {
public:
    static constexpr uint32_t kTag = 0x00A01802;
    static constexpr uint16_t kHeaderSize = 16;
    int WhichObject() const override { return kMaterialRef; }
    uint32_t _read(TXStream& stream) override;
    uint32_t materialId = 0;
};

class TXMeshSource : public TXBaseObject {
public:
    static constexpr uint32_t kTag = 0x02401403;
    static constexpr uint16_t kHeaderSize = 40;
    static constexpr uint32_t kTagPositions = 0x00A00C03;
    static constexpr uint32_t kTagNormals = 0x00A00C04;
    static constexpr uint32_t kTagColors = 0x00A00C05;
    static constexpr uint32_t kTagFurther = 0x00A00C06;
    static constexpr uint32_t kTagTangents = 0x00A00C07;
    static constexpr uint32_t kTagUVs = 0x00A00C08;
    static constexpr uint32_t kTagFaces = 0x00A00C09;
    static constexpr uint32_t kTagNode = 0x00A01001;
    static constexpr uint32_t kTagSkipped = 0x00A01C0A;
    static constexpr uint32_t kFlagDeformable = 1;
    static constexpr int kMaxUVSets = 2;

    ~TXMeshSource() override;
    int WhichObject() const override { return kMesh; }
    uint32_t _read(TXStream& stream) override;

    // Vertex i of a stream (zero when the stream is absent or i is out of
    // range); UV sets are 0 and 1.
    TXVector3 getVertexPosition(uint32_t i) const;
    TXVector3 getVertexNormal(uint32_t i) const;
    TXVector3 getVertexTangent(uint32_t i) const;
    uint32_t getVertexColor(uint32_t i) const; // four bytes as stored, little-endian
    void getVertexUV(uint32_t i, int set, float uv[2]) const;
    bool hasPositions() const { return m_positions.getComponentCount() != 0; }
    bool hasNormals() const { return m_normals.getComponentCount() != 0; }
    bool hasTangents() const { return m_tangents.getComponentCount() != 0; }
    bool hasColors() const { return m_colors.getComponentCount() != 0; }
    bool hasUVs(int set) const;
    const TXVertexData& getVertexNormalData() const { return m_normals; }
    const TXVertexData& getVertexTangentData() const { return m_tangents; }
    const TXVertexData& getVertexColorData() const { return m_colors; }
    const TXVertexData* getVertexUVData(int set) const;
    // The face indices (3 per face), all below the vertex count.
    const uint16_t* getFaceData() const { return m_faces.data(); }
    uint32_t getMaterialLuid(size_t index) const { return m_materialIds[index]; }
    size_t getMaterialRefCount() const { return m_materialIds.size(); }
    bool checkFlag(uint32_t bits) const { return (meshFlags & bits) != 0; }
    // Every present stream holds vertexCount elements of its kind (3 floats
    // for positions, normals and tangents, 4 bytes of colour, 2 floats per
    // UV set) inside its storage, and positions are present.
    bool streamsAreValid() const;

    uint32_t vertexCount = 0;
    uint32_t faceCount = 0;
    uint16_t reservedField = 0;
    uint16_t uvSetCount = 0;
    uint32_t meshFlags = 0;
    uint32_t cullingMode = 1;

private:
    bool readStream(TXStream& stream, TXVertexData& into, uint32_t& consumed);
    bool readFaces(TXStream& stream, uint32_t& consumed);
    // Element i of a stream, or null when the stream is absent or i is out
    // of range (every present stream was checked to hold vertexCount elements).
    const uint8_t* element(const TXVertexData& stream, uint32_t i) const;
    void readFloats(const TXVertexData& stream, uint32_t i, float* out, int n) const;

    std::vector<uint32_t> m_table;
    std::vector<uint8_t> m_dataBlock;
    TXVertexData m_positions;
    TXVertexData m_normals;
    TXVertexData m_colors;
    TXVertexData m_further;
    TXVertexData m_tangents;
    TXVertexData m_uvs[kMaxUVSets];
    int m_iUVsRead = 0;
    std::vector<uint16_t> m_faces;
    std::vector<uint32_t> m_materialIds;
};

} // namespace tarnex
