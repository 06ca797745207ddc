#pragma once
// A sorted set of disjoint address ranges [start, end) that any thread may
// query without a lock while one writer at a time (the owner's lock orders
// the writers) adds and removes ranges.
//
// Readers follow a sequence count: the writer makes it odd before it touches
// the table and even again after, and a reader whose search saw the count
// change searches again. A table that grows is copied into one twice its size;
// the old one stays mapped until the set is destroyed, so that a reader still
// searching it reads memory that is there (the retired tables together are
// never larger than the current one).

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Qorv::Allocator {

class AddressRangeSet {
public:
    AddressRangeSet() = default;
    ~AddressRangeSet();
    AddressRangeSet(const AddressRangeSet&) = delete;
    AddressRangeSet& operator=(const AddressRangeSet&) = delete;

    // Writer side. Add refuses (false) an empty range, one that overlaps a
    // range of the set, or one the table has no room for and cannot grow to
    // hold. Remove takes out the range that starts at `start`; false when
    // there is none.
    bool Add(const void* start, const void* end);
    bool Remove(const void* start);

    // Reader side, from any thread: whether `p` lies in one of the ranges.
    bool Contains(const void* p) const;

    size_t Count() const { return m_nCount.load(std::memory_order_relaxed); }

private:
    struct Table;

    void BeginWrite();
    void EndWrite();
    bool Grow();
    // Index of the last range whose start is at most `address`, or -1.
    static ptrdiff_t LastStartingAtOrBelow(const Table* table, size_t count, uintptr_t address);

    std::atomic<uint64_t> m_nSequence {0};
    std::atomic<Table*> m_pTable {nullptr};
    std::atomic<size_t> m_nCount {0};
};

} // namespace Qorv::Allocator
