/*
 * Supplies the allocator that socket objects are made and freed with: a set one if present, else a
 * default over array new and delete installed on first use.
 */
#include "platform/net/SocketAllocator.h"

#include "core/allocator/ICoreAllocator.h"

#include <atomic>
#include <new>

namespace Qorv::Sockets {

namespace {

class ArrayNewAllocator final : public Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char*, unsigned) override
    {
        // Nothrow new returns null when memory runs out, which Manager's Make turns into a null
        // socket.
        return new (std::nothrow) char[size];
    }
    void* Alloc(size_t size, const char* name, unsigned flags, unsigned alignment,
        unsigned alignmentOffset) override
    {
        // Array new aligns for every fundamental type, which is all sockets need.
        if (alignment > alignof(std::max_align_t) || alignmentOffset != 0)
            return nullptr;
        return Alloc(size, name, flags);
    }
    // The size is ignored since delete[] knows the block's length.
    void Free(void* block, size_t) override { delete[] static_cast<char*>(block); }
};

std::atomic<Allocator::ICoreAllocator*> g_allocator {nullptr};

Allocator::ICoreAllocator* DefaultAllocator()
{
    static ArrayNewAllocator allocator;
    return &allocator;
}

} // namespace

Allocator::ICoreAllocator* GetAllocator()
{
    Allocator::ICoreAllocator* allocator = g_allocator.load(std::memory_order_acquire);
    // Racing first calls each store the same default pointer, so the result is the same either
    // way.
    if (allocator == nullptr) {
        allocator = DefaultAllocator();
        g_allocator.store(allocator, std::memory_order_release);
    }
    return allocator;
}

void SetAllocator(Allocator::ICoreAllocator* allocator)
{
    // Storing null makes the next GetAllocator install the default again.
    g_allocator.store(allocator, std::memory_order_release);
}

} // namespace Qorv::Sockets
