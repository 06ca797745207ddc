// Long mixed workloads against the general heap: every block is filled with a
// pattern derived from its address and checked before it is freed, and the
// heap's consistency is walked as the run goes.
#include "core/allocator/GeneralAllocator.h"

#include "core/allocator/GeneralAllocatorInspector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Qorv::Allocator::GeneralAllocator;
using Qorv::Allocator::GeneralAllocatorInspector;

constexpr size_t kKiB = 1024;

// An alignment of 0 means plain Malloc; otherwise MallocAligned is used with the offset.
struct Request {
    size_t size = 0, alignment = 0, offset = 0;
    int flags = 0;
};

// Mostly small blocks, some medium, a few that take the mapping path.
Request DrawRequest(std::mt19937& rng)
{
    Request r;
    // Out of 1000 draws, 700 ask for 8 to 107 bytes, 200 for 100 to 4099, 90 for 4000 to 73999,
    // and 10 for 100 KiB up to just under 400 KiB.
    unsigned kind = rng() % 1000;
    if (kind < 700)
        r.size = 8 + rng() % 100;
    else if (kind < 900)
        r.size = 100 + rng() % 4000;
    else if (kind < 990)
        r.size = 4000 + rng() % 70000;
    else
        r.size = 100 * kKiB + rng() % (300 * kKiB);
    // One request in four carries kFlagHigh, and one in five is aligned, with the alignment and
    // offset drawn independently.
    r.flags = rng() % 4 == 0 ? GeneralAllocator::kFlagHigh : 0;
    if (rng() % 5 == 0) {
        static const size_t alignments[] = {8, 16, 32, 64, 128, 4096};
        static const size_t offsets[] = {0, 8, 16, 24, 48};
        r.alignment = alignments[rng() % 6];
        r.offset = offsets[rng() % 5];
    }
    return r;
}

uint8_t PatternByte(const unsigned char* block, size_t i)
{
    // The byte depends on both the block's address and the index, so data written through another
    // block shows up as damage. A block at 0x1000 gives (0x100*31 + i) mod 256, which is i mod
    // 256.
    return uint8_t((reinterpret_cast<uintptr_t>(block) >> 4) * 31 + i);
}

// The block's size sits in its first bytes, the pattern in the rest.
void Fill(unsigned char* block, size_t size)
{
    // The smallest request is 8 bytes, so the stored size fills at least the start of every block;
    // Intact reads it back instead of needing the Request.
    std::memcpy(block, &size, sizeof size);
    for (size_t i = sizeof size; i < size; ++i)
        block[i] = PatternByte(block, i);
}

bool Intact(const unsigned char* block)
{
    size_t size;
    std::memcpy(&size, block, sizeof size);
    for (size_t i = sizeof size; i < size; ++i)
        if (block[i] != PatternByte(block, i))
            return false;
    return true;
}

unsigned char* Allocate(GeneralAllocator& heap, const Request& r)
{
    void* p = r.alignment ? heap.MallocAligned(r.size, r.alignment, r.offset, r.flags)
                          : heap.Malloc(r.size, r.flags);
    if (p && r.alignment) {
        // The effective alignment is at least 16 and rounded up to a power of two, and the offset
        // is rounded up to 16. For alignment 32 and offset 24, p + 32 must be a multiple of 32.
        size_t a = std::bit_ceil(std::max<size_t>(r.alignment, 16));
        size_t d = (r.offset + 15) & ~size_t(15);
        // A misplaced block is reported as nullptr, so callers treat it the same as a failed
        // allocation.
        if ((reinterpret_cast<uintptr_t>(p) + d) % a != 0)
            return nullptr;
    }
    return static_cast<unsigned char*>(p);
}

struct Config {
    const char* name;
    int option;
    long long value;
};

// An option of 0 means the heap keeps its defaults.
const Config kConfigs[] = {
    {"defaults", 0, 0},
    {"freed chunks filed directly", GeneralAllocator::kOptionUnsortedBin, 0},
    {"no fast bins", GeneralAllocator::kOptionFastLimit, 0},
    {"largest fast bins", GeneralAllocator::kOptionFastLimit, 1000},
    {"low trim threshold", GeneralAllocator::kOptionTrimThreshold, 65536},
    {"low mapping threshold", GeneralAllocator::kOptionMapThreshold, 32768},
};

// One thread, many configurations: small cores so that the heap grows,
// maps, trims and keeps its fence.
TEST(GeneralAllocatorStress, RandomWorkloadKeepsTheHeapConsistent)
{
    for (const Config& config : kConfigs) {
        SCOPED_TRACE(config.name);
        auto heap = std::make_unique<GeneralAllocator>();
        // The core increment is set before the first core is added, so the heap grows in small
        // steps. The configuration's own option is applied only after that core exists.
        heap->SetOption(GeneralAllocator::kOptionCoreIncrement, 256 * kKiB);
        ASSERT_TRUE(heap->AddCoreEx(nullptr, 256 * kKiB));
        if (config.option)
            heap->SetOption(config.option, config.value);
        GeneralAllocatorInspector inspect(*heap);
        // A fixed seed makes every configuration replay the same sequence of requests.
        std::mt19937 rng(12345);
        std::vector<unsigned char*> live;
        for (int op = 0; op < 8000; ++op) {
            // Allocating 52 times in 100 keeps the live set slowly growing, so the heap has to
            // expand, map and trim.
            if (live.empty() || rng() % 100 < 52) {
                Request request = DrawRequest(rng);
                unsigned char* p = Allocate(*heap, request);
                ASSERT_NE(p, nullptr) << op;
                Fill(p, request.size);
                live.push_back(p);
            } else {
                size_t index = rng() % live.size();
                ASSERT_TRUE(Intact(live[index])) << op;
                heap->Free(live[index]);
                // Swap-with-last removal keeps each free O(1); the order of live blocks does not
                // matter.
                live[index] = live.back();
                live.pop_back();
            }
            // Checks run at op 0 and every 500 ops after, while blocks are still live.
            if (op % 500 == 0) {
                ASSERT_EQ(inspect.Check(), "") << op;
                ASSERT_EQ(inspect.CheckCaches(), "") << op;
            }
        }
        for (unsigned char* p : live) {
            ASSERT_TRUE(Intact(p));
            heap->Free(p);
        }
        EXPECT_EQ(inspect.Check(), "");
        // Once everything is freed, no core chunk may remain in use and no mapped block may
        // remain.
        EXPECT_EQ(inspect.InUseChunkCount(), 0u);
        EXPECT_EQ(inspect.MappedCount(), 0u);
    }
}

struct ThreadTally {
    uint64_t allocations = 0, frees = 0;
    int faults = 0;
    std::string firstFault;
};

// Several threads on one heap, passing blocks to each other through shared
// slots so that blocks are freed by threads other than their allocator.
void RunThreadsOnOneHeap(const Config& config)
{
    constexpr int kThreads = 4;
    constexpr int kOps = 10000;
    constexpr int kSlots = 64;
    auto heap = std::make_unique<GeneralAllocator>();
    heap->SetOption(GeneralAllocator::kOptionCoreIncrement, 512 * kKiB);
    ASSERT_TRUE(heap->AddCoreEx(nullptr, 1024 * kKiB));
    if (config.option)
        heap->SetOption(config.option, config.value);
    GeneralAllocatorInspector inspect(*heap);
    // All slots start null, so the first exchange on a slot frees nothing.
    std::atomic<unsigned char*> slots[kSlots] = {};
    ThreadTally tallies[kThreads];

    auto run = [&](int id) {
        ThreadTally& tally = tallies[id];
        auto fault = [&](const std::string& what) {
            // Only the first fault's text is kept; later faults are just counted.
            if (tally.faults++ == 0)
                tally.firstFault = what;
        };
        auto release = [&](unsigned char* p) {
            if (!Intact(p))
                fault("pattern damaged");
            heap->Free(p);
            ++tally.frees;
        };
        std::mt19937 rng(1000 + id);
        std::vector<unsigned char*> mine;
        for (int op = 0; op < kOps; ++op) {
            unsigned r = rng() % 100;
            if (mine.empty() || r < 50) {
                Request request = DrawRequest(rng);
                unsigned char* p = Allocate(*heap, request);
                if (!p) {
                    fault("allocation failed or misaligned");
                    continue;
                }
                Fill(p, request.size);
                mine.push_back(p);
                ++tally.allocations;
            } else if (r < 90) {
                size_t index = rng() % mine.size();
                release(mine[index]);
                mine[index] = mine.back();
                mine.pop_back();
            } else {
                // The thread's newest block is parked in a random slot, and whatever it displaces
                // is freed by this thread. This is how blocks come to be freed by threads other
                // than the one that allocated them.
                unsigned char* p = slots[rng() % kSlots].exchange(mine.back());
                mine.pop_back();
                if (p)
                    release(p);
            }
            // Only thread 0 checks, doing so while the others keep running, which exercises
            // Check's guard.
            if (id == 0 && op % 3000 == 0) {
                std::string check = inspect.Check();
                if (!check.empty())
                    fault(check);
            }
        }
        for (unsigned char* p : mine)
            release(p);
    };
    std::vector<std::thread> threads;
    for (int id = 0; id < kThreads; ++id)
        threads.emplace_back(run, id);
    for (std::thread& t : threads)
        t.join();

    uint64_t allocations = 0, frees = 0;
    for (auto& slot : slots) {
        // Blocks still parked in slots are freed by the main thread and added to the frees.
        if (unsigned char* p = slot.load()) {
            EXPECT_TRUE(Intact(p));
            heap->Free(p);
            ++frees;
        }
    }
    for (const ThreadTally& tally : tallies) {
        EXPECT_EQ(tally.faults, 0) << tally.firstFault;
        allocations += tally.allocations;
        frees += tally.frees;
    }
    EXPECT_EQ(allocations, frees);
    // The heap's operation counter must equal one count per successful allocation and one per
    // free.
    EXPECT_EQ(inspect.OperationCount(), allocations + frees);
    EXPECT_EQ(inspect.Check(), "");
    EXPECT_EQ(inspect.CheckCaches(), "");
    EXPECT_EQ(inspect.InUseChunkCount(), 0u);
    EXPECT_EQ(inspect.MappedCount(), 0u);
}

TEST(GeneralAllocatorStress, ThreadsShareOneHeap)
{
    for (const Config& config : kConfigs) {
        SCOPED_TRACE(config.name);
        RunThreadsOnOneHeap(config);
    }
}

} // namespace
