/*
 * Nodes sit at a fixed stride inside blocks recorded in a table of atomic slots. Free nodes,
 * numbered by m_index, sit on a stack that is given this pool on each call. A block is constructed
 * and published in its slot before its nodes reach the stack. Memory goes back only in Release.
 */
#include "core/jobs/detail/AtomicAllocator.h"

#include <new>

namespace Qorv::Jobs::Detail {

namespace {
constexpr size_t kNodeAlignment = 64; // one cache line per node at least
}

AtomicAllocator::AtomicAllocator(const char* name, size_t payloadSize, uint32_t nodesPerBlock,
    Construct construct, Destruct destruct)
    : m_pName(name)
    , m_stride((kHeaderSize + payloadSize + kNodeAlignment - 1) / kNodeAlignment * kNodeAlignment)
    , m_nodesPerBlock(nodesPerBlock ? nodesPerBlock : 1)
    , m_construct(construct)
    , m_destruct(destruct)
{
}

AtomicAllocator::~AtomicAllocator()
{
    Release();
}

bool AtomicAllocator::Grow(uint32_t count)
{
    // Growth is by whole blocks only: a count of 100 at 32 per block adds 4 blocks, or 128 nodes;
    // a count of 0 adds none.
    for (uint32_t made = 0; made < count; made += m_nodesPerBlock) {
        if (!AddBlock())
            return false;
    }
    return true;
}

void* AtomicAllocator::Alloc()
{
    // This loops because another thread may pop the new block's nodes before this one does.
    for (;;) {
        if (PoolNode* node = m_free.Pop(*this))
            return PayloadOf(node);
        if (!AddBlock())
            return nullptr;
    }
}

void AtomicAllocator::Free(void* payload)
{
    if (payload)
        m_free.Push(*this, NodeOf(payload));
}

bool AtomicAllocator::AddBlock()
{
    if (!m_pAllocator)
        return false;
    // The slot is reserved before allocating, so concurrent growers get distinct slots and
    // distinct node indices.
    uint32_t slot = m_blockCount.fetch_add(1, std::memory_order_relaxed);
    char* block = slot < kMaxBlocks
        ? static_cast<char*>(m_pAllocator->Alloc(BlockSize(), m_pName, 0, kNodeAlignment, 0))
        : nullptr;
    if (!block)
        return false; // the slot stays empty: others may hold later slots
    for (uint32_t i = 0; i < m_nodesPerBlock; ++i) {
        PoolNode* node = new (block + i * m_stride) PoolNode;
        // Indices start at 1: with 32-node blocks, slot 1 numbers its nodes 33 to 64, and NodeAt
        // maps index 33 back to slot 1, offset 0.
        node->m_index = slot * m_nodesPerBlock + i + 1;
        if (m_construct)
            m_construct(PayloadOf(node));
    }
    // The block is stored with release before any of its nodes is pushed. NodeAt's acquire load
    // therefore finds the block for every index taken from the stack.
    m_blocks[slot].store(block, std::memory_order_release);
    for (uint32_t i = 0; i < m_nodesPerBlock; ++i)
        m_free.Push(*this, reinterpret_cast<PoolNode*>(block + i * m_stride));
    return true;
}

void AtomicAllocator::Release()
{
    uint32_t count = m_blockCount.exchange(0);
    for (uint32_t slot = 0; slot < count && slot < kMaxBlocks; ++slot) {
        char* block = m_blocks[slot].exchange(nullptr);
        if (!block)
            continue;
        for (uint32_t i = 0; m_destruct && i < m_nodesPerBlock; ++i)
            m_destruct(block + i * m_stride + kHeaderSize);
        m_pAllocator->Free(block, BlockSize());
    }
    m_free.Reopen();
}

PoolNode* AtomicAllocator::NodeAt(uint32_t index) const
{
    uint32_t slot = (index - 1) / m_nodesPerBlock;
    char* block = m_blocks[slot].load(std::memory_order_acquire);
    return reinterpret_cast<PoolNode*>(block + (index - 1) % m_nodesPerBlock * m_stride);
}

PoolNode* AtomicAllocator::NodeOf(void* payload)
{
    return reinterpret_cast<PoolNode*>(static_cast<char*>(payload) - kHeaderSize);
}

void* AtomicAllocator::PayloadOf(PoolNode* node)
{
    return reinterpret_cast<char*>(node) + kHeaderSize;
}

} // namespace Qorv::Jobs::Detail
