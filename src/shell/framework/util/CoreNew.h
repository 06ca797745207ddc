#pragma once
// Objects on a core allocator: CoreNew allocates and constructs (null when
// memory ran out, no constructor runs then); CoreDelete destroys and gives
// the block back to the allocator it came from. The object must start at the
// block's address (a single-inheritance chain, or its first base).

#include "core/allocator/ICoreAllocator.h"

#include <new>
#include <utility>

namespace Qorv::Brisel {

template <typename T, typename... Args>
T* CoreNew(Allocator::ICoreAllocator* allocator, const char* name, Args&&... args)
{
    const unsigned alignment = alignof(T) > 4 ? alignof(T) : 4;
    void* memory = allocator->Alloc(sizeof(T), name, 0, alignment, 0);
    if (memory == nullptr)
        return nullptr;
    return new (memory) T(std::forward<Args>(args)...);
}

template <typename T> void CoreDelete(Allocator::ICoreAllocator* allocator, T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    allocator->Free(object);
}

// Shuts a framework object down, frees it and clears the pointer; nothing for null.
template <typename T> void ShutdownAndDelete(Allocator::ICoreAllocator* allocator, T*& object)
{
    if (object == nullptr)
        return;
    object->Shutdown();
    CoreDelete(allocator, object);
    object = nullptr;
}

} // namespace Qorv::Brisel
