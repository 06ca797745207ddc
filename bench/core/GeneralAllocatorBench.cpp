// The shared general heap against glibc malloc, with jemalloc and mimalloc as
// higher references, on the same workloads in one run. Each thread keeps a
// ring of live blocks in which every step frees a random slot and fills it
// with a new block:
// - mixed: mostly 8-64 bytes, some up to 512, a few up to 4 KiB;
// - uniform: every block 64 bytes.
// Runs with one, two and four threads on the same heap; HeapRatioReporter
// prints how long the general heap takes against each reference.
//
// Delete times the global delete alone (processor time, the blocks made
// beforehand): of a block of the plain new (the C heap, after the shared
// heap's ownership test) and of a block of the named new (the shared heap),
// against glibc's free and the process's own free of C-heap blocks.
//
// Linking jemalloc and mimalloc makes one of them the process's malloc, and
// mimalloc answers for glibc's __libc_malloc as well; glibc's allocator is
// therefore looked up in the C library itself, and its runs are skipped when
// the lookup does not land there.
#include "../ThreadCpuClock.h"

#include "core/allocator/GeneralAllocator.h"
#include "core/allocator/GlobalOperators.h"
#include "core/allocator/SharedAllocator.h"

#include <benchmark/benchmark.h>
#include <jemalloc/jemalloc.h>
#include <mimalloc.h>

#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

struct GlibcEntryPoints {
    void* (*malloc)(size_t) = nullptr;
    void (*free)(void*) = nullptr;
};

// Null entries when the symbols are not the C library's own.
GlibcEntryPoints LookUpGlibc()
{
    GlibcEntryPoints points;
    void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!libc)
        return points;
    void* mallocSymbol = dlsym(libc, "malloc");
    void* freeSymbol = dlsym(libc, "free");
    link_map* map = nullptr;
    Dl_info mallocInfo {}, freeInfo {};
    if (mallocSymbol && freeSymbol && dlinfo(libc, RTLD_DI_LINKMAP, &map) == 0
        && dladdr(mallocSymbol, &mallocInfo) && dladdr(freeSymbol, &freeInfo)
        && std::strcmp(mallocInfo.dli_fname, map->l_name) == 0
        && std::strcmp(freeInfo.dli_fname, map->l_name) == 0) {
        points.malloc = reinterpret_cast<void* (*)(size_t)>(mallocSymbol);
        points.free = reinterpret_cast<void (*)(void*)>(freeSymbol);
    }
    return points;
}

const GlibcEntryPoints kGlibc = LookUpGlibc();

struct GlibcHeap {
    static bool Available() { return kGlibc.malloc != nullptr; }
    static void* Alloc(size_t size) { return kGlibc.malloc(size); }
    static void Free(void* p) { kGlibc.free(p); }
};

struct GeneralHeap {
    static void* Alloc(size_t size)
    {
        return Qorv::Allocator::gpQorvGeneralAllocator->Malloc(size);
    }
    static void Free(void* p) { Qorv::Allocator::gpQorvGeneralAllocator->Free(p); }
};

struct Jemalloc {
    static void* Alloc(size_t size) { return mallocx(size, 0); }
    static void Free(void* p)
    {
        if (p)
            dallocx(p, 0);
    }
};

struct Mimalloc {
    static void* Alloc(size_t size) { return mi_malloc(size); }
    static void Free(void* p) { mi_free(p); }
};

size_t MixedSize(uint32_t x)
{
    uint32_t kind = x % 100;
    if (kind < 70)
        return 8 + (x >> 8) % 57;
    if (kind < 95)
        return 64 + (x >> 8) % 449;
    return 512 + (x >> 8) % 3585;
}

size_t UniformSize(uint32_t)
{
    return 64;
}

constexpr size_t kSlots = 4096;
constexpr int kStepsPerIteration = 64;

template <class Heap, size_t (*DrawSize)(uint32_t)> void RingOfBlocks(benchmark::State& state)
{
    if constexpr (requires { Heap::Available(); }) {
        if (!Heap::Available()) {
            state.SkipWithError("glibc's malloc is not reachable in the C library");
            return;
        }
    }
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

template <class Heap> void Mixed(benchmark::State& state)
{
    RingOfBlocks<Heap, MixedSize>(state);
}

template <class Heap> void Uniform(benchmark::State& state)
{
    RingOfBlocks<Heap, UniformSize>(state);
}

// One thread counts its own processor time (steadier on a busy machine);
// several threads count wall time, which includes their waiting.
#define HEAP_BENCHMARKS(Heap)                                                                      \
    BENCHMARK_TEMPLATE(Mixed, Heap);                                                               \
    BENCHMARK_TEMPLATE(Mixed, Heap)->Threads(2)->Threads(4)->UseRealTime();                        \
    BENCHMARK_TEMPLATE(Uniform, Heap);                                                             \
    BENCHMARK_TEMPLATE(Uniform, Heap)->Threads(2)->Threads(4)->UseRealTime();

HEAP_BENCHMARKS(GlibcHeap)
HEAP_BENCHMARKS(GeneralHeap)
HEAP_BENCHMARKS(Jemalloc)
HEAP_BENCHMARKS(Mimalloc)

// The delete benchmarks' subjects: how a block is made, and how it goes.
struct GlibcFree {
    static bool Available() { return kGlibc.malloc != nullptr; }
    static void* Alloc(size_t size) { return kGlibc.malloc(size); }
    static void Free(void* p) { kGlibc.free(p); }
};

struct ProcessFree {
    static void* Alloc(size_t size) { return std::malloc(size); }
    static void Free(void* p) { std::free(p); }
};

struct DeleteCHeapBlock {
    static void* Alloc(size_t size) { return ::operator new(size, std::nothrow); }
    static void Free(void* p) { ::operator delete(p); }
};

struct DeleteHeapBlock {
    static void* Alloc(size_t size) { return new ("bench", 0, 0, __FILE__, __LINE__) char[size]; }
    static void Free(void* p) { ::operator delete[](p); }
};

constexpr int kDeleteBatch = 1024;

template <class Heap> void Delete(benchmark::State& state)
{
    if constexpr (requires { Heap::Available(); }) {
        if (!Heap::Available()) {
            state.SkipWithError("glibc's malloc is not reachable in the C library");
            return;
        }
    }
    std::vector<void*> blocks(kDeleteBatch);
    uint32_t x = 777;
    for (auto _ : state) {
        for (void*& p : blocks) {
            x = x * 1664525u + 1013904223u;
            p = Heap::Alloc(MixedSize(x));
        }
        const ThreadCpuClock::time_point start = ThreadCpuClock::now();
        for (void* p : blocks)
            Heap::Free(p);
        state.SetIterationTime(
            std::chrono::duration<double>(ThreadCpuClock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * kDeleteBatch);
}

BENCHMARK_TEMPLATE(Delete, GlibcFree)->UseManualTime();
BENCHMARK_TEMPLATE(Delete, ProcessFree)->UseManualTime();
BENCHMARK_TEMPLATE(Delete, DeleteCHeapBlock)->UseManualTime();
BENCHMARK_TEMPLATE(Delete, DeleteHeapBlock)->UseManualTime();

} // namespace
