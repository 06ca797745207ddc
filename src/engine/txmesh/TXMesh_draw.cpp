// Drawing a mesh pass and writing its skinned vertices.
#include "engine/txbuffer/TXBufferObject.h"
#include "engine/txlight/TXLight.h"
#include "engine/txmesh/TXMesh.h"
#include "engine/txmesh/TXMeshVertexData.h"
#include "engine/txmesh/TXSkinner.h"
#include "engine/txrender/TXRenderer.h"

#include <algorithm>
#include <cstring>

namespace tarnex {

namespace {

using D = TXRendererDefs;

// Where the segment's data starts as the renderer wants it: an offset in a
// GPU buffer, or an address in client memory.
uint8_t* baseOf(const TXBufferObjectSegment* s)
{
    const TXBufferObject* b = s->getBufferObject();
    const auto offset = static_cast<uintptr_t>(s->getOffset());
    // A bound GL buffer takes offsets, so the offset itself is passed as the pointer; client
    // memory needs the real address.
    if (b->usesGLBuffers())
        return reinterpret_cast<uint8_t*>(offset);
    return b->getClientMemory() + offset;
}

} // namespace

void TXMesh::setupLights()
{
    TXRenderer* r = TXRenderer::s_pInstance;
    if (r == nullptr)
        return;
    const TXLightingState* state = findLightingState();
    if (state == nullptr || state->enabled == 0) {
        r->disableCap(D::kCapLighting);
        return;
    }
    // Enabled lights fill slots from 0 in list order, skipping null and disabled ones, up to the
    // renderer's maximum; every slot left over is switched off. Example: a maximum of 8 with three
    // usable lights uses slots 0 to 2 and disables 3 to 7.
    const int n = r->getMaxLights();
    r->enableCap(D::kCapLighting);
    int used = 0;
    for (uint32_t i = 0; i < m_uLightCount && used < n; ++i) {
        TXLight* light = m_apLights[i];
        if (light == nullptr || !light->isEnabled())
            continue;
        light->setupLight(static_cast<unsigned>(used++));
    }
    for (int slot = used; slot < n; ++slot)
        r->disableLight(static_cast<unsigned>(slot));
}

void TXMesh::preRenderPass(unsigned pass)
{
    TXRenderer* r = TXRenderer::s_pInstance;
    if (r != nullptr)
        r->applyLightingState(findLightingState());
    setupLights();
    TXGraphObject::preRenderPass(pass);
}

void TXMesh::renderPass(unsigned)
{
    TXRenderer* r = TXRenderer::s_pInstance;
    // A missing segment (for example, one the allocator could not give) or zero faces means
    // nothing is drawn.
    if (r == nullptr || m_pMeshData == nullptr || m_pMeshData->getVertexSegment() == nullptr
        || m_pMeshData->getIndexSegment() == nullptr || m_pMeshData->getFaceCount() == 0)
        return;
    const TXBufferObjectSegment* vertices = m_pMeshData->getVertexSegment();
    const TXBufferObjectSegment* indices = m_pMeshData->getIndexSegment();
    r->setMatrixMode(D::kModel);
    // Push and pop leave the model matrix as it was; the world matrix is applied only when it is
    // not within 1e-4 of identity.
    r->pushMatrix();
    if (!m_worldMatrix.nearlyEquals(TXMatrix44::identity(), 1e-4f))
        r->multMatrix(m_worldMatrix);
    r->bindBuffer(D::kVertexBuffer, vertices->getBufferObject()->getCurrentGLBuffer());
    r->bindBuffer(D::kIndexBuffer, indices->getBufferObject()->getCurrentGLBuffer());
    uint8_t* base = baseOf(vertices);
    const auto stride = static_cast<int>(m_pMeshData->getStride());
    // Returns whether the layout has the part. Absent parts get their array disabled rather than
    // keeping a pointer from an earlier draw.
    auto attribute = [&](D::VertexAttrib a, TXMeshVertexData::Layout part, int size,
                         D::VertexAttribDataType type, unsigned char normalized) {
        const int offset = m_pMeshData->partOffset(part);
        if (offset < 0) {
            r->disableVertexAttribArray(a);
            return false;
        }
        r->enableVertexAttribArray(a);
        r->setVertexAttribPointer(a, size, type, stride, base + offset, normalized, 0);
        return true;
    };
    // Position is always present, as three floats at offset 0 of each vertex.
    r->enableVertexAttribArray(D::kAttribPosition);
    r->setVertexAttribPointer(D::kAttribPosition, 3, D::kTypeFloat, stride, base, 0, 0);
    attribute(D::kAttribNormal, TXMeshVertexData::kNormal, 3, D::kTypeFloat, 0);
    attribute(D::kAttribTangent, TXMeshVertexData::kTangent, 3, D::kTypeFloat, 0);
    // Colour is four unsigned bytes, normalised to the range 0 to 1.
    attribute(D::kAttribColor, TXMeshVertexData::kColor, 4, D::kTypeUnsignedByte, 1);
    attribute(D::kAttribTexCoord0, TXMeshVertexData::kUV0, 2, D::kTypeFloat, 0);
    // With one UV set, the second unit reads the first set too.
    if (!attribute(D::kAttribTexCoord1, TXMeshVertexData::kUV1, 2, D::kTypeFloat, 0))
        attribute(D::kAttribTexCoord1, TXMeshVertexData::kUV0, 2, D::kTypeFloat, 0);
    // Layouts carry at most two UV sets, so units 2 and 3 stay off.
    r->disableVertexAttribArray(D::kAttribTexCoord2);
    r->disableVertexAttribArray(D::kAttribTexCoord3);
    // Three 16-bit indices per face. Example: 100 faces draw 300 indices.
    r->drawElements(D::kTriangles, static_cast<int>(m_pMeshData->getFaceCount() * 3),
        D::kTypeUnsignedShort, baseOf(indices));
    r->setMatrixMode(D::kModel);
    r->popMatrix();
}

void TXMesh::updateSkin()
{
    if (m_pMeshData == nullptr)
        return;
    // Both unlocks run even when a lock gave null, in the reverse order of locking.
    const uint8_t* src = m_pMeshData->lockSrcData();
    uint8_t* dst = m_pMeshData->lockDstData();
    if (src != nullptr && dst != nullptr) {
        if (skinningActive())
            skinVertices(src, dst);
        else
            std::memcpy(dst, src,
                static_cast<size_t>(m_pMeshData->getStride()) * m_pMeshData->getVertexCount());
    }
    m_pMeshData->unlockDstData();
    m_pMeshData->unlockSrcData();
}

// One loop for every layout: positions, normals and tangents are moved by
// the blended joint matrix, every other part of a vertex is copied.
void TXMesh::skinVertices(const uint8_t* src, uint8_t* dst)
{
    // The palette is rebuilt on every call from the skeleton's current joints.
    m_pSkinner->computePalette();
    const std::vector<TXMatrix44>& palette = m_pSkinner->getPalette();
    const TXSkinData::SkinNode& node = *m_pSkinner->getSkinNode();
    const uint32_t stride = m_pMeshData->getStride();
    // Vertices past the mesh's own are not there to write.
    const uint32_t count = std::min(node.vertexCount, m_pMeshData->getVertexCount());
    const int normalAt = m_pMeshData->partOffset(TXMeshVertexData::kNormal);
    const int tangentAt = m_pMeshData->partOffset(TXMeshVertexData::kTangent);
    for (uint32_t v = 0; v < count; ++v, src += stride, dst += stride) {
        // m holds the top three rows of the blended matrix, column by column, as 4 columns × 3
        // rows. The slot loop stops at the first zero weight because the slots are sorted
        // descending. Example: weights 0.75 and 0.25 give m = 0.75·P[a] + 0.25·P[b].
        float m[12] = {};
        const TXSkinData::VertexInfluences& inf = node.vertices[v];
        for (int k = 0; k < TXSkinData::kSlots && inf.weights[k] != 0.0f; ++k) {
            const float w = inf.weights[k];
            const float* p = palette[inf.joints[k]].m;
            for (int column = 0; column < 4; ++column) {
                for (int row = 0; row < 3; ++row)
                    m[column * 3 + row] += w * p[column * 4 + row];
            }
        }
        // The whole vertex is copied first, so colour and UV are carried over; position, normal
        // and tangent are then overwritten.
        std::memcpy(dst, src, stride);
        // memcpy lets the three floats sit at any byte offset. Only the position takes the
        // translation column. Normals and tangents get the 3×3 part and are not renormalised.
        auto transform = [&](int at, bool translate) {
            float in[3];
            std::memcpy(in, src + at, 12);
            float out[3];
            for (int row = 0; row < 3; ++row)
                out[row] = m[row] * in[0] + m[3 + row] * in[1] + m[6 + row] * in[2]
                    + (translate ? m[9 + row] : 0.0f);
            std::memcpy(dst + at, out, 12);
        };
        transform(0, true);
        if (normalAt >= 0)
            transform(normalAt, false);
        if (tangentAt >= 0)
            transform(tangentAt, false);
    }
    sm_iSkinnedVertCount += static_cast<int>(count);
}

} // namespace tarnex
