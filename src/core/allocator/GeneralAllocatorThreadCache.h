#pragma once
// A thread's cache of small free chunks for one general heap. Private to
// core/allocator (and the white-box tests).
//
// Low blocks of chunk sizes up to kMaxChunk are taken from and given back to
// the cache without the heap's lock. To the heap a cached chunk is a chunk in
// use: its header stays as it was, its neighbours do not merge with it, and
// the list link sits in the 8 header bytes that an in-use chunk leaves unused
// (offset 8). Lists are refilled and emptied in batches under the lock,
// through the heap's depot of batches (GeneralAllocator_depot.cpp) when it can.
//
// Lifetime: the cache lives in pages of its own. The heap lists its caches
// (under its lock) so that the operation count and the tests' heap walk can
// see them; a thread's caches go back to their heaps when the thread ends,
// and a heap that is destroyed first only forgets its caches (their chunks
// went with its cores). Both happen under one process-wide registry lock.

#include "core/allocator/GeneralAllocator.h"
#include "core/allocator/GeneralAllocatorLayout.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Qorv::Allocator {

struct GeneralAllocator::ThreadCache {
    static constexpr size_t kMaxChunk = kCachedChunkMax;
    static constexpr size_t kMaxRequest
        = kMaxChunk - HeapLayout::kChunkHeader + HeapLayout::kOverlap;
    static constexpr size_t kClassCount = kCachedClassCount;
    static constexpr size_t ClassOf(size_t chunkSize) { return chunkSize / HeapLayout::kAlign - 2; }
    static constexpr size_t ChunkSizeOf(size_t index) { return (index + 2) * HeapLayout::kAlign; }

    // A list holds at most kListBytes of chunks, and between kMinCapacity and
    // kMaxCapacity of them; a full list gives back its older half, an empty
    // one is refilled with up to half its capacity.
    static constexpr size_t kListBytes = 8192;
    static constexpr uint32_t kMinCapacity = 4;
    static constexpr uint32_t kMaxCapacity = 128;

    static constexpr uint32_t CapacityOf(size_t index)
    {
        size_t fits = kListBytes / ChunkSizeOf(index);
        return fits < kMinCapacity ? kMinCapacity
            : fits > kMaxCapacity  ? kMaxCapacity
                                   : uint32_t(fits & ~size_t(1));
    }

    static Chunk*& LinkOf(Chunk* chunk) { return chunk->mpNextChunk; }

    Chunk* Pop(size_t index)
    {
        Chunk* chunk = mpLists[index];
        if (chunk) {
            mpLists[index] = LinkOf(chunk);
            --mnCounts[index];
        }
        return chunk;
    }
    void Push(size_t index, Chunk* chunk)
    {
        LinkOf(chunk) = mpLists[index];
        mpLists[index] = chunk;
        ++mnCounts[index];
    }
    // Gives the chunks and the operation count back to the heap, if it still
    // exists, and unmaps the cache. Takes the registry lock, then the heap's.
    static void Release(ThreadCache* cache);

    // Written by the owning thread only; read by the heap's accounting.
    void CountOperation()
    {
        mnOperations.store(
            mnOperations.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }

    GeneralAllocator* mpHeap = nullptr; // null once the heap is gone (registry lock)
    ThreadCache* mpNext = nullptr; // the heap's list of caches (heap lock)
    ThreadCache* mpPrev = nullptr;
    std::atomic<uint64_t> mnOperations {0};
    uint8_t mnCounts[kClassCount] = {};
    Chunk* mpLists[kClassCount] = {};
};

// The capacity of each list, by index.
inline constexpr auto kCacheCapacities = [] {
    std::array<uint8_t, GeneralAllocator::ThreadCache::kClassCount> capacities {};
    for (size_t index = 0; index < capacities.size(); ++index)
        capacities[index] = uint8_t(GeneralAllocator::ThreadCache::CapacityOf(index));
    return capacities;
}();

} // namespace Qorv::Allocator
