/*
 * Builds a node of the given type on top of the SVGConstClass base and hands out its children by
 * index, each with a reference.
 */
#include "gfx/svg/SVGClass.h"

namespace Qorv::SVG {

SVGClass::SVGClass(Allocator::ICoreAllocator* allocator, SVGNodeType type)
    : SVGConstClass(allocator)
    , m_type(type)
{
}

COM::AutoRefCount<SVGConstClass> SVGClass::operator[](int index) const
{
    if (index < 0 || index >= NumberOfChildren())
        return {};
    return COM::AutoRefCount<SVGConstClass>(m_children[size_t(index)].get());
}

} // namespace Qorv::SVG
