#pragma once
// A large vertex or index buffer handed out in segments of 32-byte units,
// with a free list of ranges. The memory is either a GL buffer object or a
// plain byte array (client memory).

#include "engine/txrender/TXRendererDefs.h"
#include "engine/txutility/TXLinkedList.h"

#include <cstdint>

namespace tarnex {

class TXBufferObjectSegment;

class TXBufferObject : public TXLinkedList::Node {
public:
    // A free range, in 32-byte units.
    struct Block : public TXLinkedList::Node {
        uint32_t offset = 0;
        uint32_t length = 0;
    };
    enum AllocationMethod : int { kClientMemory = 0, kGLBuffers = 1 };
    static constexpr uint32_t kUnit = 32;
    static constexpr int kMaxBlocks = 512;
    static constexpr int kMaxGLBuffers = 3;

    // A new buffer of `size` bytes rounded up to a multiple of 32; null when
    // its memory cannot be had.
    static TXBufferObject* create(TXRendererDefs::BufferTarget target,
        TXRendererDefs::UsageHint usage, int size, int method, int glBufferCount);
    ~TXBufferObject() override;
    TXBufferObject(const TXBufferObject&) = delete;
    TXBufferObject& operator=(const TXBufferObject&) = delete;

    // A segment of ceil(count * stride / 32) units from the longest free
    // range, or null when the free units do not suffice.
    TXBufferObjectSegment* allocSegment(int count, int stride);
    // Returns a segment's range to the free list, merging neighbours.
    void freeSegment(TXBufferObjectSegment* segment);
    // The whole buffer's bytes, mapped or shadowed; unlock() uploads.
    void* lock(bool discard);
    int unlock();
    // A staging array for `size` bytes at `offset`; unlockSegment() uploads it.
    void* lockSegment(int offset, int size);
    int unlockSegment();

    bool usesGLBuffers() const { return m_bGLBuffers; }
    unsigned getCurrentGLBuffer() const { return m_bGLBuffers ? m_auGLBuffers[0] : 0; }
    uint8_t* getClientMemory() const { return m_pClientMemory; }
    TXRendererDefs::BufferTarget getTarget() const { return m_eTarget; }
    uint32_t getSizeInBytes() const { return m_uSize; }
    uint32_t getUsedUnits() const { return m_uUsedUnits; }
    uint32_t getFreeUnits() const { return m_uUnits - m_uUsedUnits; }
    int getSegmentCount() const { return m_iSegmentCount; }
    int getLockCount() const { return m_iLockCount; }
    const TXLinkedList& getFreeList() const { return m_freeList; }

private:
    TXBufferObject() = default;
    Block* takeBlock();
    void returnBlock(Block* block);
    void bindCurrent();

    static int sizeSortFunc(void* context, TXLinkedList::Node* a, TXLinkedList::Node* b);
    static int orderSortFunc(void* context, TXLinkedList::Node* a, TXLinkedList::Node* b);

    uint32_t m_uSize = 0;
    uint32_t m_uUnits = 0;
    unsigned m_auGLBuffers[kMaxGLBuffers] = {};
    int m_iGLBufferCount = 0;
    uint8_t* m_pClientMemory = nullptr;
    TXRendererDefs::UsageHint m_eUsage = TXRendererDefs::kStaticDraw;
    TXRendererDefs::BufferTarget m_eTarget = TXRendererDefs::kVertexBuffer;
    TXLinkedList m_freeList;
    Block m_aBlockPool[kMaxBlocks];
    TXLinkedList m_blockPool;
    int m_iSegmentCount = 0;
    uint32_t m_uUsedUnits = 0;
    int m_iLockCount = 0;
    uint8_t* m_pLockedData = nullptr;
    bool m_bMapped = false;
    uint8_t* m_pStaging = nullptr;
    int m_iStagingSize = 0;
    int m_iStagingOffset = 0;
    bool m_bGLBuffers = false;
};

// A range of a buffer object; deleting it returns the range.
class TXBufferObjectSegment {
public:
    TXBufferObjectSegment(TXBufferObject* buffer, int size, int offset, int stride)
        : m_pBuffer(buffer)
        , m_iSize(size)
        , m_iOffset(offset)
        , m_iStride(stride)
    {
    }
    virtual ~TXBufferObjectSegment();
    TXBufferObjectSegment(const TXBufferObjectSegment&) = delete;
    TXBufferObjectSegment& operator=(const TXBufferObjectSegment&) = delete;

    // Copies count elements of the stride to the segment; 0 while the buffer
    // is locked, else 1. A count beyond the segment is cut to it.
    int copyData(const void* source, int count);

    TXBufferObject* getBufferObject() const { return m_pBuffer; }
    int getSize() const { return m_iSize; }
    int getOffset() const { return m_iOffset; }
    int getStride() const { return m_iStride; }

private:
    TXBufferObject* m_pBuffer;
    int m_iSize;
    int m_iOffset;
    int m_iStride;
};

} // namespace tarnex
