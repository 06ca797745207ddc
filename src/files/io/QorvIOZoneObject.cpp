/*
 * Places objects behind a kHeaderSize-byte header that holds the ICoreAllocator pointer used for
 * the block. Allocate writes that pointer and returns the address just past the header. Deallocate
 * steps back over the header, reads the pointer and frees the whole block through it. The class's
 * operator new and delete overloads all route through these two functions.
 */
#include "files/io/QorvIOZoneObject.h"

#include "files/io/IOAllocator.h"

namespace Qorv::Allocator {

namespace {
// The object behind the header is aligned for any fundamental type.
constexpr unsigned kObjectAlignment = alignof(std::max_align_t);
// The header must hold the pointer, and its size must be a multiple of the alignment, so that the
// object after it stays as aligned as the block.
static_assert(QorvIOZoneObject::kHeaderSize >= sizeof(ICoreAllocator*));
static_assert(QorvIOZoneObject::kHeaderSize % kObjectAlignment == 0);
} // namespace

void* QorvIOZoneObject::Allocate(size_t size, ICoreAllocator* allocator, const char* name) noexcept
{
    // A null allocator falls back to the library's. Both may be null, which yields null rather
    // than a crash.
    if (allocator == nullptr) {
        allocator = IO::GetAllocator();
    }
    if (allocator == nullptr) {
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(
        allocator->Alloc(size + kHeaderSize, name, 0, kObjectAlignment, kHeaderSize));
    if (block == nullptr) {
        return nullptr;
    }
    *reinterpret_cast<ICoreAllocator**>(block) = allocator;
    return block + kHeaderSize;
}

void QorvIOZoneObject::Deallocate(void* object, size_t size) noexcept
{
    if (object == nullptr) {
        return;
    }
    auto* block = static_cast<unsigned char*>(object) - kHeaderSize;
    ICoreAllocator* allocator = *reinterpret_cast<ICoreAllocator**>(block);
    // The size passed to Free adds the header, matching the Alloc request. The placement forms
    // pass a size of 0, so only the header size reaches Free then.
    allocator->Free(block, size + kHeaderSize);
}

void* QorvIOZoneObject::operator new(size_t size) noexcept
{
    return Allocate(size, nullptr, nullptr);
}

void* QorvIOZoneObject::operator new(size_t size, const char* name, unsigned) noexcept
{
    return Allocate(size, nullptr, name);
}

void* QorvIOZoneObject::operator new(
    size_t size, ICoreAllocator* allocator, const char* name) noexcept
{
    return Allocate(size, allocator, name);
}

void QorvIOZoneObject::operator delete(void* object, size_t size) noexcept
{
    Deallocate(object, size);
}

void QorvIOZoneObject::operator delete(void* object, const char*, unsigned) noexcept
{
    Deallocate(object, 0);
}

void QorvIOZoneObject::operator delete(void* object, ICoreAllocator*, const char*) noexcept
{
    Deallocate(object, 0);
}

} // namespace Qorv::Allocator
