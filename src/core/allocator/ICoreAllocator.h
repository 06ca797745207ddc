#pragma once
// The allocator interface through which every in-house library allocates.
// Each library receives the instance to use at construction and frees through
// it; the default instance forwards to the shared general heap.

#include <cstddef>

namespace Qorv::Allocator {

class ICoreAllocator {
public:
    // Passed by value to AllocDebug; only the name is used.
    struct DebugParams {
        const char* mpName = nullptr;
    };

    // Bit 0 of the flags asks the heap to place the block at its high end.
    static constexpr unsigned kFlagHigh = 1;

    virtual ~ICoreAllocator() = default;

    // Returns at least `size` bytes, or null. `name` is a debug label only.
    virtual void* Alloc(size_t size, const char* name, unsigned flags) = 0;
    // As Alloc, with (block + alignmentOffset) a multiple of `alignment`.
    virtual void* Alloc(size_t size, const char* name, unsigned flags, unsigned alignment,
                        unsigned alignmentOffset) = 0;
    // Gives a block back; `size` is the size asked for at allocation.
    virtual void Free(void* block, size_t size = 0) = 0;

    void* AllocDebug(size_t size, DebugParams params, unsigned flags);
    void* AllocDebug(size_t size, DebugParams params, unsigned flags, unsigned alignment,
                     unsigned alignmentOffset);

    // The process-wide default adapter over the shared general heap.
    static ICoreAllocator* GetDefaultAllocator();
};

} // namespace Qorv::Allocator
