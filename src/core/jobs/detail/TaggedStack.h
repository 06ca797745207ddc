#pragma once
// Lock-free stack of pool nodes. The head is one 64-bit word: the first
// node's index in its pool (0 none) and a counter that rises on every
// change, so a compare-and-swap fails when the head was popped and pushed
// back in between (the ABA case). Nodes are named by index rather than by
// pointer so that the pair fits a 64-bit compare-and-swap, which every
// target does without a lock; pool memory lives until the pool is released,
// so reading a node's link after it was taken is harmless.
//
// A stack can be closed: pushes then fail, which lets a waiter list tell a
// late waiter that the moment it waits for has passed.

#include <atomic>
#include <cstdint>

namespace Qorv::Jobs::Detail {

class AtomicAllocator;

// The header before every pool block's payload.
struct alignas(16) PoolNode {
    std::atomic<uint32_t> m_next {0}; // index of the next node in a stack
    uint32_t m_index = 0; // this node's index in its pool (from 1)
};

class TaggedStack {
public:
    static constexpr uint32_t kClosed = 0xFFFFFFFF;

    // False (nothing pushed) when the stack is closed.
    bool Push(const AtomicAllocator& pool, PoolNode* node)
    {
        return PushWhile(pool, node, [] { return true; });
    }
    // As Push, and false when `valid()` is false. `valid` is asked after the
    // head was read, so a push that succeeds saw it true while the head was
    // unchanged.
    template <typename Valid>
    bool PushWhile(const AtomicAllocator& pool, PoolNode* node, Valid valid);
    // Null when empty or closed.
    PoolNode* Pop(const AtomicAllocator& pool);
    // Closes the stack and returns its former first index (kClosed when it
    // was closed already). The caller then owns the nodes it held.
    uint32_t Close();
    // Empties and opens the stack. Only for a closed stack (no push can then
    // succeed concurrently) or one that no other thread uses.
    void Reopen();
    bool IsEmpty() const;

private:
    static uint32_t First(uint64_t head) { return uint32_t(head); }
    static uint64_t Next(uint64_t head, uint32_t first) { return ((head >> 32) + 1) << 32 | first; }

    std::atomic<uint64_t> m_head {0};
};

template <typename Valid>
bool TaggedStack::PushWhile(const AtomicAllocator&, PoolNode* node, Valid valid)
{
    uint64_t head = m_head.load(std::memory_order_acquire);
    do {
        if (First(head) == kClosed || !valid())
            return false;
        node->m_next.store(First(head), std::memory_order_relaxed);
    } while (!m_head.compare_exchange_weak(
        head, Next(head, node->m_index), std::memory_order_acq_rel, std::memory_order_acquire));
    return true;
}

} // namespace Qorv::Jobs::Detail
