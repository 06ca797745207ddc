#pragma once
// Hands out segments of a few large buffers per segment type, so that many
// meshes share one GL buffer. A type's buffers are asked in turn; when none
// has room a new one of the type's default size (or the request's, when
// larger) is made.

#include "engine/txutility/TXLinkedList.h"

#include <cstdint>

namespace tarnex {

class TXBufferObjectSegment;

class TXBufferAllocator {
public:
    enum SegmentType : int {
        kIndexSegments = 0, // index buffer, static
        kStaticVertexSegments = 1, // vertex buffer, static
        kDynamicVertexSegments = 2 // vertex buffer, dynamic
    };
    static constexpr int kTypeCount = 3;

    // Creates the allocator on the first call: default buffer sizes of the
    // three types and how the dynamic type's buffers are made.
    static void init(int indexSize, int staticVertexSize, int dynamicVertexSize, int dynamicMethod,
        int dynamicGLBufferCount);
    static void shutdown();
    static TXBufferAllocator* getInstance() { return sm_pInstance; }

    // A new segment of count elements of the stride, or null (logged).
    TXBufferObjectSegment* getBufferObjectSegment(SegmentType type, int stride, int count);
    const TXLinkedList& getBuffers(SegmentType type) const { return m_lists[type]; }

private:
    TXBufferAllocator() = default;
    ~TXBufferAllocator();

    static TXBufferAllocator* sm_pInstance;
    TXLinkedList m_lists[kTypeCount];
    int32_t m_aiDefaultSizes[kTypeCount] = {};
    int32_t m_iDynamicMethod = 1;
    int32_t m_iDynamicGLBufferCount = 1;
};

} // namespace tarnex
