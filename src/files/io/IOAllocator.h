#pragma once
// The allocator of the file library: every Qorv::IO object that is given no
// allocator of its own allocates through it.

#include "core/allocator/ICoreAllocator.h"

namespace Qorv::IO {

// Process-wide; null until first use, when GetAllocator sets it to the
// default allocator. Set it at start-up (or in tests) to route the library
// elsewhere. Not locked: first touched on the main thread during start-up.
extern Allocator::ICoreAllocator* gpCoreAllocator;

Allocator::ICoreAllocator* GetAllocator();

} // namespace Qorv::IO
