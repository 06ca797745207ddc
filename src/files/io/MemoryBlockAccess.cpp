/*
 * Provides position arithmetic and bounded copies for the memory streams; these functions neither
 * allocate nor change a size.
 */
#include "files/io/MemoryBlockAccess.h"

#include <cstring>

namespace Qorv::IO::Detail {

int32_t BlockPosition(uint32_t position, uint32_t size, PositionType type)
{
    if (type == kPositionCurrent) {
        return 0;
    }
    // The subtraction wraps in 32 bits and the cast restores the sign: position 3 with size 10
    // gives -7.
    return static_cast<int32_t>(type == kPositionEnd ? position - size : position);
}

int64_t BlockSeekTarget(uint32_t position, uint32_t size, int32_t offset, PositionType type)
{
    if (type != kPositionBegin && type != kPositionCurrent && type != kPositionEnd) {
        return position;
    }
    // The sum is formed in 64 bits, so a negative result or one past 32 bits stays visible to the
    // caller; size 10 with offset -4 from the end gives 6.
    const int64_t base = type == kPositionBegin ? 0 : type == kPositionEnd ? size : position;
    return base + offset;
}

uint32_t BlockRead(
    const unsigned char* block, uint32_t size, uint32_t& position, void* buffer, uint32_t count)
{
    // A position at or past the size reads nothing.
    if (count == 0 || position >= size) {
        return 0;
    }
    const uint32_t copied = size - position < count ? size - position : count;
    std::memcpy(buffer, block + position, copied);
    position += copied;
    return copied;
}

void BlockOverwrite(
    unsigned char* block, uint32_t size, uint32_t& position, const void* data, uint32_t count)
{
    // Bytes that would land at or past the size are dropped, not appended.
    if (position < size) {
        const uint32_t copied = size - position < count ? size - position : count;
        std::memcpy(block + position, data, copied);
        position += copied;
    }
}

} // namespace Qorv::IO::Detail
