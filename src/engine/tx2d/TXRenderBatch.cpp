/*
 * Implements the batch. It holds one index store and one interleaved vertex store whose per-vertex
 * layout is position, then texture coordinate, then colour; init sizes both from the element type
 * and capacity. Drawing code writes positions and texture coordinates through positionAt and
 * texCoordAt, calls setupQuad to add six 16-bit indices, then calls addAQuad to count the quad.
 * The setters flush pending quads when texture, blend or colour state changes. flushBatch binds
 * the interleaved arrays, picks a 2-D program and issues one indexed draw, using identity model
 * and view matrices because positions are already in view space.
 */
#include "engine/tx2d/TXRenderBatch.h"

#include "engine/tx2d/TXGraphics.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txutility/TXMemoryTracking.h"

#include <cstring>
#include <initializer_list>

namespace tarnex {

const int TXRenderBatch::m_aElementTypeVertexCounts[3] = {1, 2, 3};
const TXRendererDefs::DrawMode TXRenderBatch::m_aElementTypeMapping[3]
    = {TXRendererDefs::kPoints, TXRendererDefs::kLines, TXRendererDefs::kTriangles};
const int TXRenderBatch::m_aGLDataTypeSizes[9] = {0, 1, 1, 1, 2, 2, 4, 4, 4};

namespace {
constexpr int kMemoryTag = 0;

// Types outside 0 to 8 count as size 0.
int typeSize(TXRendererDefs::VertexAttribDataType type)
{
    return type >= 0 && type <= 8 ? TXRenderBatch::m_aGLDataTypeSizes[type] : 0;
}

// Rounds up to a multiple of 4; for example, 6 becomes 8 and 12 stays 12.
int paddedTo4(int bytes)
{
    return (bytes + 3) & ~3;
}
} // namespace

TXRenderBatch::~TXRenderBatch()
{
    freeStores();
}

void TXRenderBatch::freeStores()
{
    TXMemoryTracking::free(m_pIndices, kMemoryTag);
    TXMemoryTracking::free(m_pVertices, kMemoryTag);
    // The position, texture coordinate and colour pointers point into the vertex store, so they
    // are cleared with it.
    m_pIndices = m_pVertices = m_pPositions = m_pTexCoords = m_pColors = nullptr;
    m_iIndexStoreSize = m_iVertexStoreSize = 0;
    m_iElementCapacity = m_iElementCount = 0;
    m_iVertexCapacity = m_iVertexCount = 0;
}

void TXRenderBatch::init(ElementType type, int capacity)
{
    // An out-of-range type falls back to kPoints.
    m_eElementType = type >= kPoints && type <= kTriangles ? type : kPoints;
    if (capacity <= 0) {
        freeStores();
        return;
    }
    const int perElement = m_aElementTypeVertexCounts[m_eElementType];
    // For example, 1000 triangles with a 2-byte index type need 1000 × 3 × 2 = 6000 bytes.
    const int indexBytes = capacity * perElement * typeSize(m_eIndexType);
    // Stores only grow; a smaller capacity reuses the existing allocation.
    if (indexBytes > m_iIndexStoreSize) {
        TXMemoryTracking::free(m_pIndices, kMemoryTag);
        m_pIndices = static_cast<uint8_t*>(
            TXMemoryTracking::malloc(static_cast<size_t>(indexBytes), kMemoryTag));
        m_iIndexStoreSize = m_pIndices != nullptr ? indexBytes : 0;
    }
    const int positionBytes = paddedTo4(3 * typeSize(m_ePositionType));
    const int texCoordBytes = paddedTo4(2 * typeSize(m_eTexCoordType));
    const int colorBytes = 4 * typeSize(m_eColorType);
    // If each type is 4 bytes, the stride is 12 + 8 + 16 = 36, so 3000 vertices take 108000 bytes.
    const int stride = positionBytes + texCoordBytes + colorBytes;
    const int vertexBytes = capacity * perElement * stride;
    if (vertexBytes > m_iVertexStoreSize) {
        TXMemoryTracking::free(m_pVertices, kMemoryTag);
        m_pVertices = static_cast<uint8_t*>(
            TXMemoryTracking::malloc(static_cast<size_t>(vertexBytes), kMemoryTag));
        m_iVertexStoreSize = m_pVertices != nullptr ? vertexBytes : 0;
    }
    // If either allocation fails, both stores are freed, leaving capacity 0, so hasRoom is false
    // from then on.
    if (m_pIndices == nullptr || m_pVertices == nullptr) {
        m_eElementType = kPoints;
        freeStores();
        return;
    }
    m_pPositions = m_pVertices;
    m_pTexCoords = m_pVertices + positionBytes;
    m_pColors = m_pVertices + positionBytes + texCoordBytes;
    m_iStride = stride;
    m_iElementCapacity = capacity;
    m_iVertexCapacity = capacity * perElement;
    m_iElementCount = 0;
    m_iVertexCount = 0;
}

// The index is not range-checked here; callers check hasRoom first.
float* TXRenderBatch::positionAt(int vertex)
{
    return reinterpret_cast<float*>(m_pPositions + static_cast<size_t>(vertex) * m_iStride);
}

float* TXRenderBatch::texCoordAt(int vertex)
{
    return reinterpret_cast<float*>(m_pTexCoords + static_cast<size_t>(vertex) * m_iStride);
}

float* TXRenderBatch::colorAt(int vertex)
{
    return reinterpret_cast<float*>(m_pColors + static_cast<size_t>(vertex) * m_iStride);
}

void TXRenderBatch::setColor(const TXColor& color)
{
    // With vertex colours, setupQuad writes the colour per vertex, so a change needs no flush.
    // Otherwise one colour applies to the whole draw, so pending quads are drawn first with the
    // old colour.
    if (!m_bVertexColors && !(color == m_color))
        flushBatch(1);
    m_color = color;
}

void TXRenderBatch::setBlendFunc(
    TXRendererDefs::BlendFunc source, TXRendererDefs::BlendFunc destination)
{
    if (source == m_eSource && destination == m_eDestination)
        return;
    flushBatch(1);
    m_eSource = source;
    m_eDestination = destination;
}

void TXRenderBatch::setTexture(TXTexture* texture)
{
    if (texture == m_pTexture)
        return;
    flushBatch(1);
    m_pTexture = texture;
}

void TXRenderBatch::setupQuad()
{
    // Two triangles (corners 2, 0, 3 and 3, 1, 0) need six index slots.
    if (!hasRoom() || (m_iElementCount * 3 + 6) * 2 > m_iIndexStoreSize)
        return;
    const auto v = static_cast<uint16_t>(m_iVertexCount);
    const uint16_t quad[6] = {static_cast<uint16_t>(v + 2), v, static_cast<uint16_t>(v + 3),
        static_cast<uint16_t>(v + 3), static_cast<uint16_t>(v + 1), v};
    // The quad's indices start at element count × 3 indices × 2 bytes.
    std::memcpy(m_pIndices + static_cast<size_t>(m_iElementCount) * 3 * 2, quad, sizeof quad);
    if (m_bVertexColors) {
        for (int i = 0; i < 4; ++i)
            std::memcpy(colorAt(m_iVertexCount + i), m_color.data(), 16);
    }
}

void TXRenderBatch::addAQuad()
{
    if (!hasRoom())
        return;
    m_iElementCount += 2;
    m_iVertexCount += 4;
    // Flushes with a margin. With element capacity 1000, the flush comes at 996 elements, which is
    // 498 quads or 1992 vertices, well before the vertex limit of 2992.
    if (m_iElementCount >= m_iElementCapacity - 4 || m_iVertexCount >= m_iVertexCapacity - 8)
        flushBatch(1);
}

void TXRenderBatch::flushBatch(unsigned char reset)
{
    TXRenderer* r = TXRenderer::s_pInstance;
    // With nothing to draw or no renderer, the counts are left as they are.
    if (m_iElementCount < 1 || r == nullptr)
        return;
    r->setMatrixMode(TXRendererDefs::kModel);
    r->pushMatrix();
    r->loadIdentity();
    r->setMatrixMode(TXRendererDefs::kView);
    r->pushMatrix();
    r->loadIdentity();

    // Turns off the attributes that the 2-D programs do not read.
    for (auto a : {TXRendererDefs::kAttribNormal, TXRendererDefs::kAttribTangent,
             TXRendererDefs::kAttribTexCoord1, TXRendererDefs::kAttribTexCoord2,
             TXRendererDefs::kAttribTexCoord3})
        r->disableVertexAttribArray(a);
    r->enableVertexAttribArray(TXRendererDefs::kAttribPosition);
    r->setVertexAttribPointer(
        TXRendererDefs::kAttribPosition, 3, m_ePositionType, m_iStride, m_pPositions, 0, 0);
    if (m_bTextured) {
        r->enableTexture(0);
        r->bindTexture(0, m_pTexture);
        r->enableVertexAttribArray(TXRendererDefs::kAttribTexCoord0);
        r->setVertexAttribPointer(
            TXRendererDefs::kAttribTexCoord0, 2, m_eTexCoordType, m_iStride, m_pTexCoords, 0, 0);
    } else {
        r->disableTexture(0);
        r->disableVertexAttribArray(TXRendererDefs::kAttribTexCoord0);
    }
    if (m_bBlending) {
        r->enableCap(TXRendererDefs::kCapBlend);
        r->setBlendFunc(m_eSource, m_eDestination);
    } else {
        r->disableCap(TXRendererDefs::kCapBlend);
    }
    if (m_bVertexColors) {
        r->enableVertexAttribArray(TXRendererDefs::kAttribColor);
        r->setVertexAttribPointer(
            TXRendererDefs::kAttribColor, 4, m_eColorType, m_iStride, m_pColors, 0, 0);
    } else {
        r->disableVertexAttribArray(TXRendererDefs::kAttribColor);
        r->setColor(m_color, TXColor::kReplace, TXColor::kAll);
    }
    // Vertex colours select the vertex-colour program, texturing selects constant colour times
    // texture, and otherwise a plain constant colour is used.
    TXGraphics::activate2DProgram(m_bVertexColors ? TXGraphics::kProgramVertexColorTexturing
            : m_bTextured                         ? TXGraphics::kProgramConstantColorTexturing
                                                  : TXGraphics::kProgramConstantColor);
    const int perElement = m_aElementTypeVertexCounts[m_eElementType];
    // The count is elements × vertices per element, which equals the index count: 6 per quad for
    // triangles.
    r->drawElements(m_aElementTypeMapping[m_eElementType], m_iElementCount * perElement,
        m_eIndexType, m_pIndices);
    // Pops in the reverse order of the pushes, restoring the caller's view and model matrices.
    r->setMatrixMode(TXRendererDefs::kView);
    r->popMatrix();
    r->setMatrixMode(TXRendererDefs::kModel);
    r->popMatrix();
    // A zero `reset` keeps the pending quads so they can be drawn again.
    if (reset) {
        m_iElementCount = 0;
        m_iVertexCount = 0;
    }
}

} // namespace tarnex
