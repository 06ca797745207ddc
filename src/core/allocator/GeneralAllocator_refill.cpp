// Refilling a thread's empty cache list under the lock. The sources, in
// order: the thread's own batch from the depot (or one of a thread that
// ended); chunks cut side by side from one free block of the heap (bins or
// top chunk, as a plain request of the batch's size would find it) that
// holds the whole batch; another thread's batch from the depot; the free
// chunks of exactly the list's size that wait in their small bin; the
// request alone, when the heap would have to grow or map for the batch.
// A list thus keeps to memory of its own thread as long as the heap has
// room (see GeneralAllocator_depot.cpp), and scattered chunks of other
// threads are taken only before the heap grows.
//
// Free chunks of other sizes than the list's are left alone: one used whole
// for a smaller size would come back to another list and, given back, be
// found again by the next refill, one chunk at a time.
#include "core/allocator/GeneralAllocator.h"

#include "core/allocator/GeneralAllocatorLayout.h"
#include "core/allocator/GeneralAllocatorThreadCache.h"

namespace Qorv::Allocator {

using namespace HeapLayout;

void* GeneralAllocator::RefillAndTake(ThreadCache* cache, size_t index, size_t request)
{
    Guard guard(m_pLock);
    uint32_t count = kCacheCapacities[index] / 2;
    if (Chunk* batch = Withdraw(index, cache))
        return ToUser(TakeBatch(cache, index, batch));
    if (Chunk* block = SearchFreeChunks(ThreadCache::ChunkSizeOf(index) * count, false))
        return ToUser(CutBatch(cache, index, block, count));
    if (Chunk* batch = Withdraw(index, nullptr))
        return ToUser(TakeBatch(cache, index, batch));
    if (Chunk* chunk = TakeSmallBinChunks(cache, index, count))
        return ToUser(chunk);
    return MallocLocked(request, 0);
}

// The list is empty: the batch's chain becomes it, but for its first chunk,
// which is returned.
GeneralAllocator::Chunk* GeneralAllocator::TakeBatch(ThreadCache* cache, size_t index, Chunk* batch)
{
    cache->mpLists[index] = ThreadCache::LinkOf(batch);
    cache->mnCounts[index] = uint8_t(kCacheCapacities[index] / 2 - 1);
    return batch;
}

// Takes up to `count` low chunks from the front of the list size's small bin:
// the first for the caller, the others into the empty list.
GeneralAllocator::Chunk* GeneralAllocator::TakeSmallBinChunks(
    ThreadCache* cache, size_t index, uint32_t count)
{
    size_t chunkSize = ThreadCache::ChunkSizeOf(index);
    if (chunkSize >= kSmallLimit)
        return nullptr;
    Chunk* first = TakeSmallBinFront(chunkSize, false);
    for (uint32_t i = 1; first && i < count; ++i) {
        Chunk* chunk = TakeSmallBinFront(chunkSize, false);
        if (!chunk)
            break;
        cache->Push(index, chunk);
    }
    return first;
}

// Cuts an in-use block of `count` chunks of the list's size (and a spare of
// less than a chunk, which stays with the first) into chunks; the first is
// returned, the others become the empty list, lowest address first. Every
// piece is in use, so only the size words change.
GeneralAllocator::Chunk* GeneralAllocator::CutBatch(
    ThreadCache* cache, size_t index, Chunk* block, uint32_t count)
{
    size_t chunkSize = ThreadCache::ChunkSizeOf(index);
    size_t firstSize = SizeOf(block) - chunkSize * (count - 1);
    block->mnSize = uint32_t(firstSize) | (block->mnSize & kPrevInUse);
    Chunk* chunk = At(block, firstSize);
    cache->mpLists[index] = count > 1 ? chunk : nullptr;
    for (uint32_t i = 1; i < count; ++i) {
        chunk->mnSize = uint32_t(chunkSize) | kPrevInUse;
        Chunk* following = At(chunk, chunkSize);
        ThreadCache::LinkOf(chunk) = i + 1 < count ? following : nullptr;
        chunk = following;
    }
    cache->mnCounts[index] = uint8_t(count - 1);
    return block;
}

} // namespace Qorv::Allocator
