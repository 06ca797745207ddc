#pragma once
// Pool of fixed-size blocks over a lock-free free list. It grows by whole
// blocks of nodes from an allocator and gives memory back only when released,
// so a node taken and freed keeps its payload object (constructed once when
// its block was made) and stale readers of a node's link stay within memory
// the pool owns. Node indices run from 1 through a fixed table of blocks.

#include "core/allocator/ICoreAllocator.h"
#include "core/jobs/detail/TaggedStack.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Qorv::Jobs::Detail {

class AtomicAllocator {
public:
    using Construct = void (*)(void* payload);
    using Destruct = void (*)(void* payload);

    // `name` labels the blocks; the callbacks run once per node when its
    // block is made and released (null: nothing to run).
    AtomicAllocator(const char* name, size_t payloadSize, uint32_t nodesPerBlock,
        Construct construct = nullptr, Destruct destruct = nullptr);
    ~AtomicAllocator();
    AtomicAllocator(const AtomicAllocator&) = delete;
    AtomicAllocator& operator=(const AtomicAllocator&) = delete;

    void SetAllocator(Allocator::ICoreAllocator* allocator) { m_pAllocator = allocator; }

    // Adds blocks until at least `count` more nodes exist; false on failure.
    bool Grow(uint32_t count);
    // A free node's payload; an empty pool grows by one block. Null when
    // that fails.
    void* Alloc();
    void Free(void* payload);
    // Gives every block back; no node may be in use.
    void Release();

    PoolNode* NodeAt(uint32_t index) const;
    static PoolNode* NodeOf(void* payload);
    static void* PayloadOf(PoolNode* node);

private:
    static constexpr uint32_t kMaxBlocks = 2048;
    static constexpr size_t kHeaderSize = sizeof(PoolNode);

    bool AddBlock();
    size_t BlockSize() const { return m_stride * m_nodesPerBlock; }

    const char* m_pName;
    size_t m_stride;
    uint32_t m_nodesPerBlock;
    Construct m_construct;
    Destruct m_destruct;
    Allocator::ICoreAllocator* m_pAllocator = nullptr;
    std::atomic<uint32_t> m_blockCount {0}; // slots reserved in m_blocks
    std::atomic<char*> m_blocks[kMaxBlocks] = {};
    TaggedStack m_free;
};

} // namespace Qorv::Jobs::Detail
