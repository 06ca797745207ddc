#pragma once
// Directory tests and volume space by path (UTF-8).

#include <cstdint>

namespace Qorv::IO {

namespace Directory {
// True when the status of the path can be read and it is a directory.
bool Exists(const char* path);
} // namespace Directory

// Free bytes of the volume holding `path` (blocks reserved for the system
// included); all bits set when the query fails or the path does not fit in
// 1023 bytes.
uint64_t GetDriveFreeSpace(const char* path);

} // namespace Qorv::IO
