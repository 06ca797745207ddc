/*
 * Implements a reference-counted read-write stream over a block held through a SharedPointer, so
 * several streams can share one block. Size is the count of valid bytes and capacity is the block
 * length; the position may lie past the size after a seek. Growth goes through Realloc, which
 * builds the new block and record before it drops the old one, so a failed allocation leaves the
 * stream as it was. Bytes that join the content without being written are zeroed, either by
 * Realloc or by ZeroRange before a write or a size increase.
 */
#include "files/io/MemoryStream.h"

#include "files/io/IOAllocator.h"
#include "files/io/MemoryBlockAccess.h"
#include "files/io/SharedPointer.h"

#include <cstring>
#include <new>

namespace Qorv::IO {

namespace {

// Capacity after growing by factor and increment, computed in single
// precision as stored streams always have been; saturates at the 32-bit limit.
uint32_t GrownCapacity(uint32_t capacity, float factor, int increment, uint32_t end)
{
    // Example: capacity 100, factor 1.5 and increment 0 give 150; if the write ends at 200, the
    // result is 200 instead.
    const float grown = static_cast<float>(capacity) * factor + static_cast<float>(increment);
    // Values of 2^32 or more cannot convert to 32 bits, so they are capped at 0xFFFFFFFF.
    const uint32_t result = grown < 4294967296.0f ? static_cast<uint32_t>(grown) : 0xFFFFFFFFu;
    return result < end ? end : result;
}

} // namespace

MemoryStream::MemoryStream(SharedPointer* block, uint32_t size, const char* name)
    : mpName(name)
{
    if (block != nullptr && size != 0) {
        // The stream holds its own reference and takes the block's allocator for later growth.
        block->AddRef();
        mpSharedPointer = block;
        mpAllocator = block->GetAllocator();
        mnSize = size;
        mnCapacity = size;
    }
}

MemoryStream::MemoryStream(void* data, uint32_t size, bool usePointer, bool freePointer,
    Allocator::ICoreAllocator* allocator, const char* name)
    : mpAllocator(allocator)
    , mpName(name)
{
    // With neither data nor size, the stream starts empty without calling SetData.
    if (data != nullptr || size != 0) {
        SetData(data, size, usePointer, freePointer, allocator);
    }
}

MemoryStream::~MemoryStream()
{
    ReleaseBlock();
}

int MemoryStream::Release()
{
    // A count that reaches 0 or below destroys the stream, so a stream never given AddRef goes on
    // its first Release.
    if (--mnRefCount > 0) {
        return mnRefCount;
    }
    if (mpSelfAllocator != nullptr) {
        // The allocator is copied out first, because the destructor ends the object's lifetime
        // before Free runs.
        Allocator::ICoreAllocator* allocator = mpSelfAllocator;
        this->~MemoryStream();
        allocator->Free(this, sizeof(MemoryStream));
    } else {
        delete this;
    }
    return 0;
}

Allocator::ICoreAllocator* MemoryStream::ChooseAllocator(Allocator::ICoreAllocator* allocator) const
{
    if (allocator != nullptr) {
        return allocator;
    }
    // The order is the explicit argument, then the stream's own allocator, then the library's.
    return mpAllocator != nullptr ? mpAllocator : IO::GetAllocator();
}

void MemoryStream::ReleaseBlock()
{
    if (mpSharedPointer != nullptr) {
        mpSharedPointer->Release();
        // The pointer is cleared so that Close followed by the destructor releases the block only
        // once.
        mpSharedPointer = nullptr;
    }
}

void* MemoryStream::GetData() const
{
    return mpSharedPointer != nullptr ? mpSharedPointer->GetPointer() : nullptr;
}

void MemoryStream::ZeroRange(uint32_t from, uint32_t to)
{
    if (from < to) {
        // This writes into the block, so the capacity must already reach `to`.
        std::memset(static_cast<unsigned char*>(GetData()) + from, 0, to - from);
    }
}

bool MemoryStream::Close()
{
    ReleaseBlock();
    // Resize options and the self allocator are kept, so the stream can be filled again.
    mnSize = mnCapacity = mnPosition = 0;
    return true;
}

bool MemoryStream::SetData(void* data, uint32_t size, bool usePointer, bool freePointer,
    Allocator::ICoreAllocator* allocator)
{
    // Size 0 with usePointer and non-null data still goes on, and records the caller's pointer
    // with size 0.
    if ((data == nullptr && size == 0) || (size == 0 && !usePointer)) {
        Close();
        return true;
    }
    Allocator::ICoreAllocator* chosen = ChooseAllocator(allocator);
    void* memory = data;
    if (!usePointer) {
        // Unnamed streams tag the allocation with SharedPointer::kDataName.
        memory = chosen->Alloc(size, mpName != nullptr ? mpName : SharedPointer::kDataName, 0);
        if (memory == nullptr) {
            return false;
        }
        if (data != nullptr) {
            std::memcpy(memory, data, size);
        } else {
            std::memset(memory, 0, size);
        }
    }
    // A copy made here is always the stream's to free.
    SharedPointer* record
        = SharedPointer::Create(chosen, memory, usePointer ? freePointer : true, mpName);
    // The old block is released only after the new record exists, which keeps a failure from
    // changing the stream.
    if (record == nullptr) {
        if (!usePointer) {
            chosen->Free(memory, size);
        }
        return false;
    }
    ReleaseBlock();
    mpSharedPointer = record;
    mnSize = mnCapacity = size;
    // The position restarts at 0 for the new content.
    mnPosition = 0;
    return true;
}

void MemoryStream::SetOption(Options option, float value)
{
    if (option == kOptionResizeEnabled) {
        mbResizeEnabled = value != 0.0f;
    } else if (option == kOptionResizeFactor) {
        // Anything not above 1.0, NaN included, becomes 1.0, so the factor alone never shrinks the
        // capacity.
        mfResizeFactor = value > 1.0f ? value : 1.0f;
    } else if (option == kOptionResizeIncrement) {
        // The range check keeps the conversion to int defined: 2.7 gives 2, while negative, NaN or
        // huge values give 0.
        mnResizeIncrement = value > 0.0f && value < 2147483648.0f ? static_cast<int>(value) : 0;
    }
}

bool MemoryStream::Realloc(uint32_t capacity)
{
    // Capacity 0 frees the block instead of allocating a zero-length one; the position is left as
    // it was.
    if (capacity == 0) {
        ReleaseBlock();
        mnCapacity = mnSize = 0;
        return true;
    }
    Allocator::ICoreAllocator* allocator = ChooseAllocator(nullptr);
    auto* memory = static_cast<unsigned char*>(
        allocator->Alloc(capacity, mpName != nullptr ? mpName : SharedPointer::kDataName, 0));
    if (memory == nullptr) {
        return false;
    }
    SharedPointer* record = SharedPointer::Create(allocator, memory, true, mpName);
    if (record == nullptr) {
        allocator->Free(memory, capacity);
        return false;
    }
    // The whole old capacity is copied, not just the size, and the tail is zeroed. Shrinking from
    // 16 to 8 keeps 8 bytes and cuts the size to at most 8.
    const uint32_t kept = capacity < mnCapacity ? capacity : mnCapacity;
    if (kept != 0) {
        std::memcpy(memory, GetData(), kept);
    }
    std::memset(memory + kept, 0, capacity - kept);
    ReleaseBlock();
    mpSharedPointer = record;
    mnCapacity = capacity;
    mnSize = mnSize < capacity ? mnSize : capacity;
    return true;
}

bool MemoryStream::SetSize(uint32_t size)
{
    // An unchanged size succeeds even with resizing off.
    if (size == mnSize) {
        return true;
    }
    if (!mbResizeEnabled) {
        return false;
    }
    // Shrinking keeps the capacity and only moves the end, pulling the position back to it.
    if (size < mnSize) {
        mnSize = size;
        mnPosition = mnPosition < size ? mnPosition : size;
        return true;
    }
    if (size > mnCapacity && !Realloc(size)) {
        return false;
    }
    // Stale bytes may lie between size and capacity after an earlier shrink. For size 10 and
    // capacity 16, SetSize(14) allocates nothing and clears bytes 10 to 13.
    ZeroRange(mnSize, size);
    mnSize = size;
    return true;
}

int32_t MemoryStream::GetPosition(PositionType type) const
{
    return Detail::BlockPosition(mnPosition, mnSize, type);
}

bool MemoryStream::SetPosition(int32_t offset, PositionType type)
{
    const int64_t target = Detail::BlockSeekTarget(mnPosition, mnSize, offset, type);
    // The target must fit in 32 bits and stay below the error value 0xFFFFFFFF.
    if (target < 0 || target >= int64_t(0xFFFFFFFF)) {
        return false;
    }
    const auto position = static_cast<uint32_t>(target);
    // Seeking to exactly the size is always allowed.
    if (position > mnSize) {
        if (!mbResizeEnabled) {
            mnPosition = mnSize;
            return false;
        }
        // The size stays the same; the block grows so that the byte at the new position exists.
        // Size 10 with a seek to 20 reallocates to 21 bytes. A failed reallocation leaves the
        // position unchanged.
        if (position + 1 > mnCapacity && !Realloc(position + 1)) {
            return false;
        }
    }
    mnPosition = position;
    return true;
}

uint32_t MemoryStream::GetAvailable() const
{
    // A position past the size after a seek leaves nothing to read.
    return mnPosition < mnSize ? mnSize - mnPosition : 0;
}

uint32_t MemoryStream::Read(void* buffer, uint32_t size)
{
    return Detail::BlockRead(
        static_cast<const unsigned char*>(GetData()), mnSize, mnPosition, buffer, size);
}

bool MemoryStream::Grow(uint32_t end)
{
    return Realloc(GrownCapacity(mnCapacity, mfResizeFactor, mnResizeIncrement, end));
}

bool MemoryStream::Write(const void* data, uint32_t size)
{
    if (size == 0) {
        return true;
    }
    // Rejects writes whose end would pass 32 bits.
    if (size > 0xFFFFFFFFu - mnPosition) {
        return false;
    }
    const uint32_t end = mnPosition + size;
    if (end > mnCapacity) {
        // Without growth, BlockOverwrite advances the position by what it wrote, so a partial
        // write is still visible in the position.
        if (!mbResizeEnabled) {
            // Only the bytes up to the current size are overwritten.
            Detail::BlockOverwrite(
                static_cast<unsigned char*>(GetData()), mnSize, mnPosition, data, size);
            return false;
        }
        // Example: capacity 100, factor 1.5, position 90 and 20 bytes give end 110, and the block
        // grows to 150.
        if (!Grow(end)) {
            return false;
        }
    }
    ZeroRange(mnSize, mnPosition); // a gap left by seeking past the end
    std::memcpy(static_cast<unsigned char*>(GetData()) + mnPosition, data, size);
    // Writing inside the content leaves the size alone; writing past it extends the size to `end`.
    mnSize = end > mnSize ? end : mnSize;
    mnPosition = end;
    return true;
}

} // namespace Qorv::IO
