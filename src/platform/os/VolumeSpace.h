#pragma once
// Free space of the host volume that holds a path (statvfs).

#include <cstdint>

namespace Platform::Os {

// Free bytes of the volume holding `path` (UTF-8), blocks reserved for the
// system included; all bits set when the query fails.
uint64_t VolumeFreeBytes(const char* path);

} // namespace Platform::Os
