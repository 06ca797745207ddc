#pragma once
// The process-wide general heap behind the default allocator and the named
// global operators. It is set up by a static initializer that runs before
// every ordinary one, and by the named operators when they find it missing.

namespace Qorv::Allocator {

class GeneralAllocator;

// Null until InitSharedAllocator has run; the heap is never destroyed.
extern GeneralAllocator* gpQorvGeneralAllocator;

// Builds the shared heap once with one core of the application's initial core
// size (the heap maps its first core on demand if that mapping fails).
// Returns 1. Not thread-safe: it runs before any second thread exists.
int InitSharedAllocator();

} // namespace Qorv::Allocator
