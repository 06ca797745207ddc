// Aligned allocation: a plain block large enough to hold an aligned block of
// the request anywhere inside it; the part in front of the aligned position
// becomes a free chunk of its own and a large enough tail is given back.
#include "core/allocator/GeneralAllocator.h"

#include "core/allocator/GeneralAllocatorLayout.h"

#include <bit>

namespace Qorv::Allocator {

using namespace HeapLayout;

void* GeneralAllocator::MallocAlignedInternal(
    size_t size, size_t alignment, size_t alignmentOffset, int flags)
{
    if (alignment <= kAlign && alignmentOffset == 0)
        return MallocInternal(size, flags);
    if (size > kMaxRequest || alignment > kMaxRequest || alignmentOffset > kMaxRequest)
        return nullptr;
    size_t align = std::bit_ceil(alignment < kAlign ? kAlign : alignment);
    size_t offset = AlignUp(alignmentOffset, kAlign);
    size_t chunkSize = ChunkSizeFor(size);
    char* raw = static_cast<char*>(MallocInternal(chunkSize + align + offset + kMinChunk, flags));
    if (!raw)
        return nullptr;
    Chunk* chunk = FromUser(raw);
    uintptr_t address = reinterpret_cast<uintptr_t>(raw);
    if ((address + offset) % align != 0) {
        // The first fitting position with room for a chunk in front.
        size_t lead = AlignUp(address + kMinChunk + offset, align) - offset - address;
        Chunk* moved = At(chunk, lead);
        if (chunk->mnSize & kMapped) {
            moved->mnPriorSize = chunk->mnPriorSize + uint32_t(lead);
            moved->mnSize = uint32_t(SizeOf(chunk) - lead) | kMapped;
            return ToUser(moved);
        }
        moved->mnSize = uint32_t(SizeOf(chunk) - lead) | kPrevInUse;
        chunk->mnSize = uint32_t(lead) | (chunk->mnSize & kPrevInUse);
        FreeInternal(chunk);
        chunk = moved;
    }
    if (!(chunk->mnSize & kMapped))
        CutTail(chunk, chunkSize);
    return ToUser(chunk);
}

// Gives back what lies behind the first chunkSize bytes of an in-use chunk
// when it can form a chunk: merged with a free successor, else freed.
void GeneralAllocator::CutTail(Chunk* chunk, size_t chunkSize)
{
    size_t size = SizeOf(chunk);
    if (size - chunkSize < kMinChunk)
        return;
    Chunk* tail = At(chunk, chunkSize);
    chunk->mnSize = uint32_t(chunkSize) | (chunk->mnSize & kPrevInUse);
    tail->mnSize = uint32_t(size - chunkSize) | kPrevInUse;
    if (IsInUse(NextOf(tail))) {
        FreeInternal(tail);
        return;
    }
    Chunk* merged = Coalesce(tail);
    if (merged != m_pTopChunk)
        InsertBack(UnsortedBin(), merged);
}

} // namespace Qorv::Allocator
