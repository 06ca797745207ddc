// The process-wide allocation operators. Plain, nothrow and std::align_val_t
// forms take memory from the C heap and return null on failure (nothing is
// thrown); the named forms take it from the shared general heap. Every delete
// asks the shared heap whether it owns the block and otherwise hands it to
// free, so under AddressSanitizer C-heap blocks keep their checks.
//
// The shared heap, its set-up and its priority-500 initializer live in this
// same object file: a program that links `core` and references any operator,
// the heap pointer or InitSharedAllocator gets all of them together.
#include "core/allocator/GlobalOperators.h"

#include "core/allocator/GeneralAllocator.h"
#include "core/allocator/GeneralAllocatorT.h"
#include "core/allocator/RootAllocatorHook.h"
#include "core/allocator/SharedAllocator.h"

#include <cstdlib>
#include <new>

namespace Qorv::Allocator {

GeneralAllocator* gpQorvGeneralAllocator = nullptr;

namespace {

using SharedHeap = Qorv::Brisel::GeneralAllocatorT<GeneralAllocator>;

// Raw storage: no initializer of its own can run over a heap that a named
// operator built earlier.
alignas(SharedHeap) unsigned char sSharedHeapStorage[sizeof(SharedHeap)];

struct SharedHeapInitializer {
    SharedHeapInitializer() { InitSharedAllocator(); }
};

// Priority 500 runs before every initializer of default priority.
__attribute__((init_priority(500))) SharedHeapInitializer sSharedHeapInitializer;

constexpr int kOptionIgnored = 1000;

} // namespace

int InitSharedAllocator()
{
    if (gpQorvGeneralAllocator)
        return 1;
    GeneralAllocator* heap = new (sSharedHeapStorage) SharedHeap();
    size_t coreSize = Qorv::Brisel::GetRootAllocatorInitialCoreSize();
    heap->SetOption(GeneralAllocator::kOptionCoreIncrement, static_cast<long long>(coreSize));
    heap->SetOption(kOptionIgnored, 1);
    heap->AddCoreEx(
        nullptr, coreSize, 1, coreSize, false, false, nullptr, nullptr, nullptr, nullptr);
    gpQorvGeneralAllocator = heap;
    return 1;
}

} // namespace Qorv::Allocator

using Qorv::Allocator::GeneralAllocator;
using Qorv::Allocator::gpQorvGeneralAllocator;

namespace {

GeneralAllocator* SharedHeap()
{
    if (!gpQorvGeneralAllocator)
        Qorv::Allocator::InitSharedAllocator();
    return gpQorvGeneralAllocator;
}

void* CHeapAligned(size_t size, std::align_val_t alignment)
{
    size_t align = static_cast<size_t>(alignment);
    void* p = nullptr;
    if (posix_memalign(&p, align < sizeof(void*) ? sizeof(void*) : align, size) != 0)
        return nullptr;
    return p;
}

void Release(void* p)
{
    if (!p)
        return;
    GeneralAllocator* heap = gpQorvGeneralAllocator;
    if (heap && heap->ValidateAddress(p, GeneralAllocator::kAddressTypeOwned))
        heap->Free(p);
    else
        std::free(p);
}

} // namespace

void* operator new(size_t size)
{
    return std::malloc(size);
}

void* operator new[](size_t size)
{
    return std::malloc(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size);
}

void* operator new(size_t size, std::align_val_t alignment)
{
    return CHeapAligned(size, alignment);
}

void* operator new[](size_t size, std::align_val_t alignment)
{
    return CHeapAligned(size, alignment);
}

void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return CHeapAligned(size, alignment);
}

void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return CHeapAligned(size, alignment);
}

void* operator new(size_t size, const char*, int flags, unsigned, const char*, int) noexcept
{
    return SharedHeap()->Malloc(size, flags);
}

void* operator new[](size_t size, const char*, int flags, unsigned, const char*, int) noexcept
{
    return SharedHeap()->Malloc(size, flags);
}

void* operator new[](size_t size, size_t alignment, size_t alignmentOffset, const char*, int flags,
    unsigned, const char*, int) noexcept
{
    return SharedHeap()->MallocAligned(size, alignment, alignmentOffset, flags);
}

void operator delete(void* p) noexcept
{
    Release(p);
}

void operator delete[](void* p) noexcept
{
    Release(p);
}

void operator delete(void* p, size_t) noexcept
{
    Release(p);
}

void operator delete[](void* p, size_t) noexcept
{
    Release(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}

void operator delete(void* p, std::align_val_t) noexcept
{
    Release(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    Release(p);
}

void operator delete(void* p, size_t, std::align_val_t) noexcept
{
    Release(p);
}

void operator delete[](void* p, size_t, std::align_val_t) noexcept
{
    Release(p);
}

void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(p);
}

void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(p);
}

void operator delete(void* p, const char*, int, unsigned, const char*, int) noexcept
{
    Release(p);
}
