#pragma once
// The allocator interface over a general heap: Alloc and Free forward to the
// heap; names and sizes are not kept.

#include "core/allocator/ICoreAllocator.h"

namespace Qorv::Allocator {

class GeneralAllocator;

class CoreAllocatorGeneral : public ICoreAllocator {
public:
    // Called on destruction of an owning adapter instead of deleting the heap.
    using DestroyFunction = void (*)(
        CoreAllocatorGeneral* pAdapter, GeneralAllocator* pGeneralAllocator, void* pContext);

    // A null heap selects the shared heap (set up if missing). An owning
    // adapter destroys the heap (a heap from the global new, or through
    // pDestroyFunction when given).
    explicit CoreAllocatorGeneral(GeneralAllocator* pGeneralAllocator = nullptr,
        bool bOwnsAllocator = false, DestroyFunction pDestroyFunction = nullptr,
        void* pDestroyContext = nullptr);
    ~CoreAllocatorGeneral() override;
    CoreAllocatorGeneral(const CoreAllocatorGeneral&) = delete;
    CoreAllocatorGeneral& operator=(const CoreAllocatorGeneral&) = delete;

    void* Alloc(size_t size, const char* name, unsigned flags) override;
    void* Alloc(size_t size, const char* name, unsigned flags, unsigned alignment,
        unsigned alignmentOffset) override;
    // `size` is ignored.
    void Free(void* block, size_t size = 0) override;

private:
    GeneralAllocator* mpGeneralAllocator;
    bool mbOwnsAllocator;
    DestroyFunction mpDestroyFunction;
    void* mpDestroyContext;
};

} // namespace Qorv::Allocator
