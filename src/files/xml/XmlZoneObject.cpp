/*
 * Implements the allocator-aware new and delete. Each allocation carries kHeaderSize bytes in
 * front of the object that hold the allocator pointer, and delete reads that pointer back to free
 * the whole block.
 */
#include "files/xml/XmlZoneObject.h"

#include "core/allocator/ICoreAllocator.h"

namespace Qorv::XML {

void* XmlZoneObject::operator new(
    size_t size, Allocator::ICoreAllocator* allocator, const char* name) noexcept
{
    if (!allocator)
        return nullptr;
    char* block = static_cast<char*>(allocator->Alloc(size + kHeaderSize, name, 0));
    if (!block)
        return nullptr;
    *reinterpret_cast<Allocator::ICoreAllocator**>(block) = allocator;
    return block + kHeaderSize;
}

void XmlZoneObject::operator delete(void* object, size_t size) noexcept
{
    if (!object)
        return;
    char* block = static_cast<char*>(object) - kHeaderSize;
    Allocator::ICoreAllocator* allocator = *reinterpret_cast<Allocator::ICoreAllocator**>(block);
    allocator->Free(block, size + kHeaderSize);
}

void XmlZoneObject::operator delete(void* object, Allocator::ICoreAllocator*, const char*) noexcept
{
    // Passes size 0, so Free receives only the header size.
    operator delete(object, 0);
}

} // namespace Qorv::XML
