#pragma once
// Standard-container allocator over a chosen core allocator (the INI file's
// maps allocate through the allocator given to the file). The containers
// cannot report a failed allocation, so running out of memory ends the
// process, as with the library's other container allocator.

#include "core/allocator/ICoreAllocator.h"

#include <cstddef>
#include <cstdlib>
#include <type_traits>

namespace Qorv::IO {

template <typename T> class IniAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    explicit IniAllocator(Allocator::ICoreAllocator* allocator) noexcept
        : mpAllocator(allocator)
    {
    }
    template <typename U>
    IniAllocator(const IniAllocator<U>& other) noexcept
        : mpAllocator(other.mpAllocator)
    {
    }

    T* allocate(size_t count)
    {
        void* memory = mpAllocator->Alloc(
            count * sizeof(T), "QorvIO/QorvIniFile", 0, alignof(T) > 8 ? alignof(T) : 8, 0);
        if (memory == nullptr) {
            std::abort();
        }
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, size_t count) noexcept
    {
        mpAllocator->Free(memory, count * sizeof(T));
    }

    template <typename U> friend bool operator==(const IniAllocator& a, const IniAllocator<U>& b)
    {
        return a.mpAllocator == b.mpAllocator;
    }

    Allocator::ICoreAllocator* mpAllocator;
};

} // namespace Qorv::IO
