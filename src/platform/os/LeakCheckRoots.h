#pragma once
// Under LeakSanitizer, memory that the process maps for itself is not searched
// for pointers, so C-heap blocks referenced only from such memory would be
// reported as leaks. Registering the region makes the leak check search it.
// Without the sanitizer both calls do nothing.

#include <cstddef>

namespace Platform::Os {

void AddLeakCheckRoot(const void* start, size_t length);
// Takes exactly a region given to AddLeakCheckRoot, before it is unmapped.
void RemoveLeakCheckRoot(const void* start, size_t length);

} // namespace Platform::Os
