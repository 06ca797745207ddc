#include "core/allocator/GeneralAllocator.h"

#include "core/allocator/GeneralAllocatorInspector.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Qorv::Allocator::GeneralAllocator;
using Qorv::Allocator::GeneralAllocatorInspector;

constexpr size_t kKiB = 1024;
constexpr size_t kMiB = 1024 * 1024;

// A heap like the shared one: one core of `coreSize`, growing by `increment`.
std::unique_ptr<GeneralAllocator> MakeHeap(size_t coreSize, size_t increment = 0)
{
    auto heap = std::make_unique<GeneralAllocator>();
    heap->SetOption(GeneralAllocator::kOptionCoreIncrement,
        static_cast<long long>(increment ? increment : coreSize));
    EXPECT_TRUE(heap->AddCoreEx(nullptr, coreSize));
    return heap;
}

uintptr_t Address(const void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}

const char* CoreEnd(const GeneralAllocator::CoreRecord* core)
{
    return reinterpret_cast<const char*>(core) + core->mnSize;
}

TEST(GeneralAllocator, ChunkSizeFollowsRequest)
{
    struct Case {
        size_t request, chunk;
    };
    // 16 bytes of header, the next chunk's 4-byte prior size usable, 32 at least.
    const Case cases[] = {{0, 32}, {1, 32}, {20, 32}, {21, 48}, {36, 48}, {37, 64}, {68, 80},
        {69, 96}, {484, 496}, {485, 512}, {100000, 100016}};
    auto heap = MakeHeap(1 * kMiB);
    GeneralAllocatorInspector inspect(*heap);
    for (const Case& c : cases) {
        void* p = heap->Malloc(c.request);
        ASSERT_NE(p, nullptr) << c.request;
        EXPECT_EQ(Address(p) % 16, 0u);
        EXPECT_EQ(GeneralAllocatorInspector::ChunkSize(p), c.chunk) << c.request;
        std::memset(p, 0xA5, c.request);
        EXPECT_EQ(inspect.Check(), "") << c.request;
    }
}

TEST(GeneralAllocator, RequestsAboveTheMaximumFail)
{
    auto heap = MakeHeap(1 * kMiB);
    const size_t tooBig[] = {GeneralAllocator::kMaxRequest + 1, SIZE_MAX - 8, SIZE_MAX};
    for (size_t size : tooBig) {
        EXPECT_EQ(heap->Malloc(size), nullptr) << size;
        EXPECT_EQ(heap->Malloc(size, GeneralAllocator::kFlagHigh), nullptr) << size;
        EXPECT_EQ(heap->MallocAligned(size, 64, 0), nullptr) << size;
    }
    EXPECT_EQ(heap->MallocAligned(16, size_t(1) << 40, 0), nullptr);
    EXPECT_EQ(heap->MallocAligned(16, 64, size_t(1) << 40), nullptr);
    // Just below the limit once the alignment slack is added.
    EXPECT_EQ(heap->MallocAligned(GeneralAllocator::kMaxRequest - 100, 4096, 0), nullptr);
    EXPECT_EQ(GeneralAllocatorInspector(*heap).Check(), "");
}

TEST(GeneralAllocator, LargeBlocksWithoutRoomAreMappedDirectly)
{
    struct Case {
        size_t request;
        bool mapped; // else the heap adds a core
    };
    const Case cases[] = {
        {131045, true}, // chunk 131072: the mapping threshold
        {131044, false}, // chunk 131056
        {300 * kKiB, true},
        {3 * kMiB, true},
    };
    for (const Case& c : cases) {
        auto heap = MakeHeap(64 * kKiB);
        GeneralAllocatorInspector inspect(*heap);
        char* p = static_cast<char*>(heap->Malloc(c.request));
        ASSERT_NE(p, nullptr);
        std::memset(p, 0x5A, c.request);
        EXPECT_EQ(GeneralAllocatorInspector::IsMapped(p), c.mapped) << c.request;
        EXPECT_EQ(inspect.CoreCount(), c.mapped ? 1u : 2u) << c.request;
        EXPECT_EQ(inspect.MappedCount(), c.mapped ? 1u : 0u);
        if (c.mapped) {
            EXPECT_EQ(inspect.MappedBytes() % 4096, 0u);
            EXPECT_GT(inspect.MappedBytes(), c.request + 32);
            EXPECT_LE(inspect.MappedBytes(), c.request + 32 + 4096 + 64);
        }
        EXPECT_EQ(heap->ValidateAddress(p), p);
        EXPECT_EQ(heap->ValidateAddress(p + c.request - 1), p + c.request - 1);
        EXPECT_EQ(inspect.Check(), "");
        heap->Free(p);
        EXPECT_EQ(inspect.MappedCount(), 0u);
        EXPECT_EQ(inspect.MappedBytes(), 0u);
        if (c.mapped) {
            EXPECT_EQ(heap->ValidateAddress(p), nullptr);
        }
        EXPECT_EQ(inspect.Check(), "");
    }
}

TEST(GeneralAllocator, OneCoreSplitsLowAndHighPlacement)
{
    auto heap = MakeHeap(1 * kMiB);
    GeneralAllocatorInspector inspect(*heap);
    const GeneralAllocator::CoreRecord* core = inspect.Core(0);
    char* high = static_cast<char*>(heap->Malloc(40, GeneralAllocator::kFlagHigh));
    char* low = static_cast<char*>(heap->Malloc(40, 0));
    ASSERT_TRUE(high && low);
    // The high block ends at the fences, the low one is the core's first chunk.
    EXPECT_EQ(high - 16 + GeneralAllocatorInspector::ChunkSize(high), CoreEnd(core) - 16);
    EXPECT_EQ(low - 16, reinterpret_cast<char*>(core->mpFirstChunk));
    EXPECT_LT(low, inspect.HighFence());
    EXPECT_GT(high, inspect.HighFence());

    // A small freed low block waits unmerged in the thread's cache and comes
    // back; a small high one merges with the top chunk.
    heap->Free(low);
    EXPECT_EQ(inspect.BinOf(low), GeneralAllocatorInspector::kThreadCache);
    EXPECT_EQ(heap->Malloc(40, 0), low);
    size_t topBefore = inspect.TopSize();
    heap->Free(high);
    EXPECT_EQ(inspect.BinOf(high), -1);
    EXPECT_EQ(inspect.TopSize(), topBefore + 64);
    EXPECT_EQ(inspect.Check(), "");

    // High blocks stack downwards from the top of the core.
    char* a = static_cast<char*>(heap->Malloc(1000, GeneralAllocator::kFlagHigh));
    char* b = static_cast<char*>(heap->Malloc(1000, GeneralAllocator::kFlagHigh));
    EXPECT_LT(b, a);
    EXPECT_GT(b, inspect.HighFence());

    // A second core switches the fence off for good.
    ASSERT_TRUE(heap->AddCoreEx(nullptr, 1 * kMiB));
    EXPECT_EQ(inspect.HighFence(), nullptr);
    EXPECT_NE(heap->Malloc(100, GeneralAllocator::kFlagHigh), nullptr);
    EXPECT_EQ(inspect.HighFence(), nullptr);
    EXPECT_EQ(inspect.Check(), "");
}

// A freed high block that does not touch the top waits in a bin above the
// fence; a high request of its size takes it, a low one leaves it alone.
TEST(GeneralAllocator, BinnedChunksServeTheirSideOfTheFence)
{
    auto heap = MakeHeap(1 * kMiB);
    GeneralAllocatorInspector inspect(*heap);
    void* high1 = heap->Malloc(200, GeneralAllocator::kFlagHigh);
    void* high2 = heap->Malloc(200, GeneralAllocator::kFlagHigh);
    heap->Free(high1); // between high2 and the fences: binned, not top
    EXPECT_NE(inspect.BinOf(high1), -1);
    void* low = heap->Malloc(200, 0);
    EXPECT_NE(low, high1);
    EXPECT_LT(Address(low), Address(inspect.HighFence()));
    EXPECT_EQ(heap->Malloc(200, GeneralAllocator::kFlagHigh), high1);
    (void)high2;
    EXPECT_EQ(inspect.Check(), "");
}

// When nothing below the fence fits and the top chunk is too small, a low
// request searches once more as a high one before the heap grows.
TEST(GeneralAllocator, LowRequestFallsBackAboveTheFence)
{
    auto heap = MakeHeap(1 * kMiB);
    GeneralAllocatorInspector inspect(*heap);
    void* high1 = heap->Malloc(100 * kKiB, GeneralAllocator::kFlagHigh);
    void* high2 = heap->Malloc(1000, GeneralAllocator::kFlagHigh);
    heap->Free(high1);
    void* low = heap->Malloc(inspect.TopSize() - 100); // leaves a sliver of top
    ASSERT_NE(low, nullptr);
    EXPECT_LT(inspect.TopSize(), 200u);
    EXPECT_EQ(heap->Malloc(50 * kKiB), high1);
    EXPECT_EQ(inspect.CoreCount(), 1u);
    EXPECT_EQ(inspect.Check(), "");
    (void)high2;
}

// Large bins by chunk size: 64-byte steps up to 2 KiB, then 512, 4096, 32768
// and 262144, the last bin holding everything above.
TEST(GeneralAllocator, LargeBinBoundaries)
{
    using Qorv::Allocator::HeapLayout::BinIndex;
    struct Case {
        size_t size, bin;
    };
    const Case cases[] = {{32, 4}, {496, 62}, {512, 64}, {2111, 88}, {2112, 95}, {10751, 111},
        {10752, 112}, {45055, 120}, {45056, 120}, {163839, 123}, {163840, 124}, {786431, 126},
        {size_t(1) << 29, 126}};
    for (const Case& c : cases)
        EXPECT_EQ(BinIndex(c.size), c.bin) << c.size;
}

TEST(GeneralAllocator, AlignedBlocksMeetTheAddressRule)
{
    struct Case {
        size_t size, alignment, offset;
        int flags;
    };
    const Case cases[] = {
        {1, 32, 0, 0},
        {100, 64, 0, 0},
        {100, 64, 0, 1},
        {1000, 4096, 0, 0},
        {8, 4, 16, 0},
        {50, 48, 0, 0},
        {50, 64, 8, 0},
        {40, 256, 32, 1},
        {3000, 128, 16, 0},
        {200 * kKiB, 4096, 0, 0},
        {200 * kKiB, 64, 48, 1},
        {0, 16, 0, 0},
        {24, 8, 0, 1},
    };
    // A roomy heap serves every case from its core; a tight one maps the big ones.
    for (size_t coreSize : {512 * kKiB, 64 * kKiB}) {
        auto heap = MakeHeap(coreSize);
        GeneralAllocatorInspector inspect(*heap);
        std::vector<unsigned char*> blocks;
        for (const Case& c : cases) {
            auto* p = static_cast<unsigned char*>(
                heap->MallocAligned(c.size, c.alignment, c.offset, c.flags));
            ASSERT_NE(p, nullptr) << c.size << "/" << c.alignment;
            size_t a = std::bit_ceil(std::max<size_t>(c.alignment, 16));
            size_t d = (c.offset + 15) & ~size_t(15);
            EXPECT_EQ((Address(p) + d) % a, 0u) << c.size << "/" << c.alignment << "/" << c.offset;
            EXPECT_GE(GeneralAllocatorInspector::ChunkSize(p), c.size + 12);
            std::memset(p, int(blocks.size()), c.size);
            blocks.push_back(p);
            EXPECT_EQ(inspect.Check(), "") << c.size << "/" << c.alignment;
        }
        for (size_t i = 0; i < blocks.size(); ++i) {
            for (size_t k = 0; k < cases[i].size; ++k)
                ASSERT_EQ(blocks[i][k], static_cast<unsigned char>(i));
            heap->Free(blocks[i]);
        }
        EXPECT_EQ(inspect.MappedCount(), 0u);
        EXPECT_EQ(inspect.Check(), "");
    }
}

TEST(GeneralAllocator, WholeFreeCoresBeyondTheFirstAreReleased)
{
    auto heap = MakeHeap(1 * kMiB);
    GeneralAllocatorInspector inspect(*heap);
    std::vector<void*> blocks;
    while (inspect.CoreCount() < 3) {
        void* p = heap->Malloc(100 * kKiB);
        ASSERT_NE(p, nullptr);
        blocks.push_back(p);
    }
    EXPECT_EQ(inspect.MappedCount(), 0u);
    const auto* newest = inspect.Core(0);
    // Free everything in the newest core: it goes back to the system.
    std::vector<void*> rest;
    for (void* p : blocks) {
        const char* c = reinterpret_cast<const char*>(newest);
        if (p > c && p < c + newest->mnSize)
            heap->Free(p);
        else
            rest.push_back(p);
    }
    EXPECT_EQ(inspect.CoreCount(), 2u);
    EXPECT_TRUE(inspect.HasTop());
    EXPECT_EQ(inspect.Check(), "");
    // Freeing the rest releases the second core; the first always stays.
    for (void* p : rest)
        heap->Free(p);
    EXPECT_EQ(inspect.CoreCount(), 1u);
    EXPECT_TRUE(inspect.Core(0)->mbMayRelease == false);
    EXPECT_EQ(inspect.Check(), "");
    EXPECT_NE(heap->Malloc(500 * kKiB), nullptr);
    EXPECT_EQ(inspect.CoreCount(), 1u);
}

TEST(GeneralAllocator, ValidateAddressKnowsCoresAndMappedBlocks)
{
    auto heap = MakeHeap(256 * kKiB);
    GeneralAllocatorInspector inspect(*heap);
    char* small = static_cast<char*>(heap->Malloc(64));
    char* mapped = static_cast<char*>(heap->Malloc(1 * kMiB));
    ASSERT_TRUE(small && mapped);
    const char* core = reinterpret_cast<const char*>(inspect.Core(0));
    void* foreign = std::malloc(64);
    int onStack = 0;
    struct Case {
        const void* p;
        bool owned;
    };
    const Case cases[] = {
        {core, true}, // the core record itself
        {small, true},
        {CoreEnd(inspect.Core(0)) - 1, true},
        {CoreEnd(inspect.Core(0)), false},
        {core - 1, false},
        {mapped, true},
        {mapped + 1 * kMiB - 1, true},
        {mapped - 16, false}, // the mapping's first bytes are the chunk header
        {foreign, false},
        {&onStack, false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(heap->ValidateAddress(c.p, -1), c.owned ? c.p : nullptr) << (&c - cases);
    std::free(foreign);
}

TEST(GeneralAllocator, LargeRequestMergesFastBins)
{
    auto heap = MakeHeap(1 * kMiB);
    GeneralAllocatorInspector inspect(*heap);
    std::vector<void*> blocks;
    for (int i = 0; i < 64; ++i)
        blocks.push_back(heap->Malloc(40));
    void* keep = heap->Malloc(40); // keeps the merged run away from the top
    for (void* p : blocks)
        heap->Free(p);
    // What the thread's cache held goes to the fast bins when it is given back
    // (what it passed on to the depot merges at once).
    inspect.GiveBackCaches();
    EXPECT_TRUE(inspect.FastChunksPresent());
    void* big = heap->Malloc(2000);
    EXPECT_FALSE(inspect.FastChunksPresent());
    // The 64 merged chunks (64 x 64 bytes) now hold the large block.
    EXPECT_EQ(big, blocks[0]);
    EXPECT_EQ(inspect.Check(), "");
    (void)keep;
}

TEST(GeneralAllocator, FastLimitOption)
{
    struct Case {
        long long value;
        uint32_t limit;
    };
    const Case cases[] = {{0, 0}, {1, 32}, {20, 32}, {53, 80}, {80, 96}, {81, 96}, {100000, 96}};
    for (const Case& c : cases) {
        auto heap = MakeHeap(1 * kMiB);
        GeneralAllocatorInspector inspect(*heap);
        EXPECT_EQ(inspect.FastLimit(), 80u);
        void* a = heap->Malloc(30);
        void* fence = heap->Malloc(30);
        heap->Free(a);
        inspect.GiveBackCaches();
        EXPECT_TRUE(inspect.FastChunksPresent());
        heap->SetOption(GeneralAllocator::kOptionFastLimit, c.value);
        EXPECT_FALSE(inspect.FastChunksPresent()) << c.value; // merged first
        EXPECT_EQ(inspect.FastLimit(), c.limit) << c.value;
        void* b = heap->Malloc(30);
        void* fence2 = heap->Malloc(30);
        heap->Free(b);
        inspect.GiveBackCaches();
        EXPECT_EQ(inspect.BinOf(b) >= 1000, c.limit >= 48) << c.value;
        EXPECT_EQ(inspect.Check(), "");
        (void)fence;
        (void)fence2;
    }
}

TEST(GeneralAllocator, CoreIncrementOption)
{
    struct Case {
        long long value;
        uint32_t increment;
    };
    const Case cases[] = {{0, 16 * kMiB}, {1, 4096}, {5000, 8192}, {2 * kMiB, 2 * kMiB},
        {0x7FFFFFFF, 0x3FFE0000}, {0x100000000LL + 8192, 8192}};
    for (const Case& c : cases) {
        GeneralAllocator heap;
        heap.SetOption(GeneralAllocator::kOptionCoreIncrement, 12345);
        heap.SetOption(GeneralAllocator::kOptionCoreIncrement, c.value);
        EXPECT_EQ(GeneralAllocatorInspector(heap).CoreIncrement(), c.increment) << c.value;
    }
}

TEST(GeneralAllocator, UnsortedBinOptionFilesFreedChunksDirectly)
{
    // Boolean options take any non-zero value, not only its low 32 bits, as true.
    for (long long value : {1LL, 0x100000000LL, 0LL}) {
        bool unsorted = value != 0;
        auto heap = MakeHeap(1 * kMiB);
        heap->SetOption(GeneralAllocator::kOptionUnsortedBin, value);
        GeneralAllocatorInspector inspect(*heap);
        // High blocks, so that freeing them passes by the thread's cache; they
        // stack down from the core's fences.
        const int high = GeneralAllocator::kFlagHigh;
        void* small = heap->Malloc(200, high); // chunk 224
        void* guard1 = heap->Malloc(16, high);
        void* large = heap->Malloc(5000, high); // chunk 5024
        void* guard2 = heap->Malloc(16, high);
        heap->Free(small);
        heap->Free(large);
        EXPECT_EQ(inspect.BinOf(small), unsorted ? 1 : 224 / 8);
        EXPECT_EQ(inspect.BinOf(large), unsorted ? 1 : 91 + 5024 / 512);
        EXPECT_EQ(inspect.Check(), "");
        (void)guard1;
        (void)guard2;
    }
}

TEST(GeneralAllocator, SystemAllocationOptions)
{
    {
        // Option 3 off: no new core, no mapping.
        auto heap = MakeHeap(64 * kKiB);
        heap->SetOption(GeneralAllocator::kOptionSystemAlloc, 0);
        EXPECT_EQ(heap->Malloc(100 * kKiB), nullptr);
        EXPECT_EQ(heap->Malloc(1 * kMiB), nullptr);
        EXPECT_NE(heap->Malloc(1 * kKiB), nullptr);
        EXPECT_EQ(GeneralAllocatorInspector(*heap).CoreCount(), 1u);
    }
    {
        // At most one mapped block; a raised threshold; a coarser granularity.
        auto heap = MakeHeap(64 * kKiB, 4 * kMiB);
        GeneralAllocatorInspector inspect(*heap);
        heap->SetOption(GeneralAllocator::kOptionMapMaxCount, 1);
        heap->SetOption(GeneralAllocator::kOptionMapGranularity, 65536);
        void* first = heap->Malloc(200 * kKiB);
        EXPECT_TRUE(GeneralAllocatorInspector::IsMapped(first));
        EXPECT_EQ(inspect.MappedBytes() % 65536, 0u);
        void* second = heap->Malloc(200 * kKiB);
        EXPECT_FALSE(GeneralAllocatorInspector::IsMapped(second));
        EXPECT_EQ(inspect.CoreCount(), 2u);
        heap->SetOption(GeneralAllocator::kOptionMapThreshold, 8 * kMiB);
        heap->Free(first);
        void* third = heap->Malloc(5 * kMiB);
        EXPECT_FALSE(GeneralAllocatorInspector::IsMapped(third));
        EXPECT_EQ(inspect.Check(), "");
    }
}

TEST(GeneralAllocator, LockOptionRemovesAndRestoresTheLock)
{
    auto heap = MakeHeap(1 * kMiB);
    GeneralAllocatorInspector inspect(*heap);
    EXPECT_TRUE(inspect.HasLock());
    heap->SetOption(GeneralAllocator::kOptionLockEnabled, 0);
    EXPECT_FALSE(inspect.HasLock());
    void* p = heap->Malloc(100);
    heap->Free(p);
    heap->SetOption(GeneralAllocator::kOptionLockEnabled, 1);
    EXPECT_TRUE(inspect.HasLock());
    EXPECT_EQ(inspect.Check(), "");
}

TEST(GeneralAllocator, HeapWithoutCoreGrowsOnFirstRequest)
{
    GeneralAllocator heap;
    GeneralAllocatorInspector inspect(heap);
    heap.SetOption(GeneralAllocator::kOptionCoreIncrement, 1 * kMiB);
    EXPECT_EQ(inspect.CoreCount(), 0u);
    EXPECT_EQ(heap.ValidateAddress(&heap), nullptr);
    EXPECT_FALSE(heap.AddCoreEx(nullptr, 0));
    void* p = heap.Malloc(100, GeneralAllocator::kFlagHigh);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(inspect.CoreCount(), 1u);
    EXPECT_NE(inspect.HighFence(), nullptr); // still the only core
    heap.Free(nullptr);
    heap.Free(p);
    EXPECT_EQ(heap.AsInterface(GeneralAllocator::kInterfaceId), &heap);
    EXPECT_EQ(heap.AsInterface(0x8843221a), nullptr);
    EXPECT_EQ(inspect.Check(), "");
}

struct ReleasedCore {
    void* core = nullptr;
    size_t size = 0;
};

void RecordRelease(GeneralAllocator*, void* core, size_t size, void* context)
{
    *static_cast<ReleasedCore*>(context) = {core, size};
}

TEST(GeneralAllocator, CallerCoresStayWithTheCaller)
{
    alignas(64) static unsigned char first[64 * kKiB];
    alignas(64) static unsigned char second[64 * kKiB];
    ReleasedCore released;
    {
        GeneralAllocator heap(first, sizeof first);
        GeneralAllocatorInspector inspect(heap);
        heap.SetOption(GeneralAllocator::kOptionSystemAlloc, 0);
        ASSERT_TRUE(heap.AddCoreEx(second, sizeof second, GeneralAllocator::kCoreTypeCaller, 0,
            true, true, RecordRelease, &released));
        EXPECT_EQ(inspect.CoreCount(), 2u);
        std::vector<void*> blocks;
        for (int i = 0; i < 4; ++i) // two in each core
            blocks.push_back(heap.Malloc(30 * kKiB));
        for (void* p : blocks) {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(heap.ValidateAddress(p), p);
        }
        EXPECT_EQ(heap.Malloc(30 * kKiB), nullptr); // no system memory allowed
        EXPECT_EQ(inspect.Check(), "");
        for (void* p : blocks)
            heap.Free(p);
        EXPECT_EQ(inspect.Check(), "");
    }
    EXPECT_EQ(released.core, static_cast<void*>(second));
    EXPECT_EQ(released.size, sizeof second);
}

} // namespace
