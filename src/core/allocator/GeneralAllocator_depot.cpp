// The depot: when a thread's list of one chunk size is full, its older half
// goes here as one batch, and a list of that size that runs empty takes a
// whole batch. Both moves are a few pointer writes under the lock.
//
// A batch remembers the cache that gave it back. A list takes its own
// thread's batches (and those of threads that ended) before anything else,
// and another live thread's only when the heap has no free block for a batch
// of its own: chunks that pass between threads end up next to the other
// thread's blocks, and two threads writing blocks that share a cache line
// slow each other down on every call.
//
// Like cached chunks, depot chunks are in use as far as the rest of the heap
// is concerned; a request that finds no memory frees them first.
//
// A batch is a chain of chunks linked through their offset-8 words (as in a
// cache list); its first chunk links the next batch through its offset-16
// word and holds its owner in its offset-24 word. The lock is held by every
// function here.
#include "core/allocator/GeneralAllocator.h"

#include "core/allocator/GeneralAllocatorLayout.h"
#include "core/allocator/GeneralAllocatorThreadCache.h"

#include <cstring>

namespace Qorv::Allocator {

using namespace HeapLayout;

namespace {

// For each thread that has a cache of the heap, the depot keeps up to this
// many batches of each chunk size (but at most kMaxBatches), and this many
// bytes in all; more are freed into the heap. Threads that each keep to
// their own batches need room of their own.
constexpr uint32_t kBatchesPerCache = 4;
constexpr uint32_t kMaxBatches = 32;
constexpr size_t kBytesPerCache = 1024 * 1024;

size_t BatchBytes(size_t index)
{
    using ThreadCache = GeneralAllocator::ThreadCache;
    return kCacheCapacities[index] / 2 * ThreadCache::ChunkSizeOf(index);
}

Chunk*& NextBatch(Chunk* batch)
{
    return batch->mpPrevChunk;
}

const void* OwnerOf(const Chunk* batch)
{
    const void* owner;
    std::memcpy(&owner, &batch->mpNextSizeChunk, sizeof owner);
    return owner;
}

void SetOwner(Chunk* batch, const void* owner)
{
    std::memcpy(&batch->mpNextSizeChunk, &owner, sizeof owner);
}

} // namespace

bool GeneralAllocator::Deposit(size_t index, Chunk* batch, const ThreadCache* owner)
{
    uint32_t caches = m_nCacheCount ? m_nCacheCount : 1;
    uint32_t batches = caches * kBatchesPerCache;
    if (m_depotBatches[index] >= (batches < kMaxBatches ? batches : kMaxBatches)
        || m_nDepotBytes + BatchBytes(index) > caches * kBytesPerCache)
        return false;
    SetOwner(batch, owner);
    NextBatch(batch) = m_depot[index];
    m_depot[index] = batch;
    ++m_depotBatches[index];
    m_nDepotBytes += BatchBytes(index);
    return true;
}

// The newest batch of `taker` or of no owner; with `taker` null any batch.
GeneralAllocator::Chunk* GeneralAllocator::Withdraw(size_t index, const ThreadCache* taker)
{
    Chunk** link = &m_depot[index];
    while (taker && *link && OwnerOf(*link) != taker && OwnerOf(*link))
        link = &NextBatch(*link);
    Chunk* batch = *link;
    if (batch) {
        *link = NextBatch(batch);
        --m_depotBatches[index];
        m_nDepotBytes -= BatchBytes(index);
    }
    return batch;
}

// The batches of a cache that goes away serve any thread from now on.
void GeneralAllocator::DisownBatches(const ThreadCache* owner)
{
    for (Chunk* stack : m_depot)
        for (Chunk* batch = stack; batch; batch = NextBatch(batch))
            if (OwnerOf(batch) == owner)
                SetOwner(batch, nullptr);
}

// Frees every depot chunk into the heap.
void GeneralAllocator::DrainDepot()
{
    for (size_t index = 0; index < kCachedClassCount; ++index) {
        while (Chunk* batch = Withdraw(index, nullptr))
            FreeChain(batch);
    }
}

} // namespace Qorv::Allocator
