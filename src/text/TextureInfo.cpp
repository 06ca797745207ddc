/*
 * Release lowers a count above 1; at 1 or below it destroys the record and frees it through
 * mpOwnerAllocator when one is set.
 */
#include "text/TextureInfo.h"

#include "core/allocator/ICoreAllocator.h"

namespace Qorv::Text {

int TextureInfo::AddRef()
{
    return ++mRefCount;
}

int TextureInfo::Release()
{
    if (mRefCount >= 2) {
        return --mRefCount;
    }
    if (Allocator::ICoreAllocator* allocator = mpOwnerAllocator) {
        this->~TextureInfo();
        allocator->Free(this, 0);
    }
    return 0;
}

} // namespace Qorv::Text
