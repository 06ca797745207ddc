#pragma once
// Objects of the control package (controls, animation players, bindings,
// animations, handler functors) take their memory from the shared default
// allocator: a class deriving from this one is made with a plain `new`, which
// gives null when memory runs out, and freed with `delete`.

#include "core/allocator/ICoreAllocator.h"

#include <cstddef>

namespace Ulvo {

class UlvoAllocated {
public:
    static void* operator new(size_t size) noexcept
    {
        return Qorv::Allocator::ICoreAllocator::GetDefaultAllocator()->Alloc(
            size, nullptr, 0, 4, 0);
    }
    static void operator delete(void* block, size_t size) noexcept
    {
        Qorv::Allocator::ICoreAllocator::GetDefaultAllocator()->Free(block, size);
    }
    // Placement forms, so that objects can also be built in storage the caller owns.
    static void* operator new(size_t, void* at) noexcept { return at; }
    static void operator delete(void*, void*) noexcept { }
};

} // namespace Ulvo
