// Snprintf against the C library's snprintf on the same formats and values.
// Compare each BM_Snprintf_<kind> with BM_CSnprintf_<kind> of the same run.
#include "core/stdc/Printf.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using Qorv::StdC::Snprintf;

// Times one formatter over a 256-byte stack buffer. i grows every iteration, so each call formats
// different values. DoNotOptimize keeps the return value live, and ClobberMemory makes the buffer
// writes count as observable.
template <class Formatter> void Run(benchmark::State& state, Formatter format)
{
    char buffer[256];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(format(buffer, sizeof buffer, i++));
        benchmark::ClobberMemory();
    }
}

// Integers: plain, padded, hexadecimal and 64-bit.
template <class F> int Integers(F f, char* b, size_t n, int i)
{
    // Each argument is cast to the type its conversion reads through varargs: unsigned for %u and
    // %x, and long long for %lld. i * 2654435761u wraps modulo 2^32. %5u pads to five columns and
    // %08x to eight zero-filled hex digits.
    return f(b, n, "id=%d count=%5u hex=%08x big=%lld", i, unsigned(i) * 7u, i * 2654435761u,
        (long long)i * 1000003LL);
}

template <class F> int Strings(F f, char* b, size_t n, int i)
{
    static const char* const kNames[] = {"Orchard Lane", "Harbour Street", "Ferry Station"};
    // The three indices always differ, so each call uses every name once, in rotation. %-16s pads
    // the second name on the right to 16 columns, and %.5s keeps only the first five characters of
    // the third.
    return f(b, n, "%s owns %-16s| %.5s", kNames[i % 3], kNames[(i + 1) % 3], kNames[(i + 2) % 3]);
}

template <class F> int Floats(F f, char* b, size_t n, int i)
{
    double value = 1234.5678 + i * 0.001;
    // Covers fixed, exponent and width-padded negative output. The value moves by 0.001 per
    // iteration, e.g. i = 1000 gives 1235.5678.
    return f(b, n, "%.2f %e %8.3f", value, value * 1e-7, -value / 3);
}

template <class F> int Mixed(F f, char* b, size_t n, int i)
{
    // %% prints a literal percent sign. E.g. i = 1234 gives seat 2, pays 384 and shows 23.4.
    return f(b, n, "Seat %d paid %d to %s (%.1f%%)", i % 4, 150 + i % 1000, "the bank",
        (i % 1000) / 10.0);
}

// Both formatters as callables with printf's signature.
struct Ours {
    // Both callables take the arguments by value and forward them unchanged, so a workload
    // template makes identical calls for either formatter.
    template <class... A> int operator()(char* b, size_t n, const char* f, A... a) const
    {
        return Snprintf(b, n, f, a...);
    }
};
struct CLibrary {
    template <class... A> int operator()(char* b, size_t n, const char* f, A... a) const
    {
        return std::snprintf(b, n, f, a...);
    }
};

// Defines and registers two benchmarks running the same workload template, one per formatter,
// registered next to each other.
#define DAVIVOV_SNPRINTF_PAIR(kind)                                                                \
    void BM_Snprintf_##kind(benchmark::State& state)                                               \
    {                                                                                              \
        Run(state, [](char* b, size_t n, int i) { return kind(Ours(), b, n, i); });                \
    }                                                                                              \
    void BM_CSnprintf_##kind(benchmark::State& state)                                              \
    {                                                                                              \
        Run(state, [](char* b, size_t n, int i) { return kind(CLibrary(), b, n, i); });            \
    }                                                                                              \
    BENCHMARK(BM_Snprintf_##kind);                                                                 \
    BENCHMARK(BM_CSnprintf_##kind);

DAVIVOV_SNPRINTF_PAIR(Integers)
DAVIVOV_SNPRINTF_PAIR(Strings)
DAVIVOV_SNPRINTF_PAIR(Floats)
DAVIVOV_SNPRINTF_PAIR(Mixed)

} // namespace
