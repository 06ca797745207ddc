#pragma once
// Anonymous private memory straight from the kernel, for heap cores and
// directly mapped blocks.

#include <cstddef>

namespace Platform::Os {

// Size of one page of virtual memory in bytes.
size_t PageSize();

// Maps `length` bytes of zeroed read-write memory (also executable when asked);
// returns null on failure.
void* MapPages(size_t length, bool executable = false);

// Unmaps a region returned by MapPages (or a page-aligned part of one).
// Returns false when the kernel refuses.
bool UnmapPages(void* start, size_t length);

} // namespace Platform::Os
