#pragma once
// Standard-container allocator over an ICoreAllocator chosen per container: a
// null allocator means the text library's allocator at the time of each
// allocation. Containers cannot report a failed allocation, so running out of
// memory here ends the process (a defined outcome, not a null dereference).

#include "core/allocator/ICoreAllocator.h"

#include <cstddef>
#include <cstdlib>
#include <type_traits>

namespace Qorv::Text {

Allocator::ICoreAllocator* GetLibraryAllocator();

template <typename T> class TextStlAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    TextStlAllocator() noexcept = default;
    explicit TextStlAllocator(
        Allocator::ICoreAllocator* allocator, const char* name = nullptr) noexcept
        : mpAllocator(allocator)
        , mpName(name)
    {
    }
    template <typename U>
    TextStlAllocator(const TextStlAllocator<U>& other) noexcept
        : mpAllocator(other.mpAllocator)
        , mpName(other.mpName)
    {
    }

    T* allocate(size_t count)
    {
        void* memory = Resolve()->Alloc(count * sizeof(T), mpName ? mpName : "QorvText/Container",
            0, alignof(T) > 8 ? alignof(T) : 8, 0);
        if (memory == nullptr) {
            std::abort();
        }
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, size_t count) noexcept
    {
        Resolve()->Free(memory, count * sizeof(T));
    }

    template <typename U> bool operator==(const TextStlAllocator<U>& other) const noexcept
    {
        return mpAllocator == other.mpAllocator;
    }

    Allocator::ICoreAllocator* mpAllocator = nullptr;
    const char* mpName = nullptr;

private:
    Allocator::ICoreAllocator* Resolve() const
    {
        return mpAllocator ? mpAllocator : GetLibraryAllocator();
    }
};

} // namespace Qorv::Text
