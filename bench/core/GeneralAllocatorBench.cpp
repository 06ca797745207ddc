// The shared general heap against glibc malloc on a mixed small-block
// workload: a ring of live blocks in which each step frees a random slot and
// fills it with a new block (mostly 8-64 bytes, some up to 512, a few up to
// 4 KiB). The multi-threaded runs give every thread its own ring on the same
// heap.
#include "core/allocator/GeneralAllocator.h"
#include "core/allocator/SharedAllocator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct GlibcHeap {
    static void* Alloc(size_t size) { return std::malloc(size); }
    static void Free(void* p) { std::free(p); }
};

struct GeneralHeap {
    static void* Alloc(size_t size)
    {
        return Qorv::Allocator::gpQorvGeneralAllocator->Malloc(size);
    }
    static void Free(void* p) { Qorv::Allocator::gpQorvGeneralAllocator->Free(p); }
};

size_t DrawSize(uint32_t x)
{
    uint32_t kind = x % 100;
    if (kind < 70)
        return 8 + (x >> 8) % 57;
    if (kind < 95)
        return 64 + (x >> 8) % 449;
    return 512 + (x >> 8) % 3585;
}

constexpr size_t kSlots = 4096;
constexpr int kStepsPerIteration = 64;

template <class Heap> void MixedSmallBlocks(benchmark::State& state)
{
    std::vector<void*> slots(kSlots, nullptr);
    uint32_t x = 12345u + 7919u * uint32_t(state.thread_index());
    for (auto _ : state) {
        for (int i = 0; i < kStepsPerIteration; ++i) {
            x = x * 1664525u + 1013904223u;
            void*& slot = slots[(x >> 12) % kSlots];
            Heap::Free(slot);
            slot = Heap::Alloc(DrawSize(x));
            static_cast<char*>(slot)[0] = char(i);
        }
        benchmark::ClobberMemory();
    }
    for (void* p : slots)
        Heap::Free(p);
    state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
}

BENCHMARK_TEMPLATE(MixedSmallBlocks, GlibcHeap);
BENCHMARK_TEMPLATE(MixedSmallBlocks, GeneralHeap);
BENCHMARK_TEMPLATE(MixedSmallBlocks, GlibcHeap)->Threads(4)->UseRealTime();
BENCHMARK_TEMPLATE(MixedSmallBlocks, GeneralHeap)->Threads(4)->UseRealTime();

} // namespace
