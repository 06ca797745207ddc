#pragma once
// The geometry of a mesh record: interleaved vertices (position, then as
// present normal, tangent, colour, first and second UV set) and 16-bit
// indices, three per face. Three kinds:
//   CPU (0)      vertices in a byte array, the source of deformable meshes;
//   static (1)   vertices in a shared static GPU segment, uploaded once;
//   dynamic (2)  a per-node dynamic GPU segment over a CPU source, written
//                every frame (copied or skinned).
// A segment the allocator cannot give leaves the data without GPU storage;
// such a mesh draws nothing.

#include "engine/txscene/TXBounds.h"
#include "engine/txutility/TXRefObject.h"

#include <cstdint>
#include <memory>

namespace tarnex {

class TXBufferObjectSegment;
class TXMeshSource;

class TXMeshVertexData : public TXRefObject {
public:
    enum Kind : int32_t { kCPU = 0, kStatic = 1, kDynamic = 2 };
    enum Layout : uint32_t { kNormal = 1, kTangent = 2, kColor = 4, kUV0 = 8, kUV1 = 16 };

    ~TXMeshVertexData() override;

    virtual uint8_t* lockSrcData();
    virtual uint8_t* lockDstData();
    virtual void unlockSrcData() { }
    virtual void unlockDstData();
    virtual uint8_t* lockDstSegmentData(unsigned bytes);
    virtual uint8_t* lockSrcSegmentData(unsigned bytes);
    virtual void unlockDstSegmentData();
    virtual void unlockSrcSegmentData() { }
    virtual bool createBuffers(int vertices, int faces, unsigned stride);

    Kind getKind() const { return m_eKind; }
    uint32_t getLayout() const { return m_uLayout; }
    uint32_t getStride() const { return m_uStride; }
    uint32_t getVertexCount() const { return m_uVertexCount; }
    uint32_t getFaceCount() const { return m_uFaceCount; }
    uint32_t getCullingMode() const { return m_uCullingMode; }
    const TXBoundingSphere& getBoundingSphere() const { return m_sphere; }
    const TXAABB& getBox() const { return m_box; }
    TXBufferObjectSegment* getVertexSegment() const { return m_pVertexSegment; }
    TXBufferObjectSegment* getIndexSegment() const { return m_pIndexSegment; }
    // Byte offsets of the layout's parts within a vertex (-1 when absent).
    int partOffset(Layout part) const;
    // The CPU copy of the vertices (CPU kind), null otherwise.
    const uint8_t* getCPUVertices() const { return m_pCPUVertices.get(); }

protected:
    explicit TXMeshVertexData(Kind kind)
        : m_eKind(kind)
    {
    }
    // Reads the record's vertices into this data's storage.
    bool readVertexData(const TXMeshSource* source);

    TXBufferObjectSegment* m_pVertexSegment = nullptr;
    TXBufferObjectSegment* m_pIndexSegment = nullptr;
    bool m_bOwnsIndexSegment = true;
    uint32_t m_uLayout = 0;
    uint32_t m_uStride = 0;
    uint32_t m_uVertexCount = 0;
    uint32_t m_uFaceCount = 0;
    uint32_t m_uCullingMode = 1;
    Kind m_eKind;
    TXBoundingSphere m_sphere;
    TXAABB m_box;
    std::unique_ptr<uint8_t[]> m_pCPUVertices;
};

// The CPU vertices of a deformable mesh record.
class TXCPUMeshData : public TXMeshVertexData {
public:
    explicit TXCPUMeshData(const TXMeshSource* source);
    bool isValid() const { return m_bValid; }

private:
    bool m_bValid;
};

class TXStaticMeshData : public TXMeshVertexData {
public:
    explicit TXStaticMeshData(const TXMeshSource* source);
    bool createBuffers(int vertices, int faces, unsigned stride) override;
    bool isValid() const { return m_bValid; }

private:
    bool m_bValid;
};

// One mesh node's own vertex buffer over shared CPU vertices.
class TXDynamicMeshData : public TXMeshVertexData {
public:
    explicit TXDynamicMeshData(TXMeshVertexData* source);
    ~TXDynamicMeshData() override;
    uint8_t* lockSrcData() override;
    void unlockSrcData() override;
    uint8_t* lockSrcSegmentData(unsigned bytes) override;
    void unlockSrcSegmentData() override;
    bool createBuffers(int vertices, int faces, unsigned stride) override;
    TXMeshVertexData* getSource() const { return m_pSource; }

private:
    TXMeshVertexData* m_pSource;
};

} // namespace tarnex
