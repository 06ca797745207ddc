// The depot: when a thread's list of one chunk size is full, its older half
// goes here as one batch, and the next list of that size that runs empty, in
// any thread, takes a whole batch. Both moves are a few pointer writes under
// the lock, so threads that free and allocate the same sizes rarely wait for
// each other. Like cached chunks, depot chunks are in use as far as the rest
// of the heap is concerned; a request that finds no memory frees them first.
//
// A batch is a chain of chunks linked through their offset-8 words (as in a
// cache list); its first chunk links the next batch through its offset-16 word.
// The lock is held by every function here.
#include "core/allocator/GeneralAllocator.h"

#include "core/allocator/GeneralAllocatorLayout.h"
#include "core/allocator/GeneralAllocatorThreadCache.h"

namespace Qorv::Allocator {

using namespace HeapLayout;

namespace {

// Batches kept per chunk size, and bytes kept in all; more are freed into
// the heap.
constexpr uint8_t kDepotBatches = 4;
constexpr size_t kDepotBudget = 1024 * 1024;

size_t BatchBytes(size_t index)
{
    using ThreadCache = GeneralAllocator::ThreadCache;
    return kCacheCapacities[index] / 2 * ThreadCache::ChunkSizeOf(index);
}

Chunk*& NextBatch(Chunk* batch)
{
    return batch->mpPrevChunk;
}

} // namespace

bool GeneralAllocator::Deposit(size_t index, Chunk* batch)
{
    if (m_depotBatches[index] == kDepotBatches || m_nDepotBytes + BatchBytes(index) > kDepotBudget)
        return false;
    NextBatch(batch) = m_depot[index];
    m_depot[index] = batch;
    ++m_depotBatches[index];
    m_nDepotBytes += BatchBytes(index);
    return true;
}

GeneralAllocator::Chunk* GeneralAllocator::Withdraw(size_t index)
{
    Chunk* batch = m_depot[index];
    if (batch) {
        m_depot[index] = NextBatch(batch);
        --m_depotBatches[index];
        m_nDepotBytes -= BatchBytes(index);
    }
    return batch;
}

// Frees every depot chunk into the heap.
void GeneralAllocator::DrainDepot()
{
    for (size_t index = 0; index < kCachedClassCount; ++index) {
        while (Chunk* batch = Withdraw(index))
            FreeChain(batch);
    }
}

} // namespace Qorv::Allocator
