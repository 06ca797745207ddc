/*
 * Keeps one shared allocator that hands out segments from per-type lists of buffer objects. init
 * creates it once and sets each type's default buffer size and how dynamic buffers are made.
 * getBufferObjectSegment asks each listed buffer for room; when none has room it makes a new
 * buffer and puts it at the head of the list, so the newest buffer is tried first next time.
 */
#include "engine/txbuffer/TXBufferAllocator.h"

#include "core/trace/TracePoint.h"
#include "engine/txbuffer/TXBufferObject.h"

#include <algorithm>

namespace tarnex {

TXBufferAllocator* TXBufferAllocator::sm_pInstance = nullptr;

void TXBufferAllocator::init(int indexSize, int staticVertexSize, int dynamicVertexSize,
    int dynamicMethod, int dynamicGLBufferCount)
{
    // Later calls only update the sizes and dynamic settings of the existing instance.
    if (sm_pInstance == nullptr)
        sm_pInstance = new TXBufferAllocator;
    if (sm_pInstance == nullptr)
        return;
    sm_pInstance->m_aiDefaultSizes[kIndexSegments] = indexSize;
    sm_pInstance->m_aiDefaultSizes[kStaticVertexSegments] = staticVertexSize;
    sm_pInstance->m_aiDefaultSizes[kDynamicVertexSegments] = dynamicVertexSize;
    sm_pInstance->m_iDynamicMethod = dynamicMethod;
    sm_pInstance->m_iDynamicGLBufferCount = dynamicGLBufferCount;
}

void TXBufferAllocator::shutdown()
{
    delete sm_pInstance;
    sm_pInstance = nullptr;
}

TXBufferAllocator::~TXBufferAllocator()
{
    for (TXLinkedList& list : m_lists)
        list.clear(true);
}

TXBufferObjectSegment* TXBufferAllocator::getBufferObjectSegment(
    SegmentType type, int stride, int count)
{
    if (type < 0 || type >= kTypeCount)
        return nullptr;
    for (auto* n = m_lists[type].getFirst(); n != nullptr; n = n->getNext()) {
        if (TXBufferObjectSegment* segment
            = static_cast<TXBufferObject*>(n)->allocSegment(count, stride))
            return segment;
    }
    const int64_t request = static_cast<int64_t>(stride) * count;
    TXBufferObjectSegment* segment = nullptr;
    // The request is kept positive and at most INT32_MAX/2, so the int cast and later rounding
    // stay in range. Example: stride 32 and count 100 give 3200 bytes; with a default of 65536,
    // the new buffer holds 65536.
    if (request > 0 && request <= INT32_MAX / 2) {
        const int size = std::max(static_cast<int>(request), m_aiDefaultSizes[type]);
        const bool dynamic = type == kDynamicVertexSegments;
        // Index segments get an index buffer and the others a vertex buffer. Only the dynamic type
        // uses its configured method and GL buffer count; static types get one GL buffer.
        TXBufferObject* buffer = TXBufferObject::create(
            type == kIndexSegments ? TXRendererDefs::kIndexBuffer : TXRendererDefs::kVertexBuffer,
            dynamic ? TXRendererDefs::kDynamicDraw : TXRendererDefs::kStaticDraw, size,
            dynamic ? m_iDynamicMethod : TXBufferObject::kGLBuffers,
            dynamic ? m_iDynamicGLBufferCount : 1);
        if (buffer != nullptr) {
            m_lists[type].insertFirst(buffer);
            segment = buffer->allocSegment(count, stride);
        }
    }
    if (segment == nullptr)
        QORV_TRACE_ERROR("Engine",
            "TXBufferAllocator::getBufferObjectSegment - Buffer object stride %i and "
            "type %i ran out of room.",
            stride, type);
    return segment;
}

} // namespace tarnex
