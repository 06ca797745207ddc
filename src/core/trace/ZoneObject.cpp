/*
 * Places each object 16 bytes into a block from the chosen allocator and stores that allocator's
 * pointer at the block's start, so operator delete can step back and free the block through the
 * same allocator.
 */
#include "core/trace/ZoneObject.h"

#include "core/allocator/ICoreAllocator.h"
#include "core/trace/TraceAllocator.h"

namespace Qorv::Trace {

void* ZoneObject::operator new(
    size_t size, Allocator::ICoreAllocator* allocator, const char* name) noexcept
{
    if (!allocator)
        allocator = GetLibraryAllocator();
    // For a 200-byte object the block is 216 bytes.
    void* memory = allocator->Alloc(size + kHeaderSize, name, 0, kAlignment, kHeaderSize);
    if (!memory)
        return nullptr;
    auto* block = static_cast<char*>(memory);
    *reinterpret_cast<Allocator::ICoreAllocator**>(block) = allocator;
    return block + kHeaderSize;
}

void ZoneObject::operator delete(void* object) noexcept
{
    if (!object)
        return;
    char* block = static_cast<char*>(object) - kHeaderSize;
    Allocator::ICoreAllocator* allocator = *reinterpret_cast<Allocator::ICoreAllocator**>(block);
    allocator->Free(block, 0);
}

void ZoneObject::operator delete(void* object, Allocator::ICoreAllocator*, const char*) noexcept
{
    operator delete(object);
}

} // namespace Qorv::Trace
