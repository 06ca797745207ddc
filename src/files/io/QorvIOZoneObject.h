#pragma once
// Base of file-library objects that live on an allocator: the allocator is
// kept in a 16-byte header in front of the object, so that `delete` frees the
// block through the allocator it came from.

#include "core/allocator/ICoreAllocator.h"

#include <cstddef>

namespace Qorv::Allocator {

class QorvIOZoneObject {
public:
    static constexpr size_t kHeaderSize = 16;

    // From the file library's allocator (Qorv::IO::GetAllocator); null on failure.
    static void* operator new(size_t size) noexcept;
    static void* operator new(size_t size, const char* name, unsigned flags = 0) noexcept;
    // From the given allocator (the library's when null); null on failure.
    static void* operator new(size_t size, ICoreAllocator* allocator, const char* name) noexcept;
    static void operator delete(void* object, size_t size) noexcept;
    // Used only when a constructor throws; frees like the sized form.
    static void operator delete(void* object, const char* name, unsigned flags) noexcept;
    static void operator delete(void* object, ICoreAllocator* allocator, const char* name) noexcept;

    // Raw zone block: header + `size` bytes; returns the object address or null.
    static void* Allocate(size_t size, ICoreAllocator* allocator, const char* name) noexcept;
    // Frees a block made by Allocate, given the object address.
    static void Deallocate(void* object, size_t size) noexcept;
};

} // namespace Qorv::Allocator
