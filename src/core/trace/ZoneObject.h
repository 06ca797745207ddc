#pragma once
// Base of the library's objects that live on an allocator: the allocator is
// kept in a 16-byte header in front of the object, so that `delete` frees the
// block through the allocator it came from.

#include <cstddef>

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::Trace {

class ZoneObject {
public:
    static constexpr size_t kHeaderSize = 16;
    // The object starts 16-aligned (pointers are 8 bytes on this platform).
    static constexpr unsigned kAlignment = 16;

    virtual ~ZoneObject() = default;

    // A null allocator selects the library allocator. Null when memory ran out
    // (no constructor runs then).
    static void* operator new(
        size_t size, Allocator::ICoreAllocator* allocator, const char* name) noexcept;
    static void operator delete(void* object) noexcept;
    // Only for a constructor that throws; ours do not.
    static void operator delete(
        void* object, Allocator::ICoreAllocator* allocator, const char* name) noexcept;
};

} // namespace Qorv::Trace
