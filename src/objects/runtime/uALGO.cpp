/*
 * Linear search over a raw array with a caller-supplied comparator, a byte-equality comparator,
 * and two hashes that multiply by 257.
 */
#include "objects/runtime/uALGO.h"

#include <cstring>

namespace dCocoa {

const long __kNull = 0;

namespace uALGO {

long linearSearch(const void* base, const void* key, long start, bool forward, long end,
    unsigned long elementSize, Comparator compare, const void* context)
{
    const auto* bytes = static_cast<const char*>(base);
    if (forward) {
        for (long i = start; i < end; ++i) {
            // Element i sits at i * elementSize bytes from base. The comparator gets the element
            // first and the key second.
            if (compare(bytes + i * elementSize, key, context) == 0) {
                return i;
            }
        }
        return -1;
    }
    // Backward search ignores end. For example, start 3 checks indices 3, 2, 1 and 0.
    for (long i = start; i >= 0; --i) {
        if (compare(bytes + i * elementSize, key, context) == 0) {
            return i;
        }
    }
    return -1;
}

int defaultComparator(unsigned long size, const void* a, const void* b)
{
    // Reports only equality, never an ordering.
    return std::memcmp(a, b, size) == 0 ? 0 : 1;
}

uint32_t hashFromString(const char* text)
{
    uint32_t hash = 0;
    for (const char* p = text; *p != 0; ++p) {
        // For "ab": 0 * 257 + 97 = 97, then 97 * 257 + 98 = 25027. Chars are sign-extended, so a
        // byte of 200 adds 2^32 - 56.
        hash = hash * 257u + static_cast<uint32_t>(static_cast<signed char>(*p));
    }
    return hash;
}

uint32_t hashFromByteSequence(const signed char* bytes, unsigned long count)
{
    uint32_t hash = 0;
    for (unsigned long i = 0; i < count; ++i) {
        hash = hash * 257u + static_cast<uint32_t>(bytes[i]);
    }
    return hash;
}

} // namespace uALGO
} // namespace dCocoa
