#pragma once
// The job library's allocator: one process-wide pointer, unset at start. A
// scheduler whose parameters name no allocator uses it, and the default
// allocator while it is unset.

#include "core/allocator/ICoreAllocator.h"

namespace Qorv::Jobs {

Allocator::ICoreAllocator* GetAllocatorPtr();
// Returns the previous allocator; null unsets it.
Allocator::ICoreAllocator* SetAllocatorPtr(Allocator::ICoreAllocator* allocator);
void SetAllocator(Allocator::ICoreAllocator& allocator);

} // namespace Qorv::Jobs
