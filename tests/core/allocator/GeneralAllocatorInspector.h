/*
 * Reads a GeneralAllocator's private state to expose its counters and to verify its structure.
 * Check takes the heap's guard and walks each core chunk by chunk, collecting free chunks. It then
 * walks the normal bins and the fast bins and checks the top chunk and its fence. It requires the
 * free chunks found in cores to equal the binned chunks plus top, then recounts the mapped list.
 * CheckCaches separately matches the thread-cache and depot chunks against the in-use chunks of
 * the cores. Faults come back as text, and an empty string means consistent.
 */
#pragma once
// White-box view of a GeneralAllocator for the tests: its counters and a
// consistency check that walks every core, bin and mapped block.
//
// Chunks in the threads' caches are in use as far as the heap is concerned;
// the calls that look into the caches (InUseChunkCount, BinOf, CheckCaches)
// are for moments when no other thread uses the heap.

#include "core/allocator/GeneralAllocator.h"
#include "core/allocator/GeneralAllocatorLayout.h"
#include "core/allocator/GeneralAllocatorThreadCache.h"

#include <cstdint>
#include <set>
#include <sstream>
#include <string>

namespace Qorv::Allocator {

class GeneralAllocatorInspector {
public:
    using Chunk = GeneralAllocator::Chunk;
    using CoreRecord = GeneralAllocator::CoreRecord;

    // Holds only a reference, so the heap must outlive the inspector.
    explicit GeneralAllocatorInspector(GeneralAllocator& heap)
        : m_heap(heap)
    {
    }

    // Both helpers take a user pointer and step back to its chunk header through
    // HeapLayout::FromUser.
    static size_t ChunkSize(const void* p) { return HeapLayout::SizeOf(HeapLayout::FromUser(p)); }
    static bool IsMapped(const void* p)
    {
        return (HeapLayout::FromUser(p)->mnSize & HeapLayout::kMapped) != 0;
    }

    // Cores form a circular list around the sentinel m_coreListHead, so the walk stops on
    // returning to it.
    size_t CoreCount() const
    {
        size_t n = 0;
        for (auto* c = m_heap.m_coreListHead.mpNext; c != &m_heap.m_coreListHead; c = c->mpNext)
            ++n;
        return n;
    }
    // Cores newest first.
    const CoreRecord* Core(size_t index) const
    {
        // Steps forward index times. If the list runs out first, the walk lands on the sentinel
        // and nullptr is returned: with two cores, index 3 yields nullptr.
        auto* c = m_heap.m_coreListHead.mpNext;
        while (index-- && c != &m_heap.m_coreListHead)
            c = c->mpNext;
        return c == &m_heap.m_coreListHead ? nullptr : c;
    }
    uint32_t MappedCount() const { return m_heap.m_nMappedCount; }
    size_t MappedBytes() const { return m_heap.m_nMappedBytes; }
    const char* HighFence() const { return m_heap.HighFence(); }
    uint64_t OperationCount() const { return m_heap.CountedOperations(); }
    // The low bit of m_nFastLimit is a flag, so the limit masks it off. A stored 0x41 reads as
    // limit 0x40 with fast chunks present.
    uint32_t FastLimit() const { return m_heap.m_nFastLimit & ~1u; }
    bool FastChunksPresent() const { return (m_heap.m_nFastLimit & 1u) != 0; }
    uint32_t CoreIncrement() const { return m_heap.m_options.mnCoreIncrement; }
    bool HasLock() const { return m_heap.m_pLock != nullptr; }
    // An absent top chunk is marked by m_pTopChunk pointing at the unsorted bin's sentinel.
    bool HasTop() const { return m_heap.m_pTopChunk != m_heap.UnsortedBin(); }
    size_t TopSize() const { return HasTop() ? HeapLayout::SizeOf(m_heap.m_pTopChunk) : 0; }

    // Frees the calling thread's cached chunks into the heap, as its end
    // would, and the depot's, as a request that finds no memory would.
    void GiveBackCaches()
    {
        m_heap.GiveBackOwnCache();
        // Only DrainDepot runs under the guard, which is taken after the calling thread's own
        // cache has been given back.
        GeneralAllocator::Guard guard(m_heap.m_pLock);
        m_heap.DrainDepot();
    }

    // Chunks in the threads' caches (not the depot).
    size_t CachedChunkCount() const { return CachedChunks(false).size(); }

    // Chunks in use in the cores, fast-bin and cached chunks not counted.
    size_t InUseChunkCount() const
    {
        using namespace HeapLayout;
        // Depot chunks are included so they too drop out of the in-use total.
        std::set<const Chunk*> cached = CachedChunks(true);
        size_t n = 0;
        for (auto* core = m_heap.m_coreListHead.mpNext; core != &m_heap.m_coreListHead;
             core = core->mpNext)
            for (const Chunk* c = core->mpFirstChunk; !IsFence(c); c = NextOf(c))
                n += IsInUse(c) && !(c->mnSize & kFastBits) && !cached.count(c);
        return n;
    }

    // These codes lie apart from the bin indices and the 1000-based fast-bin codes, so a caller
    // can tell every kind of result apart.
    static constexpr int kThreadCache = 2000;
    static constexpr int kDepot = 3000;

    // The bin that holds the chunk of `p`: -1 none, 1 unsorted, 2..126 bins,
    // 1000 + index for a fast bin, kThreadCache for a thread's cache, kDepot
    // for the depot.
    int BinOf(const void* p) const
    {
        const Chunk* chunk = HeapLayout::FromUser(p);
        if (CachedChunks(false).count(chunk))
            return kThreadCache;
        // The second set also holds the thread-cache chunks, but those have already matched above,
        // so a hit here means the depot.
        if (CachedChunks(true).count(chunk))
            return kDepot;
        // Fast bins are singly linked through mpPrevChunk and end at null.
        for (int i = 0; i < GeneralAllocator::kFastBinCount; ++i)
            for (const Chunk* c = m_heap.m_fastBins[i]; c; c = c->mpPrevChunk)
                if (c == chunk)
                    return 1000 + i;
        // Normal bins are circular lists around the sentinel m_bins[i]; the loop starts at 1, so
        // index 0 is never reported.
        for (int i = 1; i < GeneralAllocator::kBinCount; ++i)
            for (const Chunk* c = m_heap.m_bins[i].mpNextChunk; c != &m_heap.m_bins[i];
                 c = c->mpNextChunk)
                if (c == chunk)
                    return i;
        return -1;
    }

    // Empty when the heap is consistent, else the first fault found.
    std::string Check() const
    {
        // The guard is held for the whole walk, so other users of the same lock wait while chunks
        // are read, as in the threaded stress run.
        GeneralAllocator::Guard guard(m_heap.m_pLock);
        std::ostringstream fault;
        std::set<const Chunk*> freeInCores, binned, fast;
        CheckCores(fault, freeInCores);
        CheckBins(fault, binned);
        CheckFastBins(fault, fast);
        CheckTop(fault, freeInCores, binned);
        // The comparison runs only when no fault has been found yet, since a broken walk would
        // make the mismatch noise.
        if (fault.str().empty()) {
            // Fast-bin chunks are in use, so they appear in neither set. Every free core chunk
            // must therefore be binned or be the top chunk.
            std::set<const Chunk*> expected = binned;
            if (HasTop())
                expected.insert(m_heap.m_pTopChunk);
            if (expected != freeInCores)
                fault << "free chunks in cores (" << freeInCores.size()
                      << ") differ from binned chunks and top (" << expected.size() << ")";
        }
        // Mapped blocks lie outside the cores, so they are checked whatever the earlier steps
        // found.
        CheckMapped(fault);
        return fault.str();
    }

    // Empty when every chunk of the caches and the depot is an in-use chunk of
    // a core, of its list's size, held once and in no bin.
    std::string CheckCaches() const
    {
        using namespace HeapLayout;
        using Cache = GeneralAllocator::ThreadCache;
        GeneralAllocator::Guard guard(m_heap.m_pLock);
        std::ostringstream fault;
        std::set<const Chunk*> inUse, seen;
        // The set of in-use, non-fast core chunks is what every cached and depot chunk must belong
        // to.
        for (auto* core = m_heap.m_coreListHead.mpNext; core != &m_heap.m_coreListHead;
             core = core->mpNext)
            for (const Chunk* c = core->mpFirstChunk; !IsFence(c); c = NextOf(c))
                if (IsInUse(c) && !(c->mnSize & kFastBits))
                    inUse.insert(c);
        for (const Cache* cache = m_heap.m_pCaches; cache; cache = cache->mpNext) {
            for (size_t i = 0; i < Cache::kClassCount; ++i) {
                size_t count = 0;
                for (Chunk* c = cache->mpLists[i]; c; c = Cache::LinkOf(c)) {
                    if (!inUse.count(c) || SizeOf(c) != Cache::ChunkSizeOf(i))
                        fault << "cached chunk " << c << " is not an in-use chunk of size "
                              << Cache::ChunkSizeOf(i) << "; ";
                    // Stopping at the first repeat keeps a cycle in the list from looping forever.
                    if (!seen.insert(c).second) {
                        fault << "cached chunk " << c << " held twice; ";
                        break;
                    }
                    ++count;
                }
                // The walked length must match the stored count and stay within the class's
                // capacity.
                if (count != cache->mnCounts[i] || count > Cache::CapacityOf(i))
                    fault << "cache list " << i << " counts " << int(cache->mnCounts[i])
                          << " but holds " << count << "; ";
            }
        }
        for (size_t i = 0; i < Cache::kClassCount; ++i) {
            size_t batches = 0;
            // Depot batches are chained through the head chunk's mpPrevChunk, and the chunks
            // inside one batch through Cache::LinkOf.
            for (Chunk* batch = m_heap.m_depot[i]; batch; batch = batch->mpPrevChunk, ++batches) {
                size_t count = 0;
                for (Chunk* c = batch; c; c = Cache::LinkOf(c), ++count)
                    if (!inUse.count(c) || SizeOf(c) != Cache::ChunkSizeOf(i)
                        || !seen.insert(c).second)
                        fault << "depot chunk " << c << " out of place; ";
                // Each batch must hold exactly half its class's capacity, e.g. 4 chunks when the
                // capacity is 8.
                if (count != Cache::CapacityOf(i) / 2)
                    fault << "depot batch of " << count << " chunks of size "
                          << Cache::ChunkSizeOf(i) << "; ";
            }
            if (batches != m_heap.m_depotBatches[i])
                fault << "depot of size " << Cache::ChunkSizeOf(i) << " counts "
                      << int(m_heap.m_depotBatches[i]) << " batches but holds " << batches << "; ";
        }
        return fault.str();
    }

private:
    using Os = std::ostringstream;

    // The chunks of the threads' caches, and of the depot when asked.
    std::set<const Chunk*> CachedChunks(bool withDepot) const
    {
        using Cache = GeneralAllocator::ThreadCache;
        std::set<const Chunk*> cached;
        for (const Cache* cache = m_heap.m_pCaches; cache; cache = cache->mpNext)
            for (size_t i = 0; i < Cache::kClassCount; ++i)
                for (Chunk* c = cache->mpLists[i]; c; c = Cache::LinkOf(c))
                    cached.insert(c);
        // withDepot sits in the loop condition, so the depot is skipped entirely when it is false.
        for (size_t i = 0; withDepot && i < Cache::kClassCount; ++i)
            for (Chunk* batch = m_heap.m_depot[i]; batch; batch = batch->mpPrevChunk)
                for (Chunk* c = batch; c; c = Cache::LinkOf(c))
                    cached.insert(c);
        return cached;
    }

    void CheckCores(Os& fault, std::set<const Chunk*>& freeChunks) const
    {
        using namespace HeapLayout;
        for (auto* core = m_heap.m_coreListHead.mpNext; core != &m_heap.m_coreListHead;
             core = core->mpNext) {
            uintptr_t start = reinterpret_cast<uintptr_t>(core);
            // The core's end is rounded down to 16: a core at 0x10000 with mnSize 0x40008 ends at
            // 0x50000.
            uintptr_t end = (start + core->mnSize) & ~uintptr_t(15);
            // The first chunk must sit at the first 16-aligned address after the core record
            // space.
            if (reinterpret_cast<uintptr_t>(core->mpFirstChunk)
                != AlignUp(start + kCoreRecordSpace, 16))
                fault << "core " << core << ": first chunk misplaced; ";
            const Chunk* prev = nullptr;
            bool prevFree = false;
            const Chunk* c = core->mpFirstChunk;
            while (!IsFence(c)) {
                uintptr_t at = reinterpret_cast<uintptr_t>(c);
                size_t size = SizeOf(c);
                if (at % 16 || size % 16 || size < kMinChunk || at + size + kFenceBytes > end) {
                    fault << "chunk " << c << " size " << size << " out of shape; ";
                    // A malformed size makes NextOf unreliable, so the walk of the cores stops
                    // here.
                    return;
                }
                // The prev-in-use bit must mirror whether the previous chunk is free. The first
                // chunk has no predecessor and must claim one in use.
                bool prevInUse = (c->mnSize & kPrevInUse) != 0;
                if (!prev && !prevInUse)
                    fault << "first chunk " << c << " claims a free predecessor; ";
                if (prev && prevInUse == prevFree)
                    fault << "chunk " << c << " prev-in-use bit wrong; ";
                // The prior size is only required to be valid when the predecessor is free.
                if (prev && prevFree && c->mnPriorSize != SizeOf(prev))
                    fault << "chunk " << c << " prior size wrong; ";
                bool isFree = !IsInUse(c);
                // Two free neighbours in a row are a fault, so free space is always expected to be
                // merged.
                if (isFree && prevFree)
                    fault << "adjacent free chunks at " << c << "; ";
                if (isFree && (c->mnSize & kFastBits))
                    fault << "fast chunk " << c << " seen as free; ";
                if (isFree)
                    freeChunks.insert(c);
                prev = c;
                prevFree = isFree;
                c = NextOf(c);
            }
            // After the loop, c is the first fence. It must end kFenceBytes before the core's end,
            // have size kFenceSize, and carry the last chunk's size when that chunk is free.
            if (reinterpret_cast<uintptr_t>(c) != end - kFenceBytes || SizeOf(c) != kFenceSize
                || (prevFree && c->mnPriorSize != SizeOf(prev)))
                fault << "core " << core << ": first fence wrong; ";
            // The second fence follows kFenceSize bytes later; its prior size must be kFenceSize
            // and it must be marked prev-in-use.
            const Chunk* last = At(c, kFenceSize);
            if (last->mnPriorSize != kFenceSize || last->mnSize != (kFenceSize | kPrevInUse))
                fault << "core " << core << ": last fence wrong; ";
        }
    }

    void CheckBins(Os& fault, std::set<const Chunk*>& binned) const
    {
        using namespace HeapLayout;
        for (int i = 1; i < GeneralAllocator::kBinCount; ++i) {
            const Chunk* bin = &m_heap.m_bins[i];
            size_t lastSize = 0;
            for (const Chunk* c = bin->mpNextChunk; c != bin; c = c->mpNextChunk) {
                size_t size = SizeOf(c);
                // Each chunk's successor must link back to it, which catches a half-updated list.
                if (c->mpNextChunk->mpPrevChunk != c)
                    fault << "bin " << i << " links broken at " << c << "; ";
                if (IsInUse(c))
                    fault << "bin " << i << " holds in-use chunk " << c << "; ";
                // Bin 1 is the unsorted bin, so it is exempt from the size-to-index rule and from
                // the map-bit check.
                if (i != 1 && BinIndex(size) != size_t(i))
                    fault << "chunk of size " << size << " in bin " << i << "; ";
                bool large = (c->mnSize & kLargeBinned) != 0;
                if (large != (i >= 64))
                    fault << "large-bin flag wrong on " << c << "; ";
                // Large bins, index 64 and up, must be sorted by ascending size.
                if (i >= 64 && size < lastSize)
                    fault << "large bin " << i << " not ascending; ";
                // Bin bits are packed 32 to a word: bin 70 is bit 6 of m_binMap[2].
                if (!(m_heap.m_binMap[i / 32] & (1u << (i % 32))) && i != 1)
                    fault << "bin " << i << " holds chunks but its map bit is clear; ";
                lastSize = size;
                binned.insert(c);
            }
            if (i >= 64)
                CheckSizeList(fault, bin, i);
        }
    }

    // Representatives: exactly the last chunk of each size, ascending.
    void CheckSizeList(Os& fault, const Chunk* bin, int index) const
    {
        using namespace HeapLayout;
        std::string expected, actual;
        for (const Chunk* c = bin->mpNextChunk; c != bin; c = c->mpNextChunk) {
            // A chunk is a size group's last member when the next one is the sentinel or differs
            // in size. Only that chunk may have a non-null mpNextSizeChunk.
            bool last = c->mpNextChunk == bin || SizeOf(c->mpNextChunk) != SizeOf(c);
            if (last != (c->mpNextSizeChunk != nullptr))
                fault << "large bin " << index << " representative wrong at " << c << "; ";
            if (last)
                expected += std::to_string(reinterpret_cast<uintptr_t>(c)) + ",";
        }
        // The size list is circular around the bin itself. A broken back-link ends the walk so it
        // cannot run off into bad memory.
        for (const Chunk* r = bin->mpNextSizeChunk; r != bin; r = r->mpNextSizeChunk) {
            if (r->mpNextSizeChunk->mpPrevSizeChunk != r) {
                fault << "large bin " << index << " size links broken; ";
                return;
            }
            actual += std::to_string(reinterpret_cast<uintptr_t>(r)) + ",";
        }
        // Both lists are written as comma-joined addresses, so one string comparison checks
        // membership and order together.
        if (expected != actual)
            fault << "large bin " << index << " size list differs from its groups; ";
    }

    void CheckFastBins(Os& fault, std::set<const Chunk*>& fast) const
    {
        using namespace HeapLayout;
        for (int i = 0; i < GeneralAllocator::kFastBinCount; ++i) {
            for (const Chunk* c = m_heap.m_fastBins[i]; c; c = c->mpPrevChunk) {
                // Fast bin i holds only chunks of size i*8, so bin 4 holds 32-byte chunks, each
                // tagged kFastBits and still in use.
                if (SizeOf(c) != size_t(i) * 8 || (c->mnSize & kFastBits) != kFastBits
                    || !IsInUse(c))
                    fault << "fast bin " << i << " holds a bad chunk " << c << "; ";
                if (!fast.insert(c).second) {
                    fault << "fast bin " << i << " cycles; ";
                    break;
                }
            }
        }
        // Chunks in any fast bin require the present flag, the low bit of m_nFastLimit.
        if (!fast.empty() && !FastChunksPresent())
            fault << "fast chunks present but flag clear; ";
    }

    void CheckTop(Os& fault, const std::set<const Chunk*>& freeChunks,
        const std::set<const Chunk*>& binned) const
    {
        using namespace HeapLayout;
        if (!HasTop()) {
            // Without a top chunk, the heap must report no high fence.
            if (m_heap.HighFence())
                fault << "fence set without a top chunk; ";
            return;
        }
        const Chunk* top = m_heap.m_pTopChunk;
        if (!freeChunks.count(top) || binned.count(top))
            fault << "top chunk not a free unbinned chunk; ";
        // The fence is expected at the top chunk's midpoint: a top at 0x1000 of size 0x800 puts it
        // at 0x1400, unless m_bHighFenceOff is set.
        const char* fence = reinterpret_cast<const char*>(top) + SizeOf(top) / 2;
        if (m_heap.HighFence() != (m_heap.m_bHighFenceOff ? nullptr : fence))
            fault << "high fence out of place; ";
    }

    void CheckMapped(Os& fault) const
    {
        using namespace HeapLayout;
        uint32_t count = 0;
        size_t bytes = 0;
        for (const Chunk* t = m_heap.m_mappedListHead.mpNextChunk; t != &m_heap.m_mappedListHead;
             t = t->mpNextChunk) {
            // Each mapped block is tracked by a trailer whose size word must be exactly these
            // three bits combined.
            if (t->mnSize != (kMappedTrailer | kMapped | kPrevInUse))
                fault << "mapped trailer " << t << " damaged; ";
            ++count;
            // The trailer's prior size plus the trailer itself adds up to the block's mapped
            // bytes, and these sums must match the heap's counters.
            bytes += t->mnPriorSize + kMappedTrailer;
        }
        if (count != m_heap.m_nMappedCount || bytes != m_heap.m_nMappedBytes)
            fault << "mapped count/bytes " << m_heap.m_nMappedCount << "/" << m_heap.m_nMappedBytes
                  << " but list has " << count << "/" << bytes;
    }

    GeneralAllocator& m_heap;
};

} // namespace Qorv::Allocator
