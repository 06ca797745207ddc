/*
 * Tests AtomicAllocator, a pool that hands out Slot-sized payloads from blocks of 3 nodes obtained
 * through a tracking allocator, with every payload built by ConstructSlot. NodeOf maps a payload
 * to its PoolNode, whose m_index NodeAt maps back. TaggedStack links such nodes by index and can
 * be closed and reopened. The concurrent test relies on each Slot's owner field to catch two
 * takers holding one node at once.
 */
#include "JobsTestSupport.h"

#include "core/jobs/detail/AtomicAllocator.h"
#include "core/jobs/detail/TaggedStack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

using JobsTest::TrackingAllocator;
using Qorv::Jobs::Detail::AtomicAllocator;
using Qorv::Jobs::Detail::PoolNode;
using Qorv::Jobs::Detail::TaggedStack;

struct Slot {
    std::atomic<int> owner {0};
};

void ConstructSlot(void* payload)
{
    // Placement new sets owner to 0, the value every taker expects on a free slot.
    new (payload) Slot;
}

// Each taker holds two nodes at a time and gives them back, so the head keeps
// coming back to nodes a stalled taker has already read: without the counter
// in the head, two takers would end up with one node.
TEST(JobsAtomicAllocator, ConcurrentTakersNeverShareANode)
{
    TrackingAllocator allocator;
    AtomicAllocator pool("test pool", sizeof(Slot), 3, ConstructSlot);
    pool.SetAllocator(&allocator);
    ASSERT_TRUE(pool.Grow(3));
    std::atomic<int> faults {0};
    auto take = [&](int owner) {
        auto* slot = static_cast<Slot*>(pool.Alloc());
        int expected = 0;
        // The exchange fails if another thread's id is already stored, which counts as a fault, as
        // does a null slot.
        if (!slot || !slot->owner.compare_exchange_strong(expected, owner))
            faults.fetch_add(1);
        return slot;
    };
    auto give = [&](Slot* slot) {
        if (!slot)
            return;
        // Reset before Free so the next taker's exchange starts from 0.
        slot->owner.store(0);
        pool.Free(slot);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t <= 6; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20000; ++i) {
                Slot* first = take(t);
                Slot* second = take(t);
                give(first);
                give(second);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(faults.load(), 0);
    pool.Release();
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(JobsAtomicAllocator, GrowsByBlocksAndFailsCleanlyWithoutMemory)
{
    TrackingAllocator allocator;
    AtomicAllocator pool("test pool", sizeof(Slot), 3, ConstructSlot);
    // With no allocator set, the pool cannot grow and returns null.
    EXPECT_EQ(pool.Alloc(), nullptr); // no allocator yet
    pool.SetAllocator(&allocator);
    std::set<void*> taken;
    for (int i = 0; i < 7; ++i)
        taken.insert(pool.Alloc());
    EXPECT_EQ(taken.size(), 7u);
    // Seven nodes at three per block need three blocks, leaving two spare nodes in the last one.
    EXPECT_EQ(allocator.Allocations(), 3);
    for (void* payload : taken)
        EXPECT_EQ(pool.NodeAt(AtomicAllocator::NodeOf(payload)->m_index),
            AtomicAllocator::NodeOf(payload));
    // Block allocations fail from here on, so only the two spare nodes remain to hand out.
    allocator.FailAfter(3);
    EXPECT_NE(pool.Alloc(), nullptr); // the third block has two more
    EXPECT_NE(pool.Alloc(), nullptr);
    EXPECT_EQ(pool.Alloc(), nullptr);
    pool.Release();
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(JobsTaggedStack, ClosedStackRefusesPushesUntilReopened)
{
    TrackingAllocator allocator;
    AtomicAllocator pool("test pool", sizeof(Slot), 4, ConstructSlot);
    pool.SetAllocator(&allocator);
    PoolNode* a = AtomicAllocator::NodeOf(pool.Alloc());
    PoolNode* b = AtomicAllocator::NodeOf(pool.Alloc());
    TaggedStack stack;
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_TRUE(stack.Push(pool, a));
    EXPECT_TRUE(stack.Push(pool, b));
    // Close returns the head index and leaves the nodes linked newest first: b points to a, and a
    // ends the list.
    EXPECT_EQ(stack.Close(), b->m_index); // newest first
    EXPECT_EQ(a->m_next.load(), 0u);
    EXPECT_EQ(b->m_next.load(), a->m_index);
    // Closing an already closed stack returns kClosed.
    EXPECT_EQ(stack.Close(), TaggedStack::kClosed);
    EXPECT_FALSE(stack.Push(pool, a));
    EXPECT_EQ(stack.Pop(pool), nullptr);
    stack.Reopen();
    EXPECT_TRUE(stack.Push(pool, a));
    // After Reopen the stack starts empty; b, removed by the first Close, is not there.
    EXPECT_EQ(stack.Pop(pool), a);
    EXPECT_EQ(stack.Pop(pool), nullptr);
}

} // namespace
