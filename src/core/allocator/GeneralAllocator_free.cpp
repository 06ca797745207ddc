// Freeing. Small low chunks go to the fast bins unmerged (they still count as
// in use for their neighbours); other chunks merge with free neighbours, join
// the top chunk when they touch it, and wait in the unsorted bin otherwise.
// A large free chunk at the end of a core may let whole free cores go back.
#include "core/allocator/GeneralAllocator.h"

#include "core/allocator/GeneralAllocatorLayout.h"

namespace Qorv::Allocator {

using namespace HeapLayout;

void GeneralAllocator::FreeInternal(Chunk* chunk)
{
    size_t size = SizeOf(chunk);
    const char* fence = HighFence();
    bool belowFence = !fence || reinterpret_cast<char*>(chunk) < fence;
    if (size <= (m_nFastLimit & ~kFastChunksPresent) && belowFence && !(chunk->mnSize & kMapped)) {
        Chunk*& head = m_fastBins[size / 8];
        chunk->mpPrevChunk = head;
        head = chunk;
        chunk->mnSize |= kFastBits;
        m_nFastLimit |= kFastChunksPresent;
        return;
    }
    FreeMerging(chunk);
}

// Frees a chunk past the fast bins: unmapped when mapped, else merged with its
// free neighbours and binned or joined to the top chunk.
void GeneralAllocator::FreeMerging(Chunk* chunk)
{
    if (chunk->mnSize & kMapped) {
        UnmapBlock(chunk);
        return;
    }
    Chunk* merged = Coalesce(chunk);
    if (merged != m_pTopChunk) {
        if (m_options.mbUnsortedBin)
            InsertBack(UnsortedBin(), merged);
        else
            FileInBin(merged);
    }
    size_t mergedSize = SizeOf(merged);
    if (mergedSize >= kTrimConsiderSize && IsFence(NextOf(merged))
        && mergedSize >= m_options.mnTrimThreshold)
        Trim();
}

// Merges a chunk that is leaving use with its free neighbours and marks the
// result free. Returns it; it is the top chunk when it touched the top chunk,
// otherwise it is in no bin yet.
GeneralAllocator::Chunk* GeneralAllocator::Coalesce(Chunk* chunk)
{
    size_t size = SizeOf(chunk);
    bool touchesTop = false;
    if (!(chunk->mnSize & kPrevInUse)) {
        Chunk* prev = PrevOf(chunk);
        size += SizeOf(prev);
        if (prev == m_pTopChunk)
            touchesTop = true;
        else
            Unlink(prev);
        chunk = prev;
    }
    Chunk* next = At(chunk, size);
    if (!IsInUse(next)) {
        size += SizeOf(next);
        if (next == m_pTopChunk)
            touchesTop = true;
        else
            Unlink(next);
    }
    chunk->mnSize = uint32_t(size) | (chunk->mnSize & kPrevInUse);
    SetFreeFoot(chunk, size);
    if (touchesTop)
        SetTop(chunk);
    return chunk;
}

void GeneralAllocator::MergeFastBins()
{
    for (Chunk*& head : m_fastBins) {
        Chunk* chunk = head;
        head = nullptr;
        while (chunk) {
            Chunk* following = chunk->mpPrevChunk;
            chunk->mnSize &= ~kFastBits;
            Chunk* merged = Coalesce(chunk);
            if (merged != m_pTopChunk)
                InsertBack(UnsortedBin(), merged);
            chunk = following;
        }
    }
    m_nFastLimit &= ~kFastChunksPresent;
}

// Gives back every releasable core that is one free chunk. Returns the bytes.
size_t GeneralAllocator::Trim()
{
    size_t released = 0;
    bool topReleased = false;
    for (CoreRecord* core = m_coreListHead.mpNext; core != &m_coreListHead;) {
        CoreRecord* following = core->mpNext;
        Chunk* chunk = core->mpFirstChunk;
        if (core->mbMayRelease && IsFence(NextOf(chunk)) && !IsInUse(chunk)) {
            if (chunk == m_pTopChunk)
                topReleased = true;
            else
                Unlink(chunk);
            if (chunk == m_pLastRemainder)
                m_pLastRemainder = nullptr;
            released += core->mnSize;
            ReleaseCore(core);
        }
        core = following;
    }
    if (topReleased)
        ChooseNewTop();
    return released;
}

// The first free chunk above kGoodTopSize or ending its core, else the largest
// free chunk, else none (the unsorted header).
void GeneralAllocator::ChooseNewTop()
{
    Chunk* best = nullptr;
    size_t bestSize = 0;
    for (CoreRecord* core = m_coreListHead.mpNext; core != &m_coreListHead; core = core->mpNext) {
        for (Chunk* chunk = core->mpFirstChunk; !IsFence(chunk); chunk = NextOf(chunk)) {
            if (IsInUse(chunk))
                continue;
            size_t size = SizeOf(chunk);
            if (size > kGoodTopSize || IsFence(NextOf(chunk))) {
                Unlink(chunk);
                SetTop(chunk);
                return;
            }
            if (size > bestSize) {
                best = chunk;
                bestSize = size;
            }
        }
    }
    if (best)
        Unlink(best);
    SetTop(best ? best : UnsortedBin());
}

} // namespace Qorv::Allocator
