#pragma once
// Base of XML library objects that live on an allocator: the allocator is
// kept in a 16-byte header in front of the object, so that `delete` frees the
// block through the allocator it came from whoever deletes it.

#include <cstddef>

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::XML {

class XmlZoneObject {
public:
    static constexpr size_t kHeaderSize = 16;

    // Null when the allocator is null or has no memory (no constructor runs then).
    static void* operator new(
        size_t size, Allocator::ICoreAllocator* allocator, const char* name) noexcept;
    static void operator delete(void* object, size_t size) noexcept;
    // Only for a constructor that throws; ours do not.
    static void operator delete(
        void* object, Allocator::ICoreAllocator* allocator, const char* name) noexcept;
};

} // namespace Qorv::XML
