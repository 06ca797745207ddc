#include "shell/framework/message/Message.h"

namespace Qorv::Brisel {

int MessageRC::AddRef()
{
    return mRefCount.fetch_add(1) + 1;
}

int MessageRC::Release()
{
    const int count = mRefCount.fetch_sub(1) - 1;
    if (count > 0)
        return count;
    // Held at 1 so that nothing the destructor does can destroy it again.
    mRefCount.store(1);
    Allocator::ICoreAllocator* allocator = mAllocator;
    this->~MessageRC();
    if (allocator)
        allocator->Free(this);
    return 0;
}

} // namespace Qorv::Brisel
