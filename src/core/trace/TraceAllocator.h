#pragma once
// The library allocator: what the trace library allocates from when an object
// was given no allocator of its own.

#include <atomic>

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::Trace {

// Null until first needed, then the default allocator for good. May be set
// before first use to route the library elsewhere.
extern std::atomic<Allocator::ICoreAllocator*> gpCoreAllocator;

// gpCoreAllocator, set to the default allocator on the first call that finds it null.
Allocator::ICoreAllocator* GetLibraryAllocator();

} // namespace Qorv::Trace
