#pragma once
// The shared binned heap. It takes large regions ("cores") from the system
// and carves them into 16-byte-aligned chunks with boundary tags; free chunks
// wait in fast, small, large and unsorted bins. Requests of 128 KiB and more
// that find no room are mapped directly. While the heap has a single core,
// low requests gather below the middle of the top chunk (the "high fence")
// and high requests (flag bit 0) above it.
//
// Chunk layout (x86-64): prior size u32 at 0, size and flags u32 at 4, then
// the free-list links, 8 bytes each, at 8 and 16 (large bins also at 24, 32).
// User data starts at 16; the last 4 bytes of an in-use chunk overlap the
// next chunk's prior-size word, so a request of n bytes takes (n + 27) & ~15.
// The links overlap user data, so the smallest chunk is 32 bytes.
//
// Every public operation holds the heap's recursive lock, except the
// ownership test (ValidateAddress) and where a thread takes or gives back a
// small low block through its own cache of free chunks
// (GeneralAllocatorThreadCache.h).

#include "core/allocator/AddressRangeSet.h"
#include "platform/os/RecursiveMutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Qorv::Allocator {

class GeneralAllocatorInspector;

class GeneralAllocator {
public:
    // Gives back a core that the caller supplied with should-free set.
    using CoreFreeFunction
        = void (*)(GeneralAllocator* pAllocator, void* pCore, size_t nSize, void* pContext);
    // Kept with a core; this heap never extends a core.
    using CoreExtendFunction = size_t (*)(GeneralAllocator* pAllocator, void* pCore, size_t nSize,
        size_t nMinExtendedSize, void* pContext);

    struct Chunk {
        uint32_t mnPriorSize; // size of the previous chunk while it is free
        uint32_t mnSize; // size (bits 3-29) and flags
        Chunk* mpNextChunk; // free chunks: next in the bin
        Chunk* mpPrevChunk; // free chunks: previous in the bin; fast-bin link
        Chunk* mpNextSizeChunk; // large-bin size representatives only
        Chunk* mpPrevSizeChunk;
    };

    struct CoreRecord {
        Chunk* mpFirstChunk;
        size_t mnSize;
        uint32_t mnReserved0;
        uint32_t mnType; // kCoreTypeMapped for cores the heap mapped itself
        size_t mnReservedSize;
        uint8_t mnReserved1;
        bool mbMayRelease; // set for every core but the first
        bool mbShouldFree;
        bool mbMayTrim;
        uint32_t mnReserved2;
        CoreFreeFunction mpReleaseFunction;
        void* mpReleaseContext;
        CoreExtendFunction mpExtendFunction;
        void* mpExtendContext;
        CoreRecord* mpNext; // circular list, newest first
        CoreRecord* mpPrev;
    };

    enum Option : int {
        kOptionLockEnabled = 1,
        kOptionSystemAlloc = 3,
        kOptionCoreIncrement = 4,
        kOptionFastLimit = 6,
        kOptionTrimThreshold = 7,
        kOptionMapThreshold = 9,
        kOptionMapMaxCount = 10,
        kOptionMapGranularity = 12,
        kOptionUnsortedBin = 15,
        kOptionExecutableMemory = 18,
    };

    static constexpr int kInterfaceId = 0x34ab224b;
    static constexpr int kAddressTypeOwned = -1;
    static constexpr int kFlagHigh = 1;
    static constexpr unsigned kCoreTypeCaller = 1;
    static constexpr unsigned kCoreTypeMapped = 4;
    static constexpr size_t kMaxRequest = 0x3FFEFFEF;

    // Sets the option defaults and runs Init with the same arguments.
    explicit GeneralAllocator(void* pCore = nullptr, size_t nCoreSize = 0, bool bShouldFree = false,
        bool bShouldTrim = false, CoreFreeFunction pReleaseFunction = nullptr,
        void* pReleaseContext = nullptr, CoreExtendFunction pExtendFunction = nullptr,
        void* pExtendContext = nullptr);
    // Unmaps the cores and blocks the heap mapped; caller cores with should-free
    // go back through their release function.
    ~GeneralAllocator();
    GeneralAllocator(const GeneralAllocator&) = delete;
    GeneralAllocator& operator=(const GeneralAllocator&) = delete;

    // Runs once per object: lock, empty bins, defaults; then adds the core if given.
    bool Init(void* pCore = nullptr, size_t nCoreSize = 0, bool bShouldFree = false,
        bool bShouldTrim = false, CoreFreeFunction pReleaseFunction = nullptr,
        void* pReleaseContext = nullptr, CoreExtendFunction pExtendFunction = nullptr,
        void* pExtendContext = nullptr);

    // At least `size` bytes, 16-byte aligned, or null. Flag bit 0: high placement.
    void* Malloc(size_t size, int flags = 0);
    // A block p with (p + D) % A == 0, where A is max(alignment, 16) raised to a
    // power of two and D is alignmentOffset rounded up to 16; null on failure.
    void* MallocAligned(size_t size, size_t alignment, size_t alignmentOffset = 0, int flags = 0);
    // Takes back a block of this heap; null does nothing.
    void Free(void* p);

    // With pCore null maps a new core of nSize bytes; a caller core is laid out
    // in place. The core's chunk becomes the top chunk. False when nSize is 0,
    // too small or the mapping fails.
    bool AddCoreEx(void* pCore, size_t nSize, unsigned coreType = kCoreTypeMapped,
        size_t nReservedSize = 0, bool bShouldFree = true, bool bShouldTrim = true,
        CoreFreeFunction pReleaseFunction = nullptr, void* pReleaseContext = nullptr,
        CoreExtendFunction pExtendFunction = nullptr, void* pExtendContext = nullptr);

    // See Option; unknown ids are ignored. Numeric values use their low 32 bits.
    void SetOption(int option, long long value);

    // `p` when it lies inside a core or a directly mapped block's user area,
    // else null. Every mode behaves as kAddressTypeOwned. Takes no lock.
    const void* ValidateAddress(const void* p, int addressType = kAddressTypeOwned) const;

    // This heap for kInterfaceId, null for any other id.
    void* AsInterface(int id);

    // A thread's cache of small free chunks of one heap; opaque outside the heap.
    struct ThreadCache;

private:
    friend class GeneralAllocatorInspector;

    static constexpr int kBinCount = 128;
    // Chunk sizes the threads' caches hold: 32 to kCachedChunkMax in 16-byte steps.
    static constexpr size_t kCachedChunkMax = 4112;
    static constexpr size_t kCachedClassCount = kCachedChunkMax / 16 - 1;
    static constexpr int kFastBinCount = 13; // chunk sizes up to 96, indexed by size / 8

    struct Options {
        bool mbSystemAlloc = true; // 3
        uint32_t mnCoreIncrement = 16777216; // 4
        uint32_t mnOption5 = 4194304;
        uint32_t mnTrimThreshold = 262144; // 7
        uint32_t mnOption8 = 65536;
        uint32_t mnMapThreshold = 131072; // 9
        uint32_t mnMapMaxCount = 65536; // 10
        bool mbOption11 = false;
        uint32_t mnMapGranularity = 4096; // 12
        bool mbOption13 = false;
        uint32_t mnOption14 = 256;
        bool mbUnsortedBin = true; // 15
        bool mbOption16 = false;
        bool mbOption17 = false;
        bool mbExecutableMemory = false; // 18
    };

    class Guard;

    void CountOperation();
    char* HighFence() const { return m_pHighFence.load(std::memory_order_relaxed); }

    // Thread caches (GeneralAllocator_cache.cpp)
    static uint64_t NextSerial();
    bool BelowFence(const Chunk* chunk) const
    {
        const char* fence = HighFence();
        return !fence || reinterpret_cast<const char*>(chunk) < fence;
    }
    [[gnu::noinline]] void* MallocSlow(size_t size, int flags);
    [[gnu::noinline]] void FreeSlow(Chunk* chunk);
    ThreadCache* OwnCache();
    ThreadCache* FindOrMakeCache();
    void* MallocLocked(size_t size, int flags);
    void GiveBackHalf(ThreadCache* cache, size_t index);
    Chunk* CutOldest(ThreadCache* cache, size_t index, uint32_t keep);
    void FreeChain(Chunk* chunk);
    void GiveBackAll(ThreadCache* cache);
    void GiveBackOwnCache();
    void ForgetCaches();
    uint64_t CountedOperations() const;

    // Refilling a cache list (GeneralAllocator_refill.cpp)
    void* RefillAndTake(ThreadCache* cache, size_t index, size_t request);
    Chunk* TakeBatch(ThreadCache* cache, size_t index, Chunk* batch);
    Chunk* TakeSmallBinChunks(ThreadCache* cache, size_t index, uint32_t count);
    Chunk* CutBatch(ThreadCache* cache, size_t index, Chunk* block, uint32_t count);

    // The depot of batches given back by full caches (GeneralAllocator_depot.cpp)
    bool Deposit(size_t index, Chunk* batch, const ThreadCache* owner);
    Chunk* Withdraw(size_t index, const ThreadCache* taker);
    void DisownBatches(const ThreadCache* owner);
    void DrainDepot();

    // Allocation (GeneralAllocator_malloc.cpp)
    void* MallocInternal(size_t size, int flags);
    Chunk* SearchPass(size_t chunkSize, size_t request, bool high);
    Chunk* SearchFreeChunks(size_t chunkSize, bool high);
    Chunk* PopFastBin(size_t chunkSize);
    Chunk* TakeSmallBinFront(size_t chunkSize, bool high);
    Chunk* ScanUnsorted(size_t chunkSize, bool high);
    Chunk* TakeFromOwnLargeBin(size_t chunkSize, bool high);
    Chunk* TakeFromBinMap(size_t chunkSize, bool high);
    Chunk* TakeFromTop(size_t chunkSize, bool high);
    Chunk* Grow(size_t chunkSize);
    void Split(Chunk* chunk, size_t chunkSize, bool remainderIsLast);
    bool FitsFence(const Chunk* chunk, size_t chunkSize, bool high) const;

    // Aligned allocation (GeneralAllocator_aligned.cpp)
    void* MallocAlignedInternal(size_t size, size_t alignment, size_t alignmentOffset, int flags);
    void CutTail(Chunk* chunk, size_t chunkSize);

    // Freeing, merging, trimming (GeneralAllocator_free.cpp)
    void FreeInternal(Chunk* chunk);
    void FreeMerging(Chunk* chunk);
    Chunk* Coalesce(Chunk* chunk);
    void MergeFastBins();
    size_t Trim();
    void ChooseNewTop();

    // Bins (GeneralAllocator_bins.cpp)
    Chunk* UnsortedBin() { return &m_bins[1]; }
    void InsertBack(Chunk* bin, Chunk* chunk);
    void FileInBin(Chunk* chunk);
    void InsertLarge(Chunk* bin, Chunk* chunk);
    void Unlink(Chunk* chunk);
    void MarkBin(size_t index);
    size_t NextMarkedBin(size_t from) const;
    void SetTop(Chunk* chunk);
    void MakeTop(Chunk* chunk);

    // Cores and mapped blocks (GeneralAllocator_core.cpp)
    CoreRecord* MapCore(size_t size);
    CoreRecord* LayoutCore(void* start, size_t size);
    bool LinkCore(CoreRecord* core);
    void ReleaseCore(CoreRecord* core);
    Chunk* MapBlock(size_t chunkSize, size_t request);
    void UnmapBlock(Chunk* chunk);
    void ReleaseMapping(Chunk* trailer);
    void ReleaseEverything();
    size_t RoundToPage(size_t size) const;
    size_t RoundToGranularity(size_t size) const;
    void ApplyOption(int option, long long value);
    bool* FlagOption(int option);
    size_t ClampToPages(uint32_t value, size_t limit) const;

    // Read by every cached call without the lock: a cache line of their own,
    // apart from the fields that the lock holder keeps writing.
    alignas(64) uint64_t m_nSerial = 0; // unique per heap: tells a cache of this heap from
                                        // one of a destroyed heap at the same address
    std::atomic<char*> m_pHighFence {nullptr};

    alignas(64) std::atomic<uint64_t> m_nOperationCount {0}; // locked calls, caches given back
    ThreadCache* m_pCaches = nullptr; // the threads' caches of this heap (under the lock)
    uint32_t m_nCacheCount = 0; // the length of m_pCaches
    Chunk* m_depot[kCachedClassCount] = {}; // per cached size, a stack of batches
    uint8_t m_depotBatches[kCachedClassCount] = {};
    size_t m_nDepotBytes = 0;
    bool m_bInitialised = false;
    uint32_t m_nFastLimit = 0; // largest fast chunk; bit 0 set while fast chunks wait
    Chunk* m_fastBins[kFastBinCount] = {};
    Chunk m_bins[kBinCount] = {}; // 1 unsorted, 4-62 small, 64-126 large
    uint32_t m_binMap[kBinCount / 32] = {};
    Chunk* m_pTopChunk = nullptr;
    Chunk* m_pLastRemainder = nullptr;
    CoreRecord m_coreListHead = {};
    bool m_bHighFenceOff = false;
    Options m_options;
    uint32_t m_nMappedCount = 0;
    size_t m_nMappedBytes = 0;
    Chunk m_mappedListHead = {};
    size_t m_nPageSize = 4096;
    Platform::Os::RecursiveMutex* m_pLock = nullptr;
    Platform::Os::RecursiveMutex m_lock;
    // Every core and mapped block's user area, for the ownership test.
    AddressRangeSet m_ownedRanges;
};

} // namespace Qorv::Allocator
