// Bin bookkeeping of the general heap: small and unsorted bins are FIFO lists
// (in at the back, out at the front); a large bin lists its chunks in
// ascending size, the newest of equal sizes last, and links the last chunk of
// each size (its representative) into an ascending size list.
#include "core/allocator/GeneralAllocator.h"

#include "core/allocator/GeneralAllocatorLayout.h"

#include <bit>

namespace Qorv::Allocator {

using namespace HeapLayout;

void GeneralAllocator::InsertBack(Chunk* bin, Chunk* chunk)
{
    Chunk* back = bin->mpPrevChunk;
    chunk->mpNextChunk = bin;
    chunk->mpPrevChunk = back;
    back->mpNextChunk = chunk;
    bin->mpPrevChunk = chunk;
}

void GeneralAllocator::FileInBin(Chunk* chunk)
{
    size_t size = SizeOf(chunk);
    size_t index = BinIndex(size);
    if (size < kSmallLimit)
        InsertBack(&m_bins[index], chunk);
    else
        InsertLarge(&m_bins[index], chunk);
    MarkBin(index);
}

void GeneralAllocator::InsertLarge(Chunk* bin, Chunk* chunk)
{
    size_t size = SizeOf(chunk);
    Chunk* rep = bin->mpNextSizeChunk;
    while (rep != bin && SizeOf(rep) < size)
        rep = rep->mpNextSizeChunk;
    chunk->mnSize |= kLargeBinned;
    if (rep != bin && SizeOf(rep) == size) {
        // Newest of its size: goes after the old representative and replaces it.
        InsertBack(rep->mpNextChunk, chunk);
        chunk->mpNextSizeChunk = rep->mpNextSizeChunk;
        chunk->mpPrevSizeChunk = rep->mpPrevSizeChunk;
        rep->mpPrevSizeChunk->mpNextSizeChunk = chunk;
        rep->mpNextSizeChunk->mpPrevSizeChunk = chunk;
        rep->mpNextSizeChunk = rep->mpPrevSizeChunk = nullptr;
        return;
    }
    // A new size: after the previous size group, before `rep`'s group.
    Chunk* before = rep->mpPrevSizeChunk;
    InsertBack(before->mpNextChunk, chunk);
    chunk->mpNextSizeChunk = rep;
    chunk->mpPrevSizeChunk = before;
    before->mpNextSizeChunk = chunk;
    rep->mpPrevSizeChunk = chunk;
}

void GeneralAllocator::Unlink(Chunk* chunk)
{
    if (chunk->mnSize & kLargeBinned) {
        if (Chunk* nextRep = chunk->mpNextSizeChunk) {
            Chunk* prevRep = chunk->mpPrevSizeChunk;
            Chunk* before = chunk->mpPrevChunk; // a bin header has size 0
            if (SizeOf(before) == SizeOf(chunk)) {
                before->mpNextSizeChunk = nextRep;
                before->mpPrevSizeChunk = prevRep;
                prevRep->mpNextSizeChunk = before;
                nextRep->mpPrevSizeChunk = before;
            } else {
                prevRep->mpNextSizeChunk = nextRep;
                nextRep->mpPrevSizeChunk = prevRep;
            }
        }
        chunk->mpNextSizeChunk = chunk->mpPrevSizeChunk = nullptr;
        chunk->mnSize &= ~kLargeBinned;
    }
    chunk->mpPrevChunk->mpNextChunk = chunk->mpNextChunk;
    chunk->mpNextChunk->mpPrevChunk = chunk->mpPrevChunk;
}

void GeneralAllocator::MarkBin(size_t index)
{
    m_binMap[index / 32] |= 1u << (index % 32);
}

// First bin at or above `from` whose bit is set, or kBinCount.
size_t GeneralAllocator::NextMarkedBin(size_t from) const
{
    for (size_t word = from / 32; word < kBinCount / 32; ++word) {
        uint32_t bits = m_binMap[word];
        if (word == from / 32)
            bits &= ~0u << (from % 32);
        if (bits)
            return word * 32 + size_t(std::countr_zero(bits));
    }
    return kBinCount;
}

// The high fence is the middle of the top chunk while the heap has one core.
// Cached calls read it without the lock: it is written only when it moves.
void GeneralAllocator::SetTop(Chunk* chunk)
{
    m_pTopChunk = chunk;
    bool noTop = chunk == UnsortedBin();
    char* fence
        = (m_bHighFenceOff || noTop) ? nullptr : reinterpret_cast<char*>(chunk) + SizeOf(chunk) / 2;
    if (fence != HighFence())
        m_pHighFence.store(fence, std::memory_order_relaxed);
}

// A new chunk becomes top; the old top, a free chunk, waits in the unsorted bin.
void GeneralAllocator::MakeTop(Chunk* chunk)
{
    if (m_pTopChunk != UnsortedBin())
        InsertBack(UnsortedBin(), m_pTopChunk);
    SetTop(chunk);
}

} // namespace Qorv::Allocator
