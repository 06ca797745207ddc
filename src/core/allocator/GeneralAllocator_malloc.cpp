// Allocation. One search pass tries, in order: the fast bin (low requests),
// the exact small bin, the unsorted bin (filing what does not fit), the own
// large bin, the next marked bins, the top chunk, a fast-bin merge and a new
// search, and direct mapping. While the high fence is in force a failed pass
// is repeated once with the placement reversed; after that the heap grows.
#include "core/allocator/GeneralAllocator.h"

#include "core/allocator/GeneralAllocatorLayout.h"

namespace Qorv::Allocator {

using namespace HeapLayout;

void* GeneralAllocator::MallocInternal(size_t size, int flags)
{
    if (size > kMaxRequest)
        return nullptr;
    size_t chunkSize = ChunkSizeFor(size);
    bool high = (flags & kFlagHigh) != 0;
    Chunk* chunk = SearchPass(chunkSize, size, high);
    if (!chunk && HighFence())
        chunk = SearchPass(chunkSize, size, !high);
    if (!chunk)
        chunk = Grow(chunkSize);
    return chunk ? ToUser(chunk) : nullptr;
}

GeneralAllocator::Chunk* GeneralAllocator::SearchPass(size_t chunkSize, size_t request, bool high)
{
    if (Chunk* chunk = SearchFreeChunks(chunkSize, high))
        return chunk;
    return MapBlock(chunkSize, request);
}

// The pass without direct mapping: bins, top chunk and fast-bin merges.
GeneralAllocator::Chunk* GeneralAllocator::SearchFreeChunks(size_t chunkSize, bool high)
{
    Chunk* chunk = nullptr;
    if (!high && chunkSize <= (m_nFastLimit & ~kFastChunksPresent)
        && (chunk = PopFastBin(chunkSize)))
        return chunk;
    if (chunkSize < kSmallLimit) {
        if ((chunk = TakeSmallBinFront(chunkSize, high)))
            return chunk;
    } else if (m_nFastLimit & kFastChunksPresent) {
        MergeFastBins();
    }
    for (;;) {
        if ((chunk = ScanUnsorted(chunkSize, high)))
            return chunk;
        if (chunkSize >= kSmallLimit && (chunk = TakeFromOwnLargeBin(chunkSize, high)))
            return chunk;
        if ((chunk = TakeFromBinMap(chunkSize, high)) || (chunk = TakeFromTop(chunkSize, high)))
            return chunk;
        if (!(m_nFastLimit & kFastChunksPresent))
            return nullptr;
        MergeFastBins();
    }
}

// Low requests take chunks that start below the fence; high requests chunks
// that reach the fence with the block they would hold.
bool GeneralAllocator::FitsFence(const Chunk* chunk, size_t chunkSize, bool high) const
{
    const char* fence = HighFence();
    if (!fence)
        return true;
    const char* start = reinterpret_cast<const char*>(chunk);
    return high ? start + chunkSize >= fence : start < fence;
}

GeneralAllocator::Chunk* GeneralAllocator::PopFastBin(size_t chunkSize)
{
    Chunk*& head = m_fastBins[chunkSize / 8];
    Chunk* chunk = head;
    if (chunk) {
        head = chunk->mpPrevChunk;
        chunk->mnSize &= ~kFastBits;
    }
    return chunk;
}

GeneralAllocator::Chunk* GeneralAllocator::TakeSmallBinFront(size_t chunkSize, bool high)
{
    Chunk* bin = &m_bins[SmallBinIndex(chunkSize)];
    Chunk* chunk = bin->mpNextChunk;
    if (chunk == bin || !FitsFence(chunk, chunkSize, high))
        return nullptr;
    Unlink(chunk);
    MarkInUse(chunk);
    return chunk;
}

GeneralAllocator::Chunk* GeneralAllocator::ScanUnsorted(size_t chunkSize, bool high)
{
    Chunk* bin = UnsortedBin();
    for (Chunk* chunk = bin->mpNextChunk; chunk != bin; chunk = bin->mpNextChunk) {
        size_t size = SizeOf(chunk);
        bool fits = FitsFence(chunk, chunkSize, high);
        bool alone = chunk->mpNextChunk == bin;
        if (chunkSize < kSmallLimit && chunk == m_pLastRemainder && alone && fits
            && size > chunkSize + kMinChunk) {
            Unlink(chunk);
            Split(chunk, chunkSize, true);
            return chunk;
        }
        Unlink(chunk);
        if (fits && size == chunkSize) {
            MarkInUse(chunk);
            return chunk;
        }
        FileInBin(chunk);
    }
    return nullptr;
}

GeneralAllocator::Chunk* GeneralAllocator::TakeFromOwnLargeBin(size_t chunkSize, bool high)
{
    Chunk* bin = &m_bins[LargeBinIndex(chunkSize)];
    for (Chunk* rep = bin->mpNextSizeChunk; rep != bin; rep = rep->mpNextSizeChunk) {
        if (SizeOf(rep) >= chunkSize && FitsFence(rep, chunkSize, high)) {
            Unlink(rep);
            Split(rep, chunkSize, false);
            return rep;
        }
    }
    return nullptr;
}

GeneralAllocator::Chunk* GeneralAllocator::TakeFromBinMap(size_t chunkSize, bool high)
{
    for (size_t index = NextMarkedBin(BinIndex(chunkSize) + 1); index < kBinCount;
         index = NextMarkedBin(index + 1)) {
        Chunk* bin = &m_bins[index];
        if (bin->mpNextChunk == bin) {
            m_binMap[index / 32] &= ~(1u << (index % 32));
            continue;
        }
        for (Chunk* chunk = bin->mpNextChunk; chunk != bin; chunk = chunk->mpNextChunk) {
            if (FitsFence(chunk, chunkSize, high)) {
                Unlink(chunk);
                Split(chunk, chunkSize, chunkSize < kSmallLimit);
                return chunk;
            }
        }
    }
    return nullptr;
}

// A low block takes the top chunk's low end, a high block its high end.
GeneralAllocator::Chunk* GeneralAllocator::TakeFromTop(size_t chunkSize, bool high)
{
    Chunk* top = m_pTopChunk;
    size_t size = SizeOf(top);
    if (top == UnsortedBin() || size < chunkSize + kMinChunk)
        return nullptr;
    size_t rest = size - chunkSize;
    uint32_t prevInUse = top->mnSize & kPrevInUse;
    if (!high) {
        Chunk* newTop = At(top, chunkSize);
        newTop->mnSize = uint32_t(rest) | kPrevInUse;
        SetFreeFoot(newTop, rest);
        top->mnSize = uint32_t(chunkSize) | prevInUse;
        SetTop(newTop);
        return top;
    }
    Chunk* block = At(top, rest);
    top->mnSize = uint32_t(rest) | prevInUse;
    block->mnPriorSize = uint32_t(rest);
    block->mnSize = uint32_t(chunkSize);
    MarkInUse(block);
    SetTop(top);
    return block;
}

// Keeps chunkSize bytes of a free, unlinked chunk and files the remainder in
// the unsorted bin; a remainder too small for a chunk stays with the block.
void GeneralAllocator::Split(Chunk* chunk, size_t chunkSize, bool remainderIsLast)
{
    size_t size = SizeOf(chunk);
    size_t rest = size - chunkSize;
    if (rest < kMinChunk) {
        MarkInUse(chunk);
        return;
    }
    Chunk* remainder = At(chunk, chunkSize);
    chunk->mnSize = uint32_t(chunkSize) | (chunk->mnSize & kPrevInUse);
    remainder->mnSize = uint32_t(rest) | kPrevInUse;
    SetFreeFoot(remainder, rest);
    InsertBack(UnsortedBin(), remainder);
    if (remainderIsLast)
        m_pLastRemainder = remainder;
}

// Adds a core sized for the request (at least the core increment) and cuts
// the block from its low end.
GeneralAllocator::Chunk* GeneralAllocator::Grow(size_t chunkSize)
{
    if (!m_options.mbSystemAlloc)
        return nullptr;
    size_t need = chunkSize + kGrowOverhead;
    size_t coreSize
        = RoundToPage(m_options.mnCoreIncrement >= need ? m_options.mnCoreIncrement : need);
    CoreRecord* core = MapCore(RoundToGranularity(coreSize));
    if (!core)
        return nullptr;
    Chunk* chunk = core->mpFirstChunk;
    if (SizeOf(chunk) > chunkSize + kMinChunk) {
        MakeTop(chunk);
        return TakeFromTop(chunkSize, false);
    }
    Split(chunk, chunkSize, false);
    return chunk;
}

} // namespace Qorv::Allocator
