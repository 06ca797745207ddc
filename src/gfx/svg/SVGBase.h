#pragma once
// Base of every object of the vector-document library: a reference count and
// the allocator the object came from. The last Release destroys the object
// and gives its memory back to that allocator.

#include "core/allocator/ICoreAllocator.h"

#include <new>
#include <utility>

namespace Qorv::SVG {

class SVGBase {
public:
    explicit SVGBase(Allocator::ICoreAllocator* allocator)
        : m_allocator(allocator)
    {
    }
    virtual ~SVGBase() = default;
    SVGBase(const SVGBase&) = delete;
    SVGBase& operator=(const SVGBase&) = delete;

    virtual int AddRef() { return ++m_refCount; }
    // At 0 the object is destroyed and freed; returns the new count.
    virtual int Release();
    virtual int GetRefCount() const { return m_refCount; }

    Allocator::ICoreAllocator* GetAllocator() const { return m_allocator; }

private:
    int m_refCount = 0;
    Allocator::ICoreAllocator* m_allocator;
};

// Allocates a T from `allocator` (the default allocator when null) and
// constructs it with the allocator followed by `arguments`; null when the
// allocation fails. The object starts with no reference.
template <class T, class... Arguments>
T* SVGNew(Allocator::ICoreAllocator* allocator, unsigned alignment, Arguments&&... arguments)
{
    if (allocator == nullptr)
        allocator = Allocator::ICoreAllocator::GetDefaultAllocator();
    void* memory = allocator->Alloc(sizeof(T), "SVG", 0, alignment, 0);
    if (memory == nullptr)
        return nullptr;
    return new (memory) T(allocator, std::forward<Arguments>(arguments)...);
}

} // namespace Qorv::SVG
