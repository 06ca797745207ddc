/*
 * AllocDebug forwards to the matching virtual Alloc, keeping only the name from its debug
 * parameters, so subclasses need implement Alloc alone.
 */
#include "core/allocator/ICoreAllocator.h"

namespace Qorv::Allocator {

void* ICoreAllocator::AllocDebug(size_t size, DebugParams params, unsigned flags)
{
    return Alloc(size, params.mpName, flags);
}

void* ICoreAllocator::AllocDebug(size_t size, DebugParams params, unsigned flags,
                                 unsigned alignment, unsigned alignmentOffset)
{
    return Alloc(size, params.mpName, flags, alignment, alignmentOffset);
}

} // namespace Qorv::Allocator
