#pragma once
// Start-up hook of the application: the size of the shared heap's first core.
// Called once, during static initialisation, before any other initializer.

#include <cstddef>

namespace Qorv::Brisel {

size_t GetRootAllocatorInitialCoreSize();

} // namespace Qorv::Brisel
