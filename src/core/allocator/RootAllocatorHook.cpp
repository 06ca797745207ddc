/*
 * Fixes the shared heap's first core, and core increment, at 16 MiB.
 */
#include "core/allocator/RootAllocatorHook.h"

namespace Qorv::Brisel {

size_t GetRootAllocatorInitialCoreSize()
{
    return 16777216; // 16 MiB
}

} // namespace Qorv::Brisel
