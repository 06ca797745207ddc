// Cores and directly mapped blocks. A core starts with its record, holds one
// free chunk when new and ends with two 8-byte fence chunks that are never
// allocated or merged. A mapped block is one chunk followed by a trailer that
// links it into the heap's list of mapped blocks.
#include "core/allocator/GeneralAllocator.h"

#include "core/allocator/GeneralAllocatorLayout.h"
#include "platform/os/LeakCheckRoots.h"
#include "platform/os/PageMemory.h"

#include <new>

namespace Qorv::Allocator {

using namespace HeapLayout;

GeneralAllocator::CoreRecord* GeneralAllocator::MapCore(size_t size)
{
    if (size > kSizeMask)
        return nullptr;
    void* memory = Platform::Os::MapPages(size, m_options.mbExecutableMemory);
    if (!memory)
        return nullptr;
    CoreRecord* core = LayoutCore(memory, size);
    if (!core) {
        Platform::Os::UnmapPages(memory, size);
        return nullptr;
    }
    Platform::Os::AddLeakCheckRoot(memory, size);
    bool first = m_coreListHead.mpNext == &m_coreListHead;
    core->mnType = kCoreTypeMapped;
    core->mbShouldFree = true;
    core->mbMayRelease = !first;
    core->mbMayTrim = !first;
    if (!LinkCore(core)) {
        Platform::Os::RemoveLeakCheckRoot(memory, size);
        Platform::Os::UnmapPages(memory, size);
        return nullptr;
    }
    return core;
}

// Writes the record, the core's one free chunk and the fences; null when the
// region cannot hold a chunk.
GeneralAllocator::CoreRecord* GeneralAllocator::LayoutCore(void* start, size_t size)
{
    uintptr_t base = reinterpret_cast<uintptr_t>(start);
    if (base % alignof(CoreRecord) != 0 || size > kSizeMask)
        return nullptr;
    uintptr_t first = AlignUp(base + kCoreRecordSpace, kAlign);
    uintptr_t end = (base + size) & ~uintptr_t(kAlign - 1);
    if (end < first + kMinChunk + kFenceBytes)
        return nullptr;
    size_t chunkSize = end - first - kFenceBytes;
    CoreRecord* core = new (start) CoreRecord {};
    core->mnSize = size;
    Chunk* chunk = core->mpFirstChunk = reinterpret_cast<Chunk*>(first);
    chunk->mnPriorSize = 0;
    chunk->mnSize = uint32_t(chunkSize) | kPrevInUse;
    Chunk* fence = At(chunk, chunkSize);
    fence->mnPriorSize = uint32_t(chunkSize);
    fence->mnSize = kFenceSize;
    Chunk* last = At(fence, kFenceSize);
    last->mnPriorSize = kFenceSize;
    last->mnSize = kFenceSize | kPrevInUse;
    return core;
}

// Cores are listed newest first; a second core switches the high fence off.
// False when the core's range cannot be published for the ownership test.
bool GeneralAllocator::LinkCore(CoreRecord* core)
{
    const char* start = reinterpret_cast<const char*>(core);
    if (!m_ownedRanges.Add(start, start + core->mnSize))
        return false;
    if (m_coreListHead.mpNext != &m_coreListHead) {
        m_bHighFenceOff = true;
        m_pHighFence.store(nullptr, std::memory_order_relaxed);
    }
    core->mpNext = m_coreListHead.mpNext;
    core->mpPrev = &m_coreListHead;
    core->mpNext->mpPrev = core;
    m_coreListHead.mpNext = core;
    return true;
}

void GeneralAllocator::ReleaseCore(CoreRecord* core)
{
    m_ownedRanges.Remove(core);
    core->mpPrev->mpNext = core->mpNext;
    core->mpNext->mpPrev = core->mpPrev;
    if (core->mnType == kCoreTypeMapped) {
        Platform::Os::RemoveLeakCheckRoot(core, core->mnSize);
        Platform::Os::UnmapPages(core, core->mnSize);
    } else if (core->mbShouldFree && core->mpReleaseFunction)
        core->mpReleaseFunction(this, core, core->mnSize, core->mpReleaseContext);
}

// Maps the smallest multiple of the granularity above request + slack.
GeneralAllocator::Chunk* GeneralAllocator::MapBlock(size_t chunkSize, size_t request)
{
    if (!m_options.mbSystemAlloc || chunkSize < m_options.mnMapThreshold
        || m_nMappedCount >= m_options.mnMapMaxCount)
        return nullptr;
    size_t length = RoundToGranularity(request + kMappedSlack + 1);
    if (length - kMappedTrailer > kSizeMask)
        return nullptr;
    void* memory = Platform::Os::MapPages(length, m_options.mbExecutableMemory);
    if (!memory)
        return nullptr;
    // The user area, from the first chunk's data to the trailer.
    if (!m_ownedRanges.Add(static_cast<char*>(memory) + kChunkHeader,
            static_cast<char*>(memory) + length - kMappedTrailer)) {
        Platform::Os::UnmapPages(memory, length);
        return nullptr;
    }
    Platform::Os::AddLeakCheckRoot(memory, length);
    Chunk* chunk = At(memory, 0);
    chunk->mnPriorSize = 0;
    chunk->mnSize = uint32_t(length - kMappedTrailer) | kMapped;
    Chunk* trailer = At(memory, length - kMappedTrailer);
    trailer->mnPriorSize = uint32_t(length - kMappedTrailer);
    trailer->mnSize = uint32_t(kMappedTrailer) | kMapped | kPrevInUse;
    InsertBack(m_mappedListHead.mpNextChunk, trailer);
    ++m_nMappedCount;
    m_nMappedBytes += length;
    return chunk;
}

void GeneralAllocator::UnmapBlock(Chunk* chunk)
{
    ReleaseMapping(NextOf(chunk));
}

// The trailer's prior size is its distance from the mapping's start (an
// aligned request may have moved the chunk forward from there).
void GeneralAllocator::ReleaseMapping(Chunk* trailer)
{
    trailer->mpPrevChunk->mpNextChunk = trailer->mpNextChunk;
    trailer->mpNextChunk->mpPrevChunk = trailer->mpPrevChunk;
    size_t length = trailer->mnPriorSize + kMappedTrailer;
    --m_nMappedCount;
    m_nMappedBytes -= length;
    char* start = reinterpret_cast<char*>(trailer) - trailer->mnPriorSize;
    m_ownedRanges.Remove(start + kChunkHeader);
    Platform::Os::RemoveLeakCheckRoot(start, length);
    Platform::Os::UnmapPages(start, length);
}

void GeneralAllocator::ReleaseEverything()
{
    while (m_mappedListHead.mpNextChunk != &m_mappedListHead)
        ReleaseMapping(m_mappedListHead.mpNextChunk);
    while (m_coreListHead.mpNext != &m_coreListHead)
        ReleaseCore(m_coreListHead.mpNext);
    for (Chunk*& head : m_fastBins)
        head = nullptr;
    for (Chunk& bin : m_bins)
        bin.mpNextChunk = bin.mpPrevChunk = bin.mpNextSizeChunk = bin.mpPrevSizeChunk = &bin;
    for (uint32_t& word : m_binMap)
        word = 0;
    for (size_t index = 0; index < kCachedClassCount; ++index) {
        m_depot[index] = nullptr;
        m_depotBatches[index] = 0;
    }
    m_nDepotBytes = 0;
    m_nFastLimit &= ~kFastChunksPresent;
    m_pLastRemainder = nullptr;
    SetTop(UnsortedBin());
}

size_t GeneralAllocator::RoundToPage(size_t size) const
{
    return AlignUp(size, m_nPageSize);
}

size_t GeneralAllocator::RoundToGranularity(size_t size) const
{
    size_t granularity = m_options.mnMapGranularity;
    return (size + granularity - 1) / granularity * granularity;
}

} // namespace Qorv::Allocator
