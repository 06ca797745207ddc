#pragma once
// Standard-container allocator over a given core allocator (the default one
// when none is given). Containers cannot report a failed allocation, so
// running out of memory here ends the process: a defined outcome rather than
// a null dereference.

#include "core/allocator/ICoreAllocator.h"

#include <cstddef>
#include <cstdlib>

namespace Qorv::Brisel {

template <typename T> class CoreStlAllocator {
public:
    using value_type = T;

    CoreStlAllocator() noexcept
        : mAllocator(Allocator::ICoreAllocator::GetDefaultAllocator())
    {
    }
    explicit CoreStlAllocator(Allocator::ICoreAllocator* allocator) noexcept
        : mAllocator(allocator ? allocator : Allocator::ICoreAllocator::GetDefaultAllocator())
    {
    }
    template <typename U>
    CoreStlAllocator(const CoreStlAllocator<U>& other) noexcept
        : mAllocator(other.GetAllocator())
    {
    }

    T* allocate(size_t count)
    {
        const unsigned alignment = alignof(T) > 8 ? alignof(T) : 8;
        void* memory = mAllocator->Alloc(count * sizeof(T), "QorvMCore/Container", 0, alignment, 0);
        if (memory == nullptr)
            std::abort();
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, size_t count) noexcept
    {
        mAllocator->Free(memory, count * sizeof(T));
    }

    Allocator::ICoreAllocator* GetAllocator() const noexcept { return mAllocator; }

    template <typename U> bool operator==(const CoreStlAllocator<U>& other) const noexcept
    {
        return mAllocator == other.GetAllocator();
    }

private:
    Allocator::ICoreAllocator* mAllocator;
};

} // namespace Qorv::Brisel
