/*
 * Manages one buffer's memory as 32-byte units. create rounds the size up, fills the fixed pool of
 * 512 range records and adds one free range covering the whole buffer. allocSegment carves
 * segments from the longest free range, and freeSegment, called from a segment's destructor,
 * returns them and merges neighbours. Data arrives in three ways: the whole buffer through
 * lock/unlock, a staging copy through lockSegment/unlockSegment, or a direct segment copyData.
 * Client memory takes writes into the byte array; GL buffers take them through the renderer
 * singleton.
 */
#include "engine/txbuffer/TXBufferObject.h"

#include "core/trace/TracePoint.h"
#include "engine/txrender/TXRenderer.h"

#include <algorithm>
#include <cstring>

namespace tarnex {

namespace {
TXRenderer* renderer()
{
    return TXRenderer::s_pInstance;
}
} // namespace

TXBufferObject* TXBufferObject::create(TXRendererDefs::BufferTarget target,
    TXRendererDefs::UsageHint usage, int size, int method, int glBufferCount)
{
    // The upper bound leaves room for rounding up to a whole unit. Example: size 100 becomes 128
    // bytes, which is 4 units.
    if (size <= 0 || size > INT32_MAX - static_cast<int>(kUnit))
        return nullptr;
    auto* buffer = new TXBufferObject;
    if (buffer == nullptr)
        return nullptr;
    buffer->m_eTarget = target;
    buffer->m_eUsage = usage;
    buffer->m_uSize = (static_cast<uint32_t>(size) + kUnit - 1) / kUnit * kUnit;
    buffer->m_uUnits = buffer->m_uSize / kUnit;
    for (Block& block : buffer->m_aBlockPool)
        buffer->m_blockPool.insertLast(&block);
    if (method == kClientMemory) {
        buffer->m_pClientMemory = new uint8_t[buffer->m_uSize]();
        if (buffer->m_pClientMemory == nullptr) {
            delete buffer;
            return nullptr;
        }
    } else {
        TXRenderer* r = renderer();
        if (r == nullptr) {
            delete buffer;
            return nullptr;
        }
        buffer->m_bGLBuffers = true;
        // One to kMaxGLBuffers GL buffers are generated, each given storage of the full size with
        // no data, and the target is unbound afterwards.
        buffer->m_iGLBufferCount = std::clamp(glBufferCount, 1, kMaxGLBuffers);
        r->genBuffers(buffer->m_iGLBufferCount, buffer->m_auGLBuffers);
        for (int i = 0; i < buffer->m_iGLBufferCount; ++i) {
            r->bindBuffer(target, buffer->m_auGLBuffers[i]);
            r->bufferData(target, static_cast<int>(buffer->m_uSize), nullptr, usage);
        }
        r->bindBuffer(target, 0);
    }
    // The first record from the pool becomes the single free range covering units 0 to m_uUnits.
    Block* whole = buffer->takeBlock();
    whole->offset = 0;
    whole->length = buffer->m_uUnits;
    buffer->m_freeList.insertFirst(whole);
    return buffer;
}

TXBufferObject::~TXBufferObject()
{
    if (m_bGLBuffers && renderer() != nullptr)
        renderer()->deleteBuffers(m_iGLBufferCount, m_auGLBuffers);
    delete[] m_pClientMemory;
    delete[] m_pStaging;
    if (!m_bMapped)
        delete[] m_pLockedData;
    m_freeList.clear(false);
    m_blockPool.clear(false);
}

TXBufferObject::Block* TXBufferObject::takeBlock()
{
    return static_cast<Block*>(m_blockPool.removeFirst());
}

void TXBufferObject::returnBlock(Block* block)
{
    m_blockPool.insertFirst(block);
}

void TXBufferObject::bindCurrent()
{
    if (renderer() != nullptr)
        renderer()->bindBuffer(m_eTarget, getCurrentGLBuffer());
}

int TXBufferObject::sizeSortFunc(void*, TXLinkedList::Node* a, TXLinkedList::Node* b)
{
    // Longest first: b goes first when it is longer.
    return static_cast<Block*>(b)->length > static_cast<Block*>(a)->length ? -1 : 0;
}

int TXBufferObject::orderSortFunc(void*, TXLinkedList::Node* a, TXLinkedList::Node* b)
{
    return static_cast<Block*>(b)->offset < static_cast<Block*>(a)->offset ? -1 : 0;
}

TXBufferObjectSegment* TXBufferObject::allocSegment(int count, int stride)
{
    const int64_t bytes = static_cast<int64_t>(count) * stride;
    if (count <= 0 || stride <= 0 || bytes > static_cast<int64_t>(m_uSize))
        return nullptr;
    // Example: count 10 and stride 12 make 120 bytes, which is 4 units and a 128-byte segment.
    const auto needed = static_cast<uint32_t>((bytes + kUnit - 1) / kUnit);
    if (needed > getFreeUnits())
        return nullptr;
    // After the sort by length, longest first, the head is the only candidate. If it is too short,
    // the request fails even when scattered ranges add up to enough.
    m_freeList.sort(nullptr, &sizeSortFunc);
    auto* block = static_cast<Block*>(m_freeList.getFirst());
    if (block == nullptr || block->length < needed)
        return nullptr; // enough units, but no range long enough
    const uint32_t offset = block->offset;
    auto* segment = new TXBufferObjectSegment(
        this, static_cast<int>(needed * kUnit), static_cast<int>(offset * kUnit), stride);
    if (segment == nullptr)
        return nullptr;
    // A range used up exactly goes back to the record pool. Otherwise the range shrinks from its
    // front, so segments fill each range from low offsets up.
    if (block->length == needed) {
        m_freeList.remove(block);
        returnBlock(block);
    } else {
        block->offset += needed;
        block->length -= needed;
    }
    ++m_iSegmentCount;
    m_uUsedUnits += needed;
    return segment;
}

void TXBufferObject::freeSegment(TXBufferObjectSegment* segment)
{
    if (segment == nullptr || segment->getBufferObject() != this)
        return;
    const auto o = static_cast<uint32_t>(segment->getOffset()) / kUnit;
    const auto n = static_cast<uint32_t>(segment->getSize()) / kUnit;
    // Ranges are walked in ascending offset order, and the first match ends the walk.
    m_freeList.sort(nullptr, &orderSortFunc);
    bool merged = false;
    for (auto* b = static_cast<Block*>(m_freeList.getFirst()); b != nullptr && !merged;
         b = static_cast<Block*>(b->getNext())) {
        auto* next = static_cast<Block*>(b->getNext());
        // A gap on both sides gets a new record. It goes before b when the freed range lies below
        // b, or after b when it lies between b and the next range.
        if (o + n < b->offset
            || (b->offset + b->length < o && (next == nullptr || next->offset > o + n))) {
            Block* fresh = takeBlock();
            if (fresh == nullptr)
                break;
            fresh->offset = o;
            fresh->length = n;
            if (o + n < b->offset)
                m_freeList.insertBefore(fresh, b);
            else
                m_freeList.insertAfter(fresh, b);
            merged = true;
        } else if (o + n == b->offset) {
            b->offset = o;
            b->length += n;
            merged = true;
        } else if (o == b->offset + b->length) {
            b->length += n;
            if (next != nullptr && b->offset + b->length == next->offset) {
                b->length += next->length;
                m_freeList.remove(next);
                returnBlock(next);
            }
            merged = true;
        }
    }
    // An empty free list matches nothing in the walk, so the freed range becomes the sole record.
    if (!merged && m_freeList.getFirst() == nullptr) {
        if (Block* only = takeBlock()) {
            only->offset = o;
            only->length = n;
            m_freeList.insertFirst(only);
            merged = true;
        }
    }
    --m_iSegmentCount;
    if (!merged) {
        // Every range record is in use: the range stays counted as used.
        QORV_TRACE_ERROR("Engine", "buffer free list full: %u units not returned", n);
        return;
    }
    m_uUsedUnits -= n;
}

void* TXBufferObject::lock(bool discard)
{
    if (!m_bGLBuffers)
        return m_pClientMemory;
    TXRenderer* r = renderer();
    if (r == nullptr)
        return nullptr;
    // Only the first lock binds and maps; nested locks return the same pointer and just raise the
    // count. discard reallocates the storage first. Without mapping support, a zeroed shadow array
    // of the whole size stands in.
    if (m_iLockCount == 0) {
        bindCurrent();
        if (discard)
            r->bufferData(m_eTarget, static_cast<int>(m_uSize), nullptr, m_eUsage);
        m_bMapped = r->hasMappedBuffers();
        m_pLockedData
            = m_bMapped ? static_cast<uint8_t*>(r->mapBuffer(m_eTarget)) : new uint8_t[m_uSize]();
        if (m_pLockedData == nullptr)
            return nullptr;
    }
    ++m_iLockCount;
    return m_pLockedData;
}

int TXBufferObject::unlock()
{
    if (m_iLockCount == 0)
        return 0;
    // Only the last unlock uploads: it unmaps, or sends the shadow array with bufferData, then
    // drops the pointer. Client memory is never counted, so its unlock returns 0.
    if (--m_iLockCount > 0 || !m_bGLBuffers)
        return m_iLockCount;
    TXRenderer* r = renderer();
    if (r != nullptr) {
        bindCurrent();
        if (m_bMapped)
            r->unmapBuffer(m_eTarget);
        else
            r->bufferData(m_eTarget, static_cast<int>(m_uSize), m_pLockedData, m_eUsage);
    }
    if (!m_bMapped)
        delete[] m_pLockedData;
    m_pLockedData = nullptr;
    return 0;
}

void* TXBufferObject::lockSegment(int offset, int size)
{
    if (offset < 0 || size <= 0 || static_cast<int64_t>(offset) + size > m_uSize)
        return nullptr;
    // A new lockSegment replaces any staging array not yet uploaded.
    delete[] m_pStaging;
    m_pStaging = new uint8_t[static_cast<size_t>(size)]();
    m_iStagingOffset = offset;
    m_iStagingSize = m_pStaging != nullptr ? size : 0;
    return m_pStaging;
}

int TXBufferObject::unlockSegment()
{
    if (m_pStaging == nullptr)
        return 0;
    // The staged bytes go to their offset in client memory, or through bufferSubData into the
    // current GL buffer, which is then unbound.
    if (!m_bGLBuffers) {
        std::memcpy(
            m_pClientMemory + m_iStagingOffset, m_pStaging, static_cast<size_t>(m_iStagingSize));
    } else if (TXRenderer* r = renderer()) {
        bindCurrent();
        r->bufferSubData(m_eTarget, m_iStagingOffset, m_iStagingSize, m_pStaging);
        r->bindBuffer(m_eTarget, 0);
    }
    delete[] m_pStaging;
    m_pStaging = nullptr;
    m_iStagingSize = 0;
    return 0;
}

TXBufferObjectSegment::~TXBufferObjectSegment()
{
    if (m_pBuffer != nullptr)
        m_pBuffer->freeSegment(this);
}

int TXBufferObjectSegment::copyData(const void* source, int count)
{
    if (m_pBuffer == nullptr || m_pBuffer->getLockCount() > 0)
        return 0;
    const int64_t wanted = static_cast<int64_t>(count) * m_iStride;
    // The byte count is clamped to between 0 and the segment size. Example: count 100 and stride
    // 12 on a 128-byte segment copy 128 bytes; a zero or negative count copies nothing yet returns
    // 1.
    const int bytes = static_cast<int>(std::clamp<int64_t>(wanted, 0, m_iSize));
    if (bytes == 0)
        return 1;
    if (!m_pBuffer->usesGLBuffers()) {
        std::memcpy(m_pBuffer->getClientMemory() + m_iOffset, source, static_cast<size_t>(bytes));
        return 1;
    }
    TXRenderer* r = TXRenderer::s_pInstance;
    if (r == nullptr)
        return 0;
    r->bindBuffer(m_pBuffer->getTarget(), m_pBuffer->getCurrentGLBuffer());
    r->bufferSubData(m_pBuffer->getTarget(), m_iOffset, bytes, source);
    r->bindBuffer(m_pBuffer->getTarget(), 0);
    return 1;
}

} // namespace tarnex
