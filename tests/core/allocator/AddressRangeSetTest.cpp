// The published ranges behind the heap's lock-free ownership test: which
// addresses they hold, what they refuse, growth past one table, and readers
// that never see a half-written table while a writer adds and removes.
#include "core/allocator/AddressRangeSet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using Qorv::Allocator::AddressRangeSet;

const void* At(uintptr_t address)
{
    return reinterpret_cast<const void*>(address);
}

TEST(AddressRangeSet, HoldsHalfOpenRangesAndRefusesOverlaps)
{
    AddressRangeSet set;
    EXPECT_FALSE(set.Contains(At(0x1000)));
    ASSERT_TRUE(set.Add(At(0x3000), At(0x4000)));
    ASSERT_TRUE(set.Add(At(0x1000), At(0x2000)));
    ASSERT_TRUE(set.Add(At(0x2000), At(0x2800))); // touching is not overlapping

    struct Case {
        uintptr_t address;
        bool inside;
    };
    for (const Case& c :
        {Case {0x0fff, false}, Case {0x1000, true}, Case {0x1fff, true}, Case {0x2000, true},
            Case {0x27ff, true}, Case {0x2800, false}, Case {0x2fff, false}, Case {0x3000, true},
            Case {0x3fff, true}, Case {0x4000, false}, Case {0, false}, Case {UINTPTR_MAX, false}})
        EXPECT_EQ(set.Contains(At(c.address)), c.inside) << std::hex << c.address;

    struct Refused {
        uintptr_t start, end;
    };
    for (const Refused& r : {Refused {0x1800, 0x1900}, Refused {0x0800, 0x1001},
             Refused {0x27ff, 0x3001}, Refused {0x3fff, 0x5000}, Refused {0x0800, 0x5000},
             Refused {0x5000, 0x5000}, Refused {0x6000, 0x5000}})
        EXPECT_FALSE(set.Add(At(r.start), At(r.end))) << std::hex << r.start;
    EXPECT_EQ(set.Count(), 3u);

    EXPECT_FALSE(set.Remove(At(0x1800))); // not a range's start
    EXPECT_TRUE(set.Remove(At(0x2000)));
    EXPECT_FALSE(set.Remove(At(0x2000)));
    EXPECT_FALSE(set.Contains(At(0x2000)));
    EXPECT_TRUE(set.Contains(At(0x1fff)));
    EXPECT_TRUE(set.Contains(At(0x3000)));
    EXPECT_EQ(set.Count(), 2u);
}

TEST(AddressRangeSet, GrowsPastOneTableAndKeepsEveryRange)
{
    AddressRangeSet set;
    constexpr uintptr_t kRanges = 3000; // several pages of table
    // Added from the top down, so each one goes in at the front.
    for (uintptr_t i = kRanges; i-- > 0;)
        ASSERT_TRUE(set.Add(At(0x10000 + i * 0x100), At(0x10000 + i * 0x100 + 0x80)));
    EXPECT_EQ(set.Count(), kRanges);
    for (uintptr_t i = 0; i < kRanges; ++i) {
        ASSERT_TRUE(set.Contains(At(0x10000 + i * 0x100 + 0x7f))) << i;
        ASSERT_FALSE(set.Contains(At(0x10000 + i * 0x100 + 0x80))) << i;
    }
    for (uintptr_t i = 0; i < kRanges; i += 2)
        ASSERT_TRUE(set.Remove(At(0x10000 + i * 0x100)));
    for (uintptr_t i = 0; i < kRanges; ++i)
        ASSERT_EQ(set.Contains(At(0x10000 + i * 0x100 + 1)), i % 2 == 1) << i;
}

// A writer keeps adding and removing ranges around two fixed ones (and grows
// the table) while readers ask about an address inside a fixed range and one
// in a gap that no range ever covers: every answer must be right.
TEST(AddressRangeSet, ReadersWithoutALockAlwaysSeeAWholeTable)
{
    AddressRangeSet set;
    ASSERT_TRUE(set.Add(At(0x100000), At(0x100100)));
    ASSERT_TRUE(set.Add(At(0x900000), At(0x900100)));
    std::atomic<bool> stop {false};
    std::atomic<long> wrong {0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            while (!stop.load(std::memory_order_relaxed)) {
                if (!set.Contains(At(0x9000ff)) || set.Contains(At(0x500000)))
                    wrong.fetch_add(1);
            }
        });
    for (int round = 0; round < 200; ++round) {
        for (uintptr_t i = 0; i < 600; ++i) {
            const uintptr_t base = (i % 2 ? 0x200000 : 0xa00000) + i * 0x1000;
            ASSERT_TRUE(set.Add(At(base), At(base + 0x800)));
        }
        for (uintptr_t i = 0; i < 600; ++i)
            ASSERT_TRUE(set.Remove(At((i % 2 ? 0x200000 : 0xa00000) + i * 0x1000)));
    }
    stop = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(set.Count(), 2u);
}

} // namespace
