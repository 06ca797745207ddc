// The threads' caches of small free chunks and the depot between them: what
// they hold goes back to the heap when the thread ends or memory runs short,
// and a cache never outlives its heap in use.
#include "core/allocator/GeneralAllocator.h"

#include "core/allocator/GeneralAllocatorInspector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <thread>
#include <vector>

namespace {

using Qorv::Allocator::GeneralAllocator;
using Qorv::Allocator::GeneralAllocatorInspector;

constexpr size_t kKiB = 1024;

std::vector<void*> AllocateAll(GeneralAllocator& heap, size_t size, int count)
{
    std::vector<void*> blocks;
    for (int i = 0; i < count; ++i) {
        void* p = heap.Malloc(size);
        EXPECT_NE(p, nullptr);
        std::memset(p, 0x3C, size);
        blocks.push_back(p);
    }
    return blocks;
}

TEST(GeneralAllocatorThreadCache, WhatAThreadHeldGoesBackWhenItEnds)
{
    GeneralAllocator heap;
    ASSERT_TRUE(heap.AddCoreEx(nullptr, 1024 * kKiB));
    GeneralAllocatorInspector inspect(heap);
    const size_t topBefore = inspect.TopSize();
    std::thread([&] {
        for (size_t size : {24, 100, 700, 3000})
            for (void* p : AllocateAll(heap, size, 40))
                heap.Free(p);
        EXPECT_EQ(inspect.CheckCaches(), "");
        EXPECT_GT(inspect.CachedChunkCount(), 0u);
    }).join();
    EXPECT_EQ(inspect.CachedChunkCount(), 0u);
    EXPECT_EQ(inspect.InUseChunkCount(), 0u);
    EXPECT_EQ(inspect.OperationCount(), 4u * 40 * 2);
    EXPECT_EQ(inspect.Check(), "");
    EXPECT_EQ(inspect.CheckCaches(), "");
    // Once the depot is drained and the fast bins merged, the core is one free
    // chunk again.
    inspect.GiveBackCaches();
    heap.SetOption(GeneralAllocator::kOptionFastLimit, 80);
    EXPECT_EQ(inspect.TopSize(), topBefore);
}

// A full list passes its older half to the depot as one batch; the next
// list of that size that runs empty, here another thread's, takes it whole.
TEST(GeneralAllocatorThreadCache, ABatchGivenBackByOneThreadServesAnother)
{
    GeneralAllocator heap;
    ASSERT_TRUE(heap.AddCoreEx(nullptr, 256 * kKiB));
    GeneralAllocatorInspector inspect(heap);
    std::vector<void*> blocks;
    std::thread([&] {
        // Chunk 256: lists of 32, refilled 16 at a time, so the list is empty
        // after 48 and full again after 32 frees.
        blocks = AllocateAll(heap, 240, 48);
        for (void* p : blocks)
            heap.Free(p);
    }).join();
    std::set<void*> deposited;
    for (void* p : blocks)
        if (inspect.BinOf(p) == GeneralAllocatorInspector::kDepot)
            deposited.insert(p);
    EXPECT_EQ(deposited.size(), 16u);
    void* taken = heap.Malloc(240);
    EXPECT_EQ(deposited.count(taken), 1u);
    size_t nowCached = 0;
    for (void* p : deposited)
        nowCached += inspect.BinOf(p) == GeneralAllocatorInspector::kThreadCache;
    EXPECT_EQ(nowCached, 15u); // the rest of the batch fills this thread's list
    EXPECT_EQ(inspect.CheckCaches(), "");
    EXPECT_EQ(inspect.Check(), "");
}

// An empty list is refilled with chunks of its own size cut side by side
// from one block; a free chunk of the next size up stays in its bin instead
// of being handed out whole for the smaller request.
TEST(GeneralAllocatorThreadCache, ARefillCutsItsBatchSideBySide)
{
    GeneralAllocator heap;
    ASSERT_TRUE(heap.AddCoreEx(nullptr, 1024 * kKiB));
    ASSERT_TRUE(heap.AddCoreEx(nullptr, 1024 * kKiB)); // no fence: free chunks serve any side
    GeneralAllocatorInspector inspect(heap);
    // A 96-byte chunk between two in-use ones (high blocks stack side by
    // side), freed into the heap.
    void* trio[3];
    for (void*& p : trio)
        p = heap.Malloc(80, GeneralAllocator::kFlagHigh);
    heap.Free(trio[1]);
    inspect.GiveBackCaches();
    ASSERT_EQ(GeneralAllocatorInspector::ChunkSize(trio[1]), 96u);
    ASSERT_EQ(inspect.BinOf(trio[1]), 1);

    std::vector<void*> blocks = AllocateAll(heap, 64, 16); // chunk 80, all of the first batch
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(GeneralAllocatorInspector::ChunkSize(blocks[i]), 80u) << i;
        EXPECT_EQ(static_cast<char*>(blocks[i]) - static_cast<char*>(blocks[0]), 80 * long(i));
    }
    EXPECT_EQ(inspect.BinOf(trio[1]), 96 / 8);
    EXPECT_EQ(inspect.CheckCaches(), "");
    EXPECT_EQ(inspect.Check(), "");
}

// A heap destroyed while a thread still has a cache of it, and a new heap
// built at the same address: the thread must not hand out chunks of the
// old heap's cores, which are unmapped.
TEST(GeneralAllocatorThreadCache, ACacheOfADestroyedHeapIsNeverUsedAgain)
{
    alignas(GeneralAllocator) unsigned char storage[sizeof(GeneralAllocator)];
    auto* heap = new (storage) GeneralAllocator;
    ASSERT_TRUE(heap->AddCoreEx(nullptr, 256 * kKiB));
    for (void* p : AllocateAll(*heap, 48, 10))
        heap->Free(p); // cached by this thread
    heap->~GeneralAllocator();

    heap = new (storage) GeneralAllocator;
    ASSERT_TRUE(heap->AddCoreEx(nullptr, 256 * kKiB));
    GeneralAllocatorInspector inspect(*heap);
    for (void* p : AllocateAll(*heap, 48, 10)) {
        EXPECT_EQ(heap->ValidateAddress(p), p);
        heap->Free(p);
    }
    EXPECT_EQ(inspect.CheckCaches(), "");
    EXPECT_EQ(inspect.Check(), "");
    heap->~GeneralAllocator();
}

// A heap without system memory: blocks freed into the thread's cache would
// leave the core too fragmented for a large block; the failed request takes
// them back first.
TEST(GeneralAllocatorThreadCache, AFailedRequestTakesBackTheThreadsCache)
{
    alignas(64) static unsigned char core[64 * kKiB];
    GeneralAllocator heap(core, sizeof core);
    heap.SetOption(GeneralAllocator::kOptionSystemAlloc, 0);
    GeneralAllocatorInspector inspect(heap);
    std::vector<void*> blocks;
    while (void* p = heap.Malloc(900))
        blocks.push_back(p);
    ASSERT_GT(blocks.size(), 40u);
    // The middle blocks are freed last: they stay in the cache and split the
    // free space in two halves too small for the large block.
    const size_t middle = blocks.size() / 2;
    for (size_t i = 0; i < blocks.size(); ++i)
        if (i + 4 < middle || i >= middle + 4)
            heap.Free(blocks[i]);
    for (size_t i = middle - 4; i < middle + 4; ++i)
        heap.Free(blocks[i]);
    void* large = heap.Malloc(48 * kKiB);
    EXPECT_NE(large, nullptr);
    EXPECT_EQ(inspect.CheckCaches(), "");
    EXPECT_EQ(inspect.Check(), "");
    heap.Free(large);
}

} // namespace
