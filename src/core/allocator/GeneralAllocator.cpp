/*
 * Sets up the heap's state and routes the public calls that take the lock. Construction runs Init,
 * which points the lock at the embedded mutex, makes every bin an empty self-linked ring and may
 * add a caller core. Destruction forgets the thread caches first, then releases all memory under
 * the lock. Aligned requests needing no more than 16-byte alignment go to Malloc, others lock,
 * count and go to MallocAlignedInternal. SetOption handles the lock switch itself and passes every
 * other id to ApplyOption under the lock.
 */
#include "core/allocator/GeneralAllocator.h"

#include "core/allocator/GeneralAllocatorLayout.h"
#include "platform/os/PageMemory.h"

#include <algorithm>

namespace Qorv::Allocator {

using namespace HeapLayout;

GeneralAllocator::GeneralAllocator(void* pCore, size_t nCoreSize, bool bShouldFree,
    bool bShouldTrim, CoreFreeFunction pReleaseFunction, void* pReleaseContext,
    CoreExtendFunction pExtendFunction, void* pExtendContext)
{
    Init(pCore, nCoreSize, bShouldFree, bShouldTrim, pReleaseFunction, pReleaseContext,
        pExtendFunction, pExtendContext);
}

GeneralAllocator::~GeneralAllocator()
{
    // ForgetCaches runs before the heap lock is held: a cache's release takes the registry lock
    // and then the heap's, so this order stays the same.
    ForgetCaches();
    Guard guard(m_pLock);
    ReleaseEverything();
}

bool GeneralAllocator::Init(void* pCore, size_t nCoreSize, bool bShouldFree, bool bShouldTrim,
    CoreFreeFunction pReleaseFunction, void* pReleaseContext, CoreExtendFunction pExtendFunction,
    void* pExtendContext)
{
    // A second call ignores its arguments, including any core, and still reports success.
    if (m_bInitialised)
        return true;
    m_pLock = &m_lock;
    m_nSerial = NextSerial();
    // A bin head linked to itself is an empty bin, both in its chunk ring and in its size ring.
    for (Chunk& bin : m_bins) {
        bin.mpNextChunk = bin.mpPrevChunk = &bin;
        bin.mpNextSizeChunk = bin.mpPrevSizeChunk = &bin;
    }
    m_nFastLimit = kDefaultFastLimit;
    m_coreListHead.mpNext = m_coreListHead.mpPrev = &m_coreListHead;
    m_mappedListHead.mpNextChunk = m_mappedListHead.mpPrevChunk = &m_mappedListHead;
    m_options = Options();
    m_nPageSize = Platform::Os::PageSize();
    // Until a core is added, the top is the unsorted bin's head rather than a chunk of any core.
    SetTop(UnsortedBin());
    m_bInitialised = true;
    if (pCore)
        AddCoreEx(pCore, nCoreSize, kCoreTypeCaller, 0, bShouldFree, bShouldTrim, pReleaseFunction,
            pReleaseContext, pExtendFunction, pExtendContext);
    return true;
}

// Counted under the lock, which orders the writers: a plain load and store
// instead of a locked read-modify-write on every call.
void GeneralAllocator::CountOperation()
{
    m_nOperationCount.store(
        m_nOperationCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void* GeneralAllocator::MallocAligned(
    size_t size, size_t alignment, size_t alignmentOffset, int flags)
{
    // Every block is already 16-byte aligned, so such requests take the plain path, where the
    // thread cache can serve them.
    if (alignment <= kAlign && alignmentOffset == 0)
        return Malloc(size, flags);
    Guard guard(m_pLock);
    CountOperation();
    return MallocAlignedInternal(size, alignment, alignmentOffset, flags);
}

bool GeneralAllocator::AddCoreEx(void* pCore, size_t nSize, unsigned coreType, size_t nReservedSize,
    bool bShouldFree, bool bShouldTrim, CoreFreeFunction pReleaseFunction, void* pReleaseContext,
    CoreExtendFunction pExtendFunction, void* pExtendContext)
{
    // A zero size is refused before the lock is taken.
    if (nSize == 0)
        return false;
    Guard guard(m_pLock);
    CoreRecord* core = nullptr;
    if (!pCore) {
        // A mapped core gets its settings from MapCore; the flag, release and extend arguments
        // apply only to caller cores.
        core = MapCore(RoundToGranularity(nSize));
    } else if ((core = LayoutCore(pCore, nSize))) {
        core->mnType = coreType;
        core->mnReservedSize = nReservedSize;
        core->mbShouldFree = bShouldFree;
        core->mbMayTrim = bShouldTrim;
        core->mpReleaseFunction = pReleaseFunction;
        core->mpReleaseContext = pReleaseContext;
        core->mpExtendFunction = pExtendFunction;
        core->mpExtendContext = pExtendContext;
        // Only a core that can be given back may be released by trimming.
        core->mbMayRelease
            = bShouldFree && pReleaseFunction && m_coreListHead.mpNext != &m_coreListHead;
        // A core that cannot be linked is dropped and the call returns false.
        if (!LinkCore(core))
            core = nullptr;
    }
    if (!core)
        return false;
    MakeTop(core->mpFirstChunk);
    return true;
}

void GeneralAllocator::SetOption(int option, long long value)
{
    if (option == kOptionLockEnabled) {
        if (value) {
            if (!m_pLock)
                m_pLock = &m_lock;
        } else if (Platform::Os::RecursiveMutex* lock = m_pLock) {
            // Taking the lock before clearing the pointer waits for the current holder. Guard
            // keeps the pointer it read, so its unlock stays balanced.
            lock->Lock();
            m_pLock = nullptr;
            lock->Unlock();
        }
        return;
    }
    Guard guard(m_pLock);
    ApplyOption(option, value);
}

void GeneralAllocator::ApplyOption(int option, long long value)
{
    if (bool* flag = FlagOption(option)) {
        *flag = value != 0;
        return;
    }
    // Only the low 32 bits count: 0x100000010 becomes 16.
    uint32_t number = uint32_t(value);
    Options& o = m_options;
    switch (option) {
    case kOptionCoreIncrement:
        // Zero restores the 16 MiB default. Otherwise, with 4096-byte pages, 5000 becomes 8192 and
        // 100 becomes 4096, capped at kMaxCoreIncrement.
        o.mnCoreIncrement = number == 0 ? Options().mnCoreIncrement
                                        : uint32_t(ClampToPages(number, kMaxCoreIncrement));
        break;
    case kOptionFastLimit:
        // Merging first leaves no fast chunk waiting under the old limit. Storing the new value
        // also clears bit 0, the fast-chunks-waiting flag.
        MergeFastBins();
        // Zero turns fast bins off. Up to 80 a request maps to its chunk size, so 40 gives (40 +
        // 27) & ~15 = 64; anything larger gives 96.
        m_nFastLimit = number == 0        ? 0
            : number <= kDefaultFastLimit ? uint32_t(ChunkSizeFor(number))
                                          : uint32_t(kMaxFastLimit);
        break;
    // Mappings are whole pages, so the granularity is at least one page.
    case kOptionMapGranularity:
        // The cap is UINT32_MAX rounded down to a page, so the result stays a page multiple.
        o.mnMapGranularity = uint32_t(ClampToPages(number, UINT32_MAX & ~(m_nPageSize - 1)));
        break;
    case kOptionTrimThreshold:
        o.mnTrimThreshold = number;
        break;
    case kOptionMapThreshold:
        o.mnMapThreshold = number;
        break;
    case kOptionMapMaxCount:
        o.mnMapMaxCount = number;
        break;
    case 5:
        o.mnOption5 = number;
        break;
    case 8:
        o.mnOption8 = number;
        break;
    case 14:
        o.mnOption14 = number;
        break;
    default:
        break; // unknown ids are ignored
    }
}

bool* GeneralAllocator::FlagOption(int option)
{
    Options& o = m_options;
    switch (option) {
    case kOptionSystemAlloc:
        return &o.mbSystemAlloc;
    case kOptionUnsortedBin:
        return &o.mbUnsortedBin;
    case kOptionExecutableMemory:
        return &o.mbExecutableMemory;
    case 11:
        return &o.mbOption11;
    case 13:
        return &o.mbOption13;
    case 16:
        return &o.mbOption16;
    case 17:
        return &o.mbOption17;
    default:
        return nullptr;
    }
}

// max(value, page size) rounded up to a page, at most `limit`.
size_t GeneralAllocator::ClampToPages(uint32_t value, size_t limit) const
{
    return std::min(RoundToPage(std::max<size_t>(value, m_nPageSize)), limit);
}

// Lock-free: the ranges are published when cores and mapped blocks are
// added and withdrawn before they are given back to the system.
const void* GeneralAllocator::ValidateAddress(const void* p, int) const
{
    // The address type is ignored; only membership in the published ranges counts.
    return m_ownedRanges.Contains(p) ? p : nullptr;
}

void* GeneralAllocator::AsInterface(int id)
{
    return id == kInterfaceId ? this : nullptr;
}

} // namespace Qorv::Allocator
