/*
 * Works on the packed head: the low 32 bits are the first index and the high 32 bits a counter
 * that Next raises by one on each change.
 */
#include "core/jobs/detail/TaggedStack.h"

#include "core/jobs/detail/AtomicAllocator.h"

namespace Qorv::Jobs::Detail {

PoolNode* TaggedStack::Pop(const AtomicAllocator& pool)
{
    uint64_t head = m_head.load(std::memory_order_acquire);
    for (;;) {
        uint32_t first = First(head);
        // A closed stack pops as empty.
        if (first == 0 || first == kClosed)
            return nullptr;
        PoolNode* node = pool.NodeAt(first);
        uint32_t next = node->m_next.load(std::memory_order_relaxed);
        if (m_head.compare_exchange_weak(
                head, Next(head, next), std::memory_order_acquire, std::memory_order_acquire))
            return node;
    }
}

uint32_t TaggedStack::Close()
{
    uint64_t head = m_head.load(std::memory_order_relaxed);
    // Stops at once on a closed head, so a second Close returns kClosed.
    while (First(head) != kClosed
        && !m_head.compare_exchange_weak(
            head, Next(head, kClosed), std::memory_order_acq_rel, std::memory_order_relaxed)) { }
    return First(head);
}

void TaggedStack::Reopen()
{
    uint64_t head = m_head.load(std::memory_order_relaxed);
    // Keeps the counter rising, so a compare-and-swap on an old head still fails.
    m_head.store(Next(head, 0), std::memory_order_release);
}

bool TaggedStack::IsEmpty() const
{
    uint32_t first = First(m_head.load(std::memory_order_acquire));
    return first == 0 || first == kClosed;
}

} // namespace Qorv::Jobs::Detail
