/*
 * Forwards the engine's tagged allocation calls to std::malloc and std::free and drops the tag;
 * setOption does nothing.
 */
#include "engine/txutility/TXMemoryTracking.h"

#include <cstddef>
#include <cstdlib>

namespace tarnex {

void* TXMemoryTracking::malloc(size_t size, int)
{
    return std::malloc(size);
}

void TXMemoryTracking::free(void* pointer, int)
{
    std::free(pointer);
}

void TXMemoryTracking::setOption(int, bool) { }

} // namespace tarnex
