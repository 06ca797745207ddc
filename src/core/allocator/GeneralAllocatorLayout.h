#pragma once
// Chunk arithmetic of the general heap, shared by its source files (and the
// white-box tests). Private to core/allocator.

#include "core/allocator/GeneralAllocator.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Qorv::Allocator::HeapLayout {

using Chunk = GeneralAllocator::Chunk;
using CoreRecord = GeneralAllocator::CoreRecord;

// Size-word flags.
constexpr uint32_t kPrevInUse = 1;
constexpr uint32_t kMapped = 2;
constexpr uint32_t kFastHeld = 4;
constexpr uint32_t kLargeBinned = 0x40000000u;
constexpr uint32_t kFastBinned = 0x80000000u;
constexpr uint32_t kFastBits = kFastHeld | kFastBinned;
constexpr uint32_t kSizeMask = 0x3FFFFFF8u;

constexpr size_t kAlign = 16;
constexpr size_t kChunkHeader = 16; // user data offset
constexpr size_t kMinChunk = 32; // prior size, size word and two 8-byte links
constexpr size_t kOverlap = 4; // the next chunk's prior-size word
constexpr size_t kFenceSize = 8;
constexpr size_t kFenceBytes = 2 * kFenceSize;
constexpr size_t kSmallLimit = 512; // smallest large-bin chunk
constexpr size_t kDefaultFastLimit = 80;
constexpr size_t kMaxFastLimit = 96;
constexpr uint32_t kFastChunksPresent = 1;
// A directly mapped block ends with a trailer: prior size, size word, two links.
constexpr size_t kMappedTrailer = 32;
// A mapping is the smallest multiple of the granularity above request + this.
constexpr size_t kMappedSlack = 38 + (kMappedTrailer - 16);
// The first chunk of a core starts at the first 16-byte boundary at or after
// core start + kCoreRecordSpace.
constexpr size_t kCoreRecordSpace = (sizeof(CoreRecord) + kAlign - 1) & ~(kAlign - 1);
// A core grown for a chunk of c bytes holds at least c + kGrowOverhead.
constexpr size_t kGrowOverhead = kCoreRecordSpace + 4;
constexpr size_t kMaxCoreIncrement = 0x3FFE0000;
// Trimming is considered when a freed chunk of at least this size ends a core.
constexpr size_t kTrimConsiderSize = 65536;
// A chunk above this size (or one that ends a core) makes a good new top.
constexpr size_t kGoodTopSize = 8192;

inline size_t AlignUp(size_t value, size_t align)
{
    return (value + align - 1) & ~(align - 1);
}

// Chunk size for a request of n bytes (n <= GeneralAllocator::kMaxRequest).
inline size_t ChunkSizeFor(size_t n)
{
    size_t c = (n + 27) & ~size_t(15);
    return c < kMinChunk ? kMinChunk : c;
}

inline size_t SizeOf(const Chunk* chunk)
{
    return chunk->mnSize & kSizeMask;
}

inline Chunk* At(const void* base, size_t offset)
{
    return reinterpret_cast<Chunk*>(const_cast<char*>(static_cast<const char*>(base)) + offset);
}

inline Chunk* NextOf(const Chunk* chunk)
{
    return At(chunk, SizeOf(chunk));
}

inline Chunk* PrevOf(const Chunk* chunk)
{
    return reinterpret_cast<Chunk*>(
        const_cast<char*>(reinterpret_cast<const char*>(chunk) - chunk->mnPriorSize));
}

inline bool IsFence(const Chunk* chunk)
{
    return SizeOf(chunk) < 16;
}

// In use (fast-bin chunks included) as seen by the chunk's neighbours.
inline bool IsInUse(const Chunk* chunk)
{
    return (NextOf(chunk)->mnSize & kPrevInUse) != 0;
}

// The size word of a chunk that a thread holds (in use or in its cache) is
// read by that thread without the lock, while the lock holder may change the
// word's prev-in-use bit: both sides go through these relaxed atomic accesses.
// Only the lock holder writes, so a load and a store need no atomic update.
inline uint32_t LoadSizeWord(const Chunk* chunk)
{
    return std::atomic_ref<uint32_t>(const_cast<Chunk*>(chunk)->mnSize)
        .load(std::memory_order_relaxed);
}

inline void StoreSizeWord(Chunk* chunk, uint32_t word)
{
    std::atomic_ref<uint32_t>(chunk->mnSize).store(word, std::memory_order_relaxed);
}

inline void MarkInUse(Chunk* chunk)
{
    Chunk* next = NextOf(chunk);
    StoreSizeWord(next, LoadSizeWord(next) | kPrevInUse);
}

// Records a free chunk's size in the next chunk and clears its prev-in-use bit.
inline void SetFreeFoot(Chunk* chunk, size_t size)
{
    Chunk* next = At(chunk, size);
    next->mnPriorSize = uint32_t(size);
    StoreSizeWord(next, LoadSizeWord(next) & ~kPrevInUse);
}

inline void* ToUser(Chunk* chunk)
{
    return reinterpret_cast<char*>(chunk) + kChunkHeader;
}

inline Chunk* FromUser(const void* p)
{
    return reinterpret_cast<Chunk*>(const_cast<char*>(static_cast<const char*>(p) - kChunkHeader));
}

inline size_t SmallBinIndex(size_t size)
{
    return size / 8;
}

inline size_t LargeBinIndex(size_t size)
{
    if (size / 64 <= 32)
        return size / 64 + 56;
    if (size / 512 <= 20)
        return size / 512 + 91;
    if (size / 4096 <= 10)
        return size / 4096 + 110;
    if (size / 32768 <= 4)
        return size / 32768 + 119;
    if (size / 262144 <= 2)
        return size / 262144 + 124;
    return 126;
}

inline size_t BinIndex(size_t size)
{
    return size < kSmallLimit ? SmallBinIndex(size) : LargeBinIndex(size);
}

} // namespace Qorv::Allocator::HeapLayout

namespace Qorv::Allocator {

// Holds the heap's lock, if it has one, for a scope. The pointer is read once
// so that switching the lock off inside the scope stays balanced.
class GeneralAllocator::Guard {
public:
    explicit Guard(Platform::Os::RecursiveMutex* lock)
        : m_pLock(lock)
    {
        if (m_pLock)
            m_pLock->Lock();
    }
    ~Guard()
    {
        if (m_pLock)
            m_pLock->Unlock();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    Platform::Os::RecursiveMutex* m_pLock;
};

} // namespace Qorv::Allocator
