#pragma once
// Named forms of the global allocation operators. They take memory from the
// shared general heap (setting it up when missing) and return null on
// failure; the name, debug flags, file and line are not used. Every global
// delete gives a block back to the heap that owns it, so blocks of the plain
// new (the C heap) and of these forms may be deleted alike.

#include <cstddef>

void* operator new(size_t size, const char* name, int flags, unsigned debugFlags, const char* file,
    int line) noexcept;
void* operator new[](size_t size, const char* name, int flags, unsigned debugFlags,
    const char* file, int line) noexcept;
// (p + D) % A == 0 with A = max(alignment, 16) as a power of two and D the
// offset rounded up to 16.
void* operator new[](size_t size, size_t alignment, size_t alignmentOffset, const char* name,
    int flags, unsigned debugFlags, const char* file, int line) noexcept;
void operator delete(
    void* p, const char* name, int flags, unsigned debugFlags, const char* file, int line) noexcept;
