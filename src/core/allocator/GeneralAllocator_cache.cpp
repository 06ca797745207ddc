// The front of Malloc and Free: small low blocks go through the calling
// thread's cache of this heap without the lock (GeneralAllocatorThreadCache.h);
// everything else, and a cache's refills and give-backs, take the lock.
//
// A thread finds its caches in a few thread-local slots, the one used last in
// front. A slot matches a heap by address and serial, so a cache left behind
// by a destroyed heap is never used for a new heap at the same address.
#include "core/allocator/GeneralAllocator.h"

#include "core/allocator/GeneralAllocatorLayout.h"
#include "core/allocator/GeneralAllocatorThreadCache.h"
#include "platform/os/PageMemory.h"
#include "platform/os/RecursiveMutex.h"

#include <new>
#include <utility>

namespace Qorv::Allocator {

using namespace HeapLayout;

namespace {

using ThreadCache = GeneralAllocator::ThreadCache;

constexpr int kSlotCount = 4;
constexpr size_t kCacheBytes = sizeof(ThreadCache);

struct CacheSlot {
    const GeneralAllocator* heap;
    uint64_t serial;
    ThreadCache* cache;
};

constinit thread_local CacheSlot tSlots[kSlotCount] = {};
// Set once the thread's caches went back at its end: later calls of the
// thread (other thread-local destructors) take the lock.
constinit thread_local bool tCachesClosed = false;

// Orders a cache's give-back at thread end against its heap's destruction.
constinit Platform::Os::RecursiveMutex sRegistryLock;

constinit std::atomic<uint64_t> sNextSerial {1};

class RegistryGuard {
public:
    RegistryGuard() { sRegistryLock.Lock(); }
    ~RegistryGuard() { sRegistryLock.Unlock(); }
    RegistryGuard(const RegistryGuard&) = delete;
    RegistryGuard& operator=(const RegistryGuard&) = delete;
};

// Gives the thread's caches back when the thread ends; armed by the first
// cache the thread makes, so threads that never use a heap pay nothing.
struct CacheReaper {
    bool mbArmed = false;
    ~CacheReaper()
    {
        tCachesClosed = true;
        for (CacheSlot& slot : tSlots) {
            if (slot.cache)
                ThreadCache::Release(slot.cache);
            slot = {};
        }
    }
};

thread_local CacheReaper tReaper;

} // namespace

uint64_t GeneralAllocator::NextSerial()
{
    return sNextSerial.fetch_add(1, std::memory_order_relaxed);
}

GeneralAllocator::ThreadCache* GeneralAllocator::OwnCache()
{
    const CacheSlot& slot = tSlots[0];
    if (slot.heap == this && slot.serial == m_nSerial)
        return slot.cache;
    return FindOrMakeCache();
}

// The common case, a low block from a list that has one, makes no call, so
// that it needs no stack frame; everything else goes to MallocSlow.
void* GeneralAllocator::Malloc(size_t size, int flags)
{
    const CacheSlot& slot = tSlots[0];
    if (!(flags & kFlagHigh) && size <= ThreadCache::kMaxRequest && slot.heap == this
        && slot.serial == m_nSerial) {
        ThreadCache* cache = slot.cache;
        if (Chunk* chunk = cache->Pop(ThreadCache::ClassOf(ChunkSizeFor(size)))) {
            cache->CountOperation();
            return ToUser(chunk);
        }
    }
    return MallocSlow(size, flags);
}

void* GeneralAllocator::MallocSlow(size_t size, int flags)
{
    if (!(flags & kFlagHigh) && size <= ThreadCache::kMaxRequest) {
        if (ThreadCache* cache = OwnCache()) {
            cache->CountOperation();
            size_t index = ThreadCache::ClassOf(ChunkSizeFor(size));
            if (Chunk* chunk = cache->Pop(index))
                return ToUser(chunk);
            return RefillAndTake(cache, index, size);
        }
    }
    Guard guard(m_pLock);
    CountOperation();
    return MallocLocked(size, flags);
}

// Low chunks of cached sizes go to the cache, the common case without a call.
void GeneralAllocator::Free(void* p)
{
    if (!p)
        return;
    Chunk* chunk = FromUser(p);
    uint32_t word = LoadSizeWord(chunk);
    size_t size = word & kSizeMask;
    const CacheSlot& slot = tSlots[0];
    if (size <= ThreadCache::kMaxChunk && !(word & kMapped) && slot.heap == this
        && slot.serial == m_nSerial && BelowFence(chunk)) {
        ThreadCache* cache = slot.cache;
        size_t index = ThreadCache::ClassOf(size);
        if (cache->mnCounts[index] != kCacheCapacities[index]) {
            cache->Push(index, chunk);
            cache->CountOperation();
            return;
        }
    }
    FreeSlow(chunk);
}

// A full list first gives back its older half.
void GeneralAllocator::FreeSlow(Chunk* chunk)
{
    uint32_t word = LoadSizeWord(chunk);
    size_t size = word & kSizeMask;
    if (size <= ThreadCache::kMaxChunk && !(word & kMapped) && BelowFence(chunk)) {
        if (ThreadCache* cache = OwnCache()) {
            cache->CountOperation();
            size_t index = ThreadCache::ClassOf(size);
            if (cache->mnCounts[index] == kCacheCapacities[index])
                GiveBackHalf(cache, index);
            cache->Push(index, chunk);
            return;
        }
    }
    Guard guard(m_pLock);
    CountOperation();
    FreeInternal(chunk);
}

// A request that finds no memory first takes back what the depot and the
// calling thread's cache hold (the lock is held).
void* GeneralAllocator::MallocLocked(size_t size, int flags)
{
    void* p = MallocInternal(size, flags);
    if (p)
        return p;
    DrainDepot();
    GiveBackOwnCache();
    return MallocInternal(size, flags);
}

// Keeps the newest half of a full list and gives back the older half as one
// batch: to the depot when it has room, else into the heap.
void GeneralAllocator::GiveBackHalf(ThreadCache* cache, size_t index)
{
    Chunk* batch = CutOldest(cache, index, kCacheCapacities[index] / 2);
    Guard guard(m_pLock);
    if (!Deposit(index, batch, cache))
        FreeChain(batch);
}

// Keeps the `keep` newest chunks of a list and returns the others as a chain.
GeneralAllocator::Chunk* GeneralAllocator::CutOldest(
    ThreadCache* cache, size_t index, uint32_t keep)
{
    Chunk** link = &cache->mpLists[index];
    for (uint32_t i = 0; i < keep; ++i)
        link = &ThreadCache::LinkOf(*link);
    Chunk* chain = *link;
    *link = nullptr;
    cache->mnCounts[index] = uint8_t(keep);
    return chain;
}

// Frees a chain of cached chunks into the heap; the lock is held.
void GeneralAllocator::FreeChain(Chunk* chunk)
{
    while (chunk) {
        Chunk* following = ThreadCache::LinkOf(chunk);
        FreeMerging(chunk);
        chunk = following;
    }
}

// Frees every cached chunk into the heap; the lock is held.
void GeneralAllocator::GiveBackAll(ThreadCache* cache)
{
    for (size_t index = 0; index < ThreadCache::kClassCount; ++index) {
        while (Chunk* chunk = cache->Pop(index))
            FreeInternal(chunk);
    }
}

// Frees the calling thread's cached chunks of this heap into it.
void GeneralAllocator::GiveBackOwnCache()
{
    const CacheSlot& slot = tSlots[0];
    if (slot.heap != this || slot.serial != m_nSerial)
        return;
    Guard guard(m_pLock);
    GiveBackAll(slot.cache);
}

GeneralAllocator::ThreadCache* GeneralAllocator::FindOrMakeCache()
{
    if (tCachesClosed)
        return nullptr;
    for (int i = 1; i < kSlotCount; ++i) {
        if (tSlots[i].heap == this && tSlots[i].serial == m_nSerial) {
            std::swap(tSlots[0], tSlots[i]);
            return tSlots[0].cache;
        }
    }
    void* memory = Platform::Os::MapPages(kCacheBytes);
    if (!memory)
        return nullptr;
    auto* cache = new (memory) ThreadCache;
    cache->mpHeap = this;
    {
        RegistryGuard registry;
        Guard guard(m_pLock);
        cache->mpNext = m_pCaches;
        if (m_pCaches)
            m_pCaches->mpPrev = cache;
        m_pCaches = cache;
        ++m_nCacheCount;
    }
    tReaper.mbArmed = true;
    CacheSlot evicted = tSlots[kSlotCount - 1];
    for (int i = kSlotCount - 1; i > 0; --i)
        tSlots[i] = tSlots[i - 1];
    tSlots[0] = {this, m_nSerial, cache};
    if (evicted.cache)
        ThreadCache::Release(evicted.cache);
    return cache;
}

// Gives the cache's chunks and operation count back to its heap, if the heap
// still exists, and unmaps the cache.
void GeneralAllocator::ThreadCache::Release(ThreadCache* cache)
{
    {
        RegistryGuard registry;
        if (GeneralAllocator* heap = cache->mpHeap) {
            Guard guard(heap->m_pLock);
            heap->GiveBackAll(cache);
            heap->DisownBatches(cache);
            heap->m_nOperationCount.store(heap->m_nOperationCount.load(std::memory_order_relaxed)
                    + cache->mnOperations.load(std::memory_order_relaxed),
                std::memory_order_relaxed);
            if (cache->mpPrev)
                cache->mpPrev->mpNext = cache->mpNext;
            else
                heap->m_pCaches = cache->mpNext;
            if (cache->mpNext)
                cache->mpNext->mpPrev = cache->mpPrev;
            --heap->m_nCacheCount;
        }
    }
    cache->~ThreadCache();
    Platform::Os::UnmapPages(cache, kCacheBytes);
}

// The heap is going: its caches' chunks go with its cores, and the threads
// unmap the caches themselves.
void GeneralAllocator::ForgetCaches()
{
    RegistryGuard registry;
    for (ThreadCache* cache = m_pCaches; cache; cache = cache->mpNext)
        cache->mpHeap = nullptr;
    m_pCaches = nullptr;
    m_nCacheCount = 0;
}

uint64_t GeneralAllocator::CountedOperations() const
{
    Guard guard(m_pLock);
    uint64_t count = m_nOperationCount.load(std::memory_order_relaxed);
    for (const ThreadCache* cache = m_pCaches; cache; cache = cache->mpNext)
        count += cache->mnOperations.load(std::memory_order_relaxed);
    return count;
}

} // namespace Qorv::Allocator
