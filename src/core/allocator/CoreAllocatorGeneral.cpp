/*
 * Adapts a GeneralAllocator to the core allocator interface. With no allocator given, it uses the
 * shared one and never owns it. An owned allocator is torn down at destruction, either by the
 * given destroy function or by delete.
 */
#include "core/allocator/CoreAllocatorGeneral.h"

#include "core/allocator/GeneralAllocator.h"
#include "core/allocator/SharedAllocator.h"

namespace Qorv::Allocator {

CoreAllocatorGeneral::CoreAllocatorGeneral(GeneralAllocator* pGeneralAllocator, bool bOwnsAllocator,
    DestroyFunction pDestroyFunction, void* pDestroyContext)
    : mpGeneralAllocator(pGeneralAllocator)
    , mbOwnsAllocator(bOwnsAllocator)
    , mpDestroyFunction(pDestroyFunction)
    , mpDestroyContext(pDestroyContext)
{
    // The shared allocator is set up on first use and is never destroyed by this object.
    if (!mpGeneralAllocator) {
        InitSharedAllocator();
        mpGeneralAllocator = gpQorvGeneralAllocator;
        mbOwnsAllocator = false;
    }
}

CoreAllocatorGeneral::~CoreAllocatorGeneral()
{
    if (!mbOwnsAllocator)
        return;
    // The destroy function receives this object, the allocator and the stored context.
    if (mpDestroyFunction)
        mpDestroyFunction(this, mpGeneralAllocator, mpDestroyContext);
    else
        delete mpGeneralAllocator;
}

void* CoreAllocatorGeneral::Alloc(size_t size, const char*, unsigned flags)
{
    // The name is ignored, and the flags are passed on as an int.
    return mpGeneralAllocator->Malloc(size, int(flags));
}

void* CoreAllocatorGeneral::Alloc(
    size_t size, const char*, unsigned flags, unsigned alignment, unsigned alignmentOffset)
{
    return mpGeneralAllocator->MallocAligned(size, alignment, alignmentOffset, int(flags));
}

// The size is ignored; the general allocator frees by pointer alone.
void CoreAllocatorGeneral::Free(void* block, size_t)
{
    mpGeneralAllocator->Free(block);
}

} // namespace Qorv::Allocator
