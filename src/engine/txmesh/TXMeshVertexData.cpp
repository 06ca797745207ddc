/*
 * Vertex and index storage in three kinds. CPU keeps interleaved vertices in memory. Static puts
 * them in a segment from the buffer allocator. Dynamic gets its own vertex segment copied from a
 * source and borrows that source's index segment. readVertexData serves the CPU and static kinds:
 * it derives the layout and stride from the source's attributes, calls the kind's createBuffers,
 * writes the interleaved vertices through lockDstSegmentData, and computes the box and sphere.
 * Every lock has a matching unlock.
 */
#include "engine/txmesh/TXMeshVertexData.h"

#include "engine/txbuffer/TXBufferAllocator.h"
#include "engine/txbuffer/TXBufferObject.h"
#include "engine/txmodel/TXMeshSource.h"
#include "engine/txrender/TXRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace tarnex {

namespace {

// Null without an allocator or for a count of 0 or less, so a mesh without faces gets no index
// segment.
TXBufferObjectSegment* segmentOf(TXBufferAllocator::SegmentType type, unsigned stride, int count)
{
    TXBufferAllocator* allocator = TXBufferAllocator::getInstance();
    if (allocator == nullptr || count <= 0)
        return nullptr;
    return allocator->getBufferObjectSegment(type, static_cast<int>(stride), count);
}

// Moves the cursor past the written floats so that the next attribute follows directly.
void putFloats(uint8_t*& out, const float* values, int n)
{
    std::memcpy(out, values, sizeof(float) * static_cast<size_t>(n));
    out += sizeof(float) * static_cast<size_t>(n);
}

} // namespace

TXMeshVertexData::~TXMeshVertexData()
{
    // The index segment is deleted only when owned, since dynamic data borrows its source's
    // segment.
    delete m_pVertexSegment;
    if (m_bOwnsIndexSegment)
        delete m_pIndexSegment;
}

// The position always takes bytes 0 to 11. Example: with normals and UV0, kUV0 is at 12 + 12 = 24
// and kColor gives -1. A part of 0 matches nothing in the order and also gives -1.
int TXMeshVertexData::partOffset(Layout part) const
{
    if (part != 0 && !(m_uLayout & part))
        return -1;
    int offset = 12;
    // Must follow the order in which readVertexData writes the attributes.
    const Layout order[5] = {kNormal, kTangent, kColor, kUV0, kUV1};
    const int sizes[5] = {12, 12, 4, 8, 8};
    for (int i = 0; i < 5; ++i) {
        if (order[i] == part)
            return offset;
        if (m_uLayout & order[i])
            offset += sizes[i];
    }
    return -1;
}

uint8_t* TXMeshVertexData::lockSrcData()
{
    // Only the CPU kind exposes source vertices here.
    return m_eKind == kCPU ? m_pCPUVertices.get() : nullptr;
}

uint8_t* TXMeshVertexData::lockDstData()
{
    if (m_eKind == kCPU)
        return m_pCPUVertices.get();
    if (m_pVertexSegment == nullptr)
        return nullptr;
    // Maps the whole buffer, then steps to this segment's start.
    auto* base = static_cast<uint8_t*>(m_pVertexSegment->getBufferObject()->lock(false));
    return base != nullptr ? base + m_pVertexSegment->getOffset() : nullptr;
}

void TXMeshVertexData::unlockDstData()
{
    if (m_eKind != kCPU && m_pVertexSegment != nullptr)
        m_pVertexSegment->getBufferObject()->unlock();
}

uint8_t* TXMeshVertexData::lockDstSegmentData(unsigned bytes)
{
    if (m_eKind == kCPU)
        return m_pCPUVertices.get();
    if (m_pVertexSegment == nullptr)
        return nullptr;
    return static_cast<uint8_t*>(m_pVertexSegment->getBufferObject()->lockSegment(
        m_pVertexSegment->getOffset(), static_cast<int>(bytes)));
}

uint8_t* TXMeshVertexData::lockSrcSegmentData(unsigned)
{
    return m_eKind == kCPU ? m_pCPUVertices.get() : nullptr;
}

void TXMeshVertexData::unlockDstSegmentData()
{
    if (m_eKind != kCPU && m_pVertexSegment != nullptr)
        m_pVertexSegment->getBufferObject()->unlockSegment();
}

bool TXMeshVertexData::createBuffers(int vertices, int faces, unsigned stride)
{
    // CPU kind: the vertices in memory, the indices in an index segment.
    m_pCPUVertices.reset(new uint8_t[static_cast<size_t>(std::max(vertices, 1)) * stride]());
    m_pIndexSegment = segmentOf(TXBufferAllocator::kIndexSegments, 2, faces * 3);
    return m_pCPUVertices != nullptr;
}

bool TXMeshVertexData::readVertexData(const TXMeshSource* source)
{
    if (source == nullptr || !source->hasPositions())
        return false;
    m_uVertexCount = source->vertexCount;
    m_uFaceCount = source->faceCount;
    m_uCullingMode = source->cullingMode;
    const TXRenderer* renderer = TXRenderer::s_pInstance;
    m_uLayout = 0;
    m_uStride = 12;
    // Example: positions, normals and UV0 give a stride of 12 + 12 + 8 = 32 bytes.
    auto add = [&](bool present, Layout bit, uint32_t bytes) {
        if (present) {
            m_uLayout |= bit;
            m_uStride += bytes;
        }
    };
    add(source->hasNormals(), kNormal, 12);
    // Tangents are kept only when a renderer exists and accepts tangent attributes.
    add(source->hasTangents() && renderer != nullptr && renderer->hasTangentAttributes(), kTangent,
        12);
    add(source->hasColors(), kColor, 4);
    add(source->uvSetCount >= 1 && source->hasUVs(0), kUV0, 8);
    add(source->uvSetCount >= 2 && source->hasUVs(1), kUV1, 8);
    if (!createBuffers(static_cast<int>(m_uVertexCount), static_cast<int>(m_uFaceCount), m_uStride))
        return false;
    // faceCount · 3 indices, matching the segment size requested in createBuffers.
    if (m_pIndexSegment != nullptr && m_uFaceCount != 0)
        m_pIndexSegment->copyData(source->getFaceData(), static_cast<int>(m_uFaceCount * 3));

    // Starts inverted so that the first position sets both corners.
    TXVector3 lo {FLT_MAX, FLT_MAX, FLT_MAX};
    TXVector3 hi {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    // Null when no vertex segment exists; the bounds below are still computed.
    uint8_t* out = lockDstSegmentData(m_uStride * m_uVertexCount);
    for (uint32_t i = 0; i < m_uVertexCount; ++i) {
        const TXVector3 p = source->getVertexPosition(i);
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
        if (out == nullptr)
            continue;
        putFloats(out, &p.x, 3);
        if (m_uLayout & kNormal) {
            const TXVector3 n = source->getVertexNormal(i);
            putFloats(out, &n.x, 3);
        }
        if (m_uLayout & kTangent) {
            const TXVector3 t = source->getVertexTangent(i);
            putFloats(out, &t.x, 3);
        }
        if (m_uLayout & kColor) {
            const uint32_t c = source->getVertexColor(i);
            // Lowest byte first: 0xFF0000FF is stored as FF, 00, 00, FF.
            const uint8_t rgba[4] = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 24)};
            std::memcpy(out, rgba, 4);
            out += 4;
        }
        for (int set = 0; set < 2; ++set) {
            if (!(m_uLayout & (set == 0 ? kUV0 : kUV1)))
                continue;
            float uv[2];
            source->getVertexUV(i, set, uv);
            putFloats(out, uv, 2);
        }
    }
    unlockDstSegmentData();
    m_box = TXAABB(lo, hi);
    // Centred on the box, with the radius set by the farthest vertex. Example: (0, 0, 0) and (2,
    // 0, 0) give centre (1, 0, 0) and radius 1.
    m_sphere.center = m_box.center;
    float radius = 0.0f;
    for (uint32_t i = 0; i < m_uVertexCount; ++i)
        radius = std::max(radius, (source->getVertexPosition(i) - m_box.center).length());
    m_sphere.radius = radius;
    return true;
}

TXCPUMeshData::TXCPUMeshData(const TXMeshSource* source)
    : TXMeshVertexData(kCPU)
{
    // Validity reflects the whole read, including the CPU buffer allocation.
    m_bValid = readVertexData(source);
}

TXStaticMeshData::TXStaticMeshData(const TXMeshSource* source)
    : TXMeshVertexData(kStatic)
{
    m_bValid = readVertexData(source);
}

bool TXStaticMeshData::createBuffers(int vertices, int faces, unsigned stride)
{
    // Returns true even when either segment is null; the vertex writes are then skipped.
    m_pVertexSegment = segmentOf(TXBufferAllocator::kStaticVertexSegments, stride, vertices);
    m_pIndexSegment = segmentOf(TXBufferAllocator::kIndexSegments, 2, faces * 3);
    return true;
}

TXDynamicMeshData::TXDynamicMeshData(TXMeshVertexData* source)
    : TXMeshVertexData(kDynamic)
    , m_pSource(source)
{
    // The index segment is borrowed from the source below, so the destructor must not delete it.
    m_bOwnsIndexSegment = false;
    if (m_pSource == nullptr)
        return;
    // Held until the destructor releases it; the source-side locks below forward to it.
    m_pSource->addRef();
    m_uLayout = source->getLayout();
    m_uStride = source->getStride();
    m_uVertexCount = source->getVertexCount();
    m_uFaceCount = source->getFaceCount();
    m_uCullingMode = source->getCullingMode();
    // Dynamic createBuffers ignores the face count and makes only the vertex segment.
    createBuffers(static_cast<int>(m_uVertexCount), static_cast<int>(m_uFaceCount), m_uStride);
    if (m_pVertexSegment != nullptr) {
        // copyData takes a count in vertices here, while the index copy takes a count in indices.
        m_pVertexSegment->copyData(m_pSource->lockSrcData(), static_cast<int>(m_uVertexCount));
        m_pSource->unlockSrcData();
    }
    // Set after createBuffers, because the dynamic createBuffers makes no index segment.
    m_pIndexSegment = source->getIndexSegment();
    m_sphere = source->getBoundingSphere();
    m_box = source->getBox();
}

TXDynamicMeshData::~TXDynamicMeshData()
{
    if (m_pSource != nullptr)
        m_pSource->release();
}

uint8_t* TXDynamicMeshData::lockSrcData()
{
    // Source vertices come from the shared source, not from this copy.
    return m_pSource != nullptr ? m_pSource->lockSrcData() : nullptr;
}

void TXDynamicMeshData::unlockSrcData()
{
    if (m_pSource != nullptr)
        m_pSource->unlockSrcData();
}

uint8_t* TXDynamicMeshData::lockSrcSegmentData(unsigned bytes)
{
    return m_pSource != nullptr ? m_pSource->lockSrcSegmentData(bytes) : nullptr;
}

void TXDynamicMeshData::unlockSrcSegmentData()
{
    if (m_pSource != nullptr)
        m_pSource->unlockSrcSegmentData();
}

bool TXDynamicMeshData::createBuffers(int vertices, int, unsigned stride)
{
    // Requests a segment in the dynamic pool for this mesh's own vertices.
    m_pVertexSegment = segmentOf(TXBufferAllocator::kDynamicVertexSegments, stride, vertices);
    return true;
}

} // namespace tarnex
