/*
 * Holds the library-wide allocator pointer and fills it with the default allocator on first
 * request.
 */
#include "files/io/IOAllocator.h"

namespace Qorv::IO {

Allocator::ICoreAllocator* gpCoreAllocator = nullptr;

Allocator::ICoreAllocator* GetAllocator()
{
    if (gpCoreAllocator == nullptr) {
        gpCoreAllocator = Allocator::ICoreAllocator::GetDefaultAllocator();
    }
    return gpCoreAllocator;
}

} // namespace Qorv::IO
