// The threads' caches of small free chunks and the depot between them: what
// they hold goes back to the heap when the thread ends or memory runs short,
// and a cache never outlives its heap in use.
#include "core/allocator/GeneralAllocator.h"

#include "core/allocator/GeneralAllocatorInspector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <latch>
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

// Chunk 256: lists of 32, refilled 16 at a time, so a list is empty after 48
// blocks and has given back one batch of 16 to the depot after 48 frees.
constexpr size_t kBatchRequest = 240;
constexpr int kBatchRoundTrip = 48;

// The chunks of `blocks` that wait in the depot.
std::set<void*> Deposited(
    const GeneralAllocatorInspector& inspect, const std::vector<void*>& blocks)
{
    std::set<void*> deposited;
    for (void* p : blocks)
        if (inspect.BinOf(p) == GeneralAllocatorInspector::kDepot)
            deposited.insert(p);
    return deposited;
}

// A thread that runs `work`, then stays alive (its cache with it) until the
// object goes.
class ParkedThread {
public:
    explicit ParkedThread(std::function<void()> work)
        : m_thread([this, work = std::move(work)] {
            work();
            m_done.count_down();
            m_release.wait();
        })
    {
        m_done.wait();
    }
    ~ParkedThread()
    {
        m_release.count_down();
        m_thread.join();
    }

private:
    std::latch m_done {1};
    std::latch m_release {1};
    std::thread m_thread;
};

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

// A full list passes its older half to the depot as one batch; once its
// thread has ended, the next list of that size that runs empty, in any
// thread, takes it whole.
TEST(GeneralAllocatorThreadCache, ABatchOfAThreadThatEndedServesAnother)
{
    GeneralAllocator heap;
    ASSERT_TRUE(heap.AddCoreEx(nullptr, 256 * kKiB));
    GeneralAllocatorInspector inspect(heap);
    std::vector<void*> blocks;
    std::thread([&] {
        blocks = AllocateAll(heap, kBatchRequest, kBatchRoundTrip);
        for (void* p : blocks)
            heap.Free(p);
    }).join();
    std::set<void*> deposited = Deposited(inspect, blocks);
    EXPECT_EQ(deposited.size(), 16u);
    void* taken = heap.Malloc(kBatchRequest);
    EXPECT_EQ(deposited.count(taken), 1u);
    size_t nowCached = 0;
    for (void* p : deposited)
        nowCached += inspect.BinOf(p) == GeneralAllocatorInspector::kThreadCache;
    EXPECT_EQ(nowCached, 15u); // the rest of the batch fills this thread's list
    EXPECT_EQ(inspect.CheckCaches(), "");
    EXPECT_EQ(inspect.Check(), "");
}

// Blocks that two threads pass back and forth end up side by side, and the
// two threads then write the same cache lines: while the heap has room, a
// list takes its own thread's batch, even from under a newer one of another
// thread, and else cuts a new batch rather than take another live thread's.
TEST(GeneralAllocatorThreadCache, AListKeepsToItsOwnThreadsBatches)
{
    GeneralAllocator heap;
    ASSERT_TRUE(heap.AddCoreEx(nullptr, 1024 * kKiB));
    GeneralAllocatorInspector inspect(heap);
    std::vector<void*> mine = AllocateAll(heap, kBatchRequest, kBatchRoundTrip);
    for (void* p : mine)
        heap.Free(p);
    std::vector<void*> theirs;
    ParkedThread other([&] {
        theirs = AllocateAll(heap, kBatchRequest, kBatchRoundTrip);
        for (void* p : theirs)
            heap.Free(p);
    });
    std::set<void*> myBatch = Deposited(inspect, mine);
    std::set<void*> theirBatch = Deposited(inspect, theirs);
    ASSERT_EQ(myBatch.size(), 16u);
    ASSERT_EQ(theirBatch.size(), 16u);

    // The list's 32 chunks, then the own batch's 16, then a new batch.
    std::vector<void*> taken = AllocateAll(heap, kBatchRequest, 32 + 16 + 1);
    for (size_t i = 32; i < 48; ++i)
        EXPECT_EQ(myBatch.count(taken[i]), 1u) << i;
    EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).count(*theirBatch.begin()), 0u);
    EXPECT_EQ(Deposited(inspect, theirs), theirBatch);
    EXPECT_EQ(inspect.CheckCaches(), "");
    EXPECT_EQ(inspect.Check(), "");
}

// With no free block left for a batch, another live thread's batch serves
// before the request alone.
TEST(GeneralAllocatorThreadCache, AnotherLiveThreadsBatchServesWhenTheHeapHasNoRoom)
{
    alignas(64) static unsigned char core[128 * kKiB];
    GeneralAllocator heap(core, sizeof core);
    heap.SetOption(GeneralAllocator::kOptionSystemAlloc, 0);
    GeneralAllocatorInspector inspect(heap);
    // Fill the core with blocks too large for the caches, then the last gaps
    // with aligned blocks (never freed), and free room for three batches.
    std::vector<void*> large;
    while (void* p = heap.Malloc(5000))
        large.push_back(p);
    while (heap.MallocAligned(200, 32)) { }
    ASSERT_GE(large.size(), 3u);
    for (int i = 0; i < 3; ++i)
        heap.Free(large[i]);

    std::vector<void*> theirs;
    ParkedThread other([&] {
        theirs = AllocateAll(heap, kBatchRequest, kBatchRoundTrip);
        for (void* p : theirs)
            heap.Free(p);
    });
    std::set<void*> theirBatch = Deposited(inspect, theirs);
    ASSERT_EQ(theirBatch.size(), 16u);
    void* taken = heap.Malloc(kBatchRequest);
    EXPECT_EQ(theirBatch.count(taken), 1u);
    size_t nowCached = 0; // the rest of the batch fills this thread's list
    for (void* p : theirBatch)
        nowCached += inspect.BinOf(p) == GeneralAllocatorInspector::kThreadCache;
    EXPECT_EQ(nowCached, 15u);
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
