#pragma once
// Standard-container allocator over the file library's allocator. The
// containers cannot report a failed allocation, so running out of memory
// here ends the process (a defined outcome rather than a null dereference).

#include "files/io/IOAllocator.h"

#include <cstddef>
#include <cstdlib>

namespace Qorv::IO {

template <typename T> class IOStlAllocator {
public:
    using value_type = T;

    IOStlAllocator() noexcept = default;
    template <typename U> IOStlAllocator(const IOStlAllocator<U>&) noexcept { }

    T* allocate(size_t count)
    {
        void* memory = GetAllocator()->Alloc(
            count * sizeof(T), "QorvIO/List", 0, alignof(T) > 8 ? alignof(T) : 8, 0);
        if (memory == nullptr) {
            std::abort();
        }
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, size_t count) noexcept
    {
        GetAllocator()->Free(memory, count * sizeof(T));
    }

    friend bool operator==(const IOStlAllocator&, const IOStlAllocator&) { return true; }
};

} // namespace Qorv::IO
