// The default allocator: one adapter over the shared heap, built on first use
// (the guard of a function-local static makes concurrent first calls safe)
// and destroyed at exit, where it does nothing since it owns nothing.
#include "core/allocator/CoreAllocatorGeneral.h"
#include "core/allocator/SharedAllocator.h"

namespace Qorv::Allocator {

ICoreAllocator* ICoreAllocator::GetDefaultAllocator()
{
    static CoreAllocatorGeneral sDefaultAllocator(gpQorvGeneralAllocator);
    return &sDefaultAllocator;
}

} // namespace Qorv::Allocator
