/*
 * Keeps disjoint ranges in a sorted array inside page-mapped tables, searched by binary search.
 * Writers shift entries inside BeginWrite/EndWrite, which makes the sequence count odd and then
 * even again. Contains retries until it sees the same even count before and after its search. Grow
 * publishes a larger copy and chains the old table onto it, and the destructor unmaps that whole
 * chain.
 */
#include "core/allocator/AddressRangeSet.h"

#include "platform/os/PageMemory.h"

#include <algorithm>
#include <new>
#include <thread>

namespace Qorv::Allocator {

// A table is one mapping: this header, then `capacity` pairs of words
// (start, end), sorted by start.
struct AddressRangeSet::Table {
    size_t capacity;
    size_t bytes;
    Table* retired; // the table this one replaced, kept until the set goes

    // The pairs of words start right after the header, in the same mapping.
    std::atomic<uintptr_t>* Words() { return reinterpret_cast<std::atomic<uintptr_t>*>(this + 1); }
    const std::atomic<uintptr_t>* Words() const
    {
        return reinterpret_cast<const std::atomic<uintptr_t>*>(this + 1);
    }
    // Relaxed loads are enough here; the sequence count and its fences order them against the
    // writer.
    uintptr_t Start(size_t i) const { return Words()[2 * i].load(std::memory_order_relaxed); }
    uintptr_t End(size_t i) const { return Words()[2 * i + 1].load(std::memory_order_relaxed); }
    void Set(size_t i, uintptr_t start, uintptr_t end)
    {
        Words()[2 * i].store(start, std::memory_order_relaxed);
        Words()[2 * i + 1].store(end, std::memory_order_relaxed);
    }
};

namespace {

constexpr unsigned kSpinsBeforeYield = 64;

} // namespace

AddressRangeSet::~AddressRangeSet()
{
    Table* table = m_pTable.load(std::memory_order_relaxed);
    while (table) {
        Table* older = table->retired;
        Platform::Os::UnmapPages(table, table->bytes);
        table = older;
    }
}

void AddressRangeSet::BeginWrite()
{
    m_nSequence.store(m_nSequence.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    // The fence keeps the odd count ahead of the table stores that follow it.
    std::atomic_thread_fence(std::memory_order_release);
}

void AddressRangeSet::EndWrite()
{
    // The release store makes the table stores visible before the even count.
    m_nSequence.store(m_nSequence.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

// A new table twice the size (one page at first) holding the same ranges.
bool AddressRangeSet::Grow()
{
    Table* old = m_pTable.load(std::memory_order_relaxed);
    const size_t page = Platform::Os::PageSize();
    // Example: with 4096-byte pages, the tables are 4096, 8192, 16384 bytes and so on.
    const size_t bytes = old ? old->bytes * 2 : page;
    void* memory = Platform::Os::MapPages(bytes);
    if (!memory)
        return false;
    Table* table
        = new (memory) Table {(bytes - sizeof(Table)) / (2 * sizeof(uintptr_t)), bytes, old};
    new (table->Words()) std::atomic<uintptr_t>[ 2 * table->capacity ];
    const size_t count = Count();
    // When there is no old table the count is 0, so old is never read.
    for (size_t i = 0; i < count; ++i)
        table->Set(i, old->Start(i), old->End(i));
    // The copy is published without a write window, because the ranges it holds are the same as
    // before.
    m_pTable.store(table, std::memory_order_release);
    return true;
}

ptrdiff_t AddressRangeSet::LastStartingAtOrBelow(
    const Table* table, size_t count, uintptr_t address)
{
    // Example: with starts 10, 20 and 30, address 25 gives 1 and address 5 gives -1.
    size_t low = 0, high = count; // the answer is below `high`
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (table->Start(middle) <= address)
            low = middle + 1;
        else
            high = middle;
    }
    return ptrdiff_t(low) - 1;
}

bool AddressRangeSet::Add(const void* start, const void* end)
{
    const uintptr_t s = reinterpret_cast<uintptr_t>(start);
    const uintptr_t e = reinterpret_cast<uintptr_t>(end);
    // An empty or reversed range is refused.
    if (s >= e)
        return false;
    const size_t count = Count();
    Table* table = m_pTable.load(std::memory_order_relaxed);
    const ptrdiff_t below = table ? LastStartingAtOrBelow(table, count, s) : -1;
    const size_t at = size_t(below + 1);
    // Refused if the range before it ends after s, or the one after it starts before e. So [20,
    // 30) fits next to [10, 20).
    if ((below >= 0 && table->End(size_t(below)) > s) || (at < count && table->Start(at) < e))
        return false;
    // Growing happens before the write window opens.
    if (!table || count == table->capacity) {
        if (!Grow())
            return false;
        table = m_pTable.load(std::memory_order_relaxed);
    }
    BeginWrite();
    // Entries shift up from the top so none is overwritten before it is copied. A reader that sees
    // the shift half done will retry.
    for (size_t i = count; i > at; --i)
        table->Set(i, table->Start(i - 1), table->End(i - 1));
    table->Set(at, s, e);
    m_nCount.store(count + 1, std::memory_order_relaxed);
    EndWrite();
    return true;
}

bool AddressRangeSet::Remove(const void* start)
{
    const uintptr_t s = reinterpret_cast<uintptr_t>(start);
    const size_t count = Count();
    Table* table = m_pTable.load(std::memory_order_relaxed);
    const ptrdiff_t found = table ? LastStartingAtOrBelow(table, count, s) : -1;
    // Only a range starting exactly at start is removed. An address inside a range removes
    // nothing.
    if (found < 0 || table->Start(size_t(found)) != s)
        return false;
    BeginWrite();
    // Entries shift down over the removed one.
    for (size_t i = size_t(found); i + 1 < count; ++i)
        table->Set(i, table->Start(i + 1), table->End(i + 1));
    m_nCount.store(count - 1, std::memory_order_relaxed);
    EndWrite();
    return true;
}

bool AddressRangeSet::Contains(const void* p) const
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    for (unsigned spins = 0;; ++spins) {
        const uint64_t before = m_nSequence.load(std::memory_order_acquire);
        // An odd count means a writer is in the middle of a change. The reader spins, then yields
        // after 64 tries.
        if (before & 1) {
            if (spins >= kSpinsBeforeYield)
                std::this_thread::yield();
            continue;
        }
        const Table* table = m_pTable.load(std::memory_order_acquire);
        bool found = false;
        if (table) {
            // The count may belong to a larger table published after this one was loaded, so it is
            // clamped to this table's capacity.
            const size_t count = std::min(Count(), table->capacity);
            const ptrdiff_t i = LastStartingAtOrBelow(table, count, address);
            found = i >= 0 && address < table->End(size_t(i));
        }
        // The fence keeps the search loads ahead of the second read of the sequence count.
        std::atomic_thread_fence(std::memory_order_acquire);
        // An unchanged count means no write overlapped the search, so its result stands.
        if (m_nSequence.load(std::memory_order_relaxed) == before)
            return found;
    }
}

} // namespace Qorv::Allocator
