#pragma once
// The allocator the socket library makes its objects with. Until one is set,
// the first use installs an allocator over the plain array new and delete.

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::Sockets {

Allocator::ICoreAllocator* GetAllocator();
// Set before the first socket is made; null restores the default.
void SetAllocator(Allocator::ICoreAllocator* allocator);

} // namespace Qorv::Sockets
