#pragma once
// Searching and hashing shared by the runtime's array and hash-table engines.

#include <cstdint>

namespace dCocoa {

// The marker stored in an empty hash bucket; its address also ends an
// argument list of objects (NSArray::initWithObjects).
extern const long __kNull;

namespace uALGO {

// Returns 0 when `element` matches `key`.
using Comparator = int (*)(const void* element, const void* key, const void* context);

// Index of the first element matching `key`, or -1. Forward visits start to
// end - 1; backward visits start down to 0.
long linearSearch(const void* base, const void* key, long start, bool forward, long end,
    unsigned long elementSize, Comparator compare, const void* context);

// 0 when the `size` bytes at a and b are equal, else 1.
int defaultComparator(unsigned long size, const void* a, const void* b);

// h = h * 257 + c over the (signed) bytes, modulo 2^32.
uint32_t hashFromString(const char* text);
uint32_t hashFromByteSequence(const signed char* bytes, unsigned long count);

} // namespace uALGO
} // namespace dCocoa
