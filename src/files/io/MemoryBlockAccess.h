#pragma once
// Private to the file library: positioning and copying within a memory block
// of `size` valid bytes, shared by the memory streams. `position` may lie past
// the size; no function here grows anything.

#include "files/io/IStream.h"

#include <cstdint>

namespace Qorv::IO::Detail {

// IStream::GetPosition: 0 for kPositionCurrent, position - size for kPositionEnd.
int32_t BlockPosition(uint32_t position, uint32_t size, PositionType type);
// Where IStream::SetPosition aims (may be negative or past the size); an
// unknown type keeps `position`.
int64_t BlockSeekTarget(uint32_t position, uint32_t size, int32_t offset, PositionType type);
// Copies at most `count` bytes from `position` up to the size into `buffer`
// and advances `position`; returns the bytes copied.
uint32_t BlockRead(
    const unsigned char* block, uint32_t size, uint32_t& position, void* buffer, uint32_t count);
// Overwrites at most `count` bytes from `position` up to the size with `data`
// and advances `position`.
void BlockOverwrite(
    unsigned char* block, uint32_t size, uint32_t& position, const void* data, uint32_t count);

} // namespace Qorv::IO::Detail
