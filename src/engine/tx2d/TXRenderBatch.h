#pragma once
// Collects quads of one texture, colour and blend setting and draws them
// with one indexed draw call. Vertices are stored already transformed (view
// space); the caller's projection applies.

#include "engine/txmath/TXColor.h"
#include "engine/txrender/TXRendererDefs.h"

#include <cstdint>

namespace tarnex {

class TXTexture;

class TXRenderBatch {
public:
    enum ElementType : int { kPoints = 0, kLines = 1, kTriangles = 2 };
    static const int m_aElementTypeVertexCounts[3];
    static const TXRendererDefs::DrawMode m_aElementTypeMapping[3];
    static const int m_aGLDataTypeSizes[9];

    TXRenderBatch() = default;
    ~TXRenderBatch();
    TXRenderBatch(const TXRenderBatch&) = delete;
    TXRenderBatch& operator=(const TXRenderBatch&) = delete;

    // Room for `capacity` elements; 0 or less frees the stores. A failed
    // allocation leaves an empty batch of capacity 0.
    void init(ElementType type, int capacity);
    // These flush pending quads first when the value changes (the colour only
    // without vertex colours).
    void setColor(const TXColor& color);
    void setBlendFunc(TXRendererDefs::BlendFunc source, TXRendererDefs::BlendFunc destination);
    void setTexture(TXTexture* texture);
    // Writes the indices (and vertex colours) of the next quad.
    void setupQuad();
    // Counts the quad; flushes when the stores are nearly full.
    void addAQuad();
    // Draws the pending quads; empties the batch when `reset` is set.
    void flushBatch(unsigned char reset);

    // Where the next quad's four vertices go (positions: 3 floats each at
    // the stride; texture coordinates: 2 floats each).
    float* positionAt(int vertex);
    float* texCoordAt(int vertex);
    float* colorAt(int vertex);
    // Room for one more quad (with the index slots it needs).
    bool hasRoom() const { return m_iVertexCount + 4 <= m_iVertexCapacity; }

    int getElementCount() const { return m_iElementCount; }
    int getVertexCount() const { return m_iVertexCount; }
    int getElementCapacity() const { return m_iElementCapacity; }
    int getVertexCapacity() const { return m_iVertexCapacity; }
    int getStride() const { return m_iStride; }
    const TXColor& getColor() const { return m_color; }
    TXTexture* getTexture() const { return m_pTexture; }

    // Set directly by the user.
    uint8_t m_bVertexColors = 0;
    uint8_t m_bBlending = 0;
    uint8_t m_bTextured = 0;

private:
    void freeStores();

    TXRendererDefs::VertexAttribDataType m_eIndexType = TXRendererDefs::kTypeUnsignedShort;
    uint8_t* m_pIndices = nullptr;
    int32_t m_iElementCapacity = 0;
    int32_t m_iElementCount = 0;
    int32_t m_iVertexCapacity = 0;
    int32_t m_iVertexCount = 0;
    TXRendererDefs::VertexAttribDataType m_ePositionType = TXRendererDefs::kTypeFloat;
    TXRendererDefs::VertexAttribDataType m_eTexCoordType = TXRendererDefs::kTypeFloat;
    TXRendererDefs::VertexAttribDataType m_eColorType = TXRendererDefs::kTypeFloat;
    uint8_t* m_pVertices = nullptr;
    uint8_t* m_pPositions = nullptr;
    uint8_t* m_pTexCoords = nullptr;
    uint8_t* m_pColors = nullptr;
    int32_t m_iStride = 0;
    TXColor m_color = TXColor::white();
    TXRendererDefs::BlendFunc m_eSource = TXRendererDefs::kBlendZero;
    TXRendererDefs::BlendFunc m_eDestination = TXRendererDefs::kBlendZero;
    TXTexture* m_pTexture = nullptr; // not counted
    ElementType m_eElementType = kPoints;
    int32_t m_iIndexStoreSize = 0;
    int32_t m_iVertexStoreSize = 0;
};

} // namespace tarnex
