#include "gfx/svg/SVGBase.h"

namespace Qorv::SVG {

int SVGBase::Release()
{
    if (--m_refCount > 0)
        return m_refCount;
    m_refCount = 1; // a Release from the destructor must not come back here
    Allocator::ICoreAllocator* allocator = m_allocator;
    this->~SVGBase();
    allocator->Free(this);
    return 0;
}

} // namespace Qorv::SVG
