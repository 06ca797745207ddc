/*
 * Builds a bitmap-font texture record whose file name and final release use the given allocator.
 */
#include "text/BmpTextureInfo.h"

namespace Qorv::Text {

BmpTextureInfo::BmpTextureInfo(Allocator::ICoreAllocator* allocator)
    : mFileName(FileName::allocator_type(allocator, "QorvText/BmpTextureInfo"))
{
    // Closed to glyph placement by the cache.
    mOpenForAllocation = false;
    mpOwnerAllocator = allocator;
}

} // namespace Qorv::Text
