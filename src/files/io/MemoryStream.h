#pragma once
// A stream over a growable memory block, optionally shared with other memory
// streams through a SharedPointer. Growth on writes and seeks is off until
// SetOption(kOptionResizeEnabled, 1) turns it on. Bytes between the old end
// and a new end are zero.

#include "core/allocator/ICoreAllocator.h"
#include "files/io/IStream.h"

namespace Qorv::IO {

class SharedPointer;

class MemoryStream : public IStream {
public:
    static constexpr uint32_t kTypeMemoryStream = 0x347223D2;

    enum Options : int {
        kOptionResizeEnabled = 1, // value != 0 enables growth
        kOptionResizeFactor = 4, // factor = max(value, 1.0)
        kOptionResizeIncrement = 8 // increment = value truncated, 0 when negative
    };

    // Shares `block` (adds a reference) with size and capacity `size`; a null
    // block or a size of 0 gives an empty stream.
    explicit MemoryStream(
        SharedPointer* block = nullptr, uint32_t size = 0, const char* name = nullptr);
    // Calls SetData when data or size is given.
    MemoryStream(void* data, uint32_t size, bool usePointer, bool freePointer,
        Allocator::ICoreAllocator* allocator = nullptr, const char* name = nullptr);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    int AddRef() override { return ++mnRefCount; }
    // At 0 the stream destroys itself, through the self allocator when set.
    int Release() override;
    uint32_t GetType() const override { return kTypeMemoryStream; }
    int GetAccessFlags() const override { return kAccessReadWrite; }
    int GetState() const override { return kStateSuccess; }
    bool Close() override;
    uint32_t GetSize() const override { return mnSize; }
    bool SetSize(uint32_t size) override;
    int32_t GetPosition(PositionType type = kPositionBegin) const override;
    bool SetPosition(int32_t offset, PositionType type = kPositionBegin) override;
    uint32_t GetAvailable() const override;
    uint32_t Read(void* buffer, uint32_t size) override;
    bool Flush() override { return true; }
    bool Write(const void* data, uint32_t size) override;

    // Replaces the content. With usePointer the caller's memory becomes the
    // block (freed through the allocator at the end when freePointer), else a
    // copy of `size` bytes is made (`data` may be null: zeros). Neither data
    // nor size: empties the stream. False on allocation failure (nothing changed).
    bool SetData(void* data, uint32_t size, bool usePointer, bool freePointer,
        Allocator::ICoreAllocator* allocator = nullptr);
    void SetOption(Options option, float value);
    // Moves the content to a fresh block of `capacity` bytes; false when it
    // cannot be allocated (nothing changed). 0 leaves no block.
    bool Realloc(uint32_t capacity);
    // The allocator the stream object itself came from; the last Release
    // destroys the object and frees it through this allocator.
    void SetSelfAllocator(Allocator::ICoreAllocator* allocator) { mpSelfAllocator = allocator; }

    void* GetData() const;
    uint32_t GetCapacity() const { return mnCapacity; }
    SharedPointer* GetSharedPointer() const { return mpSharedPointer; }

private:
    Allocator::ICoreAllocator* ChooseAllocator(Allocator::ICoreAllocator* allocator) const;
    void ReleaseBlock();
    bool Grow(uint32_t end);
    void ZeroRange(uint32_t from, uint32_t to);

    SharedPointer* mpSharedPointer = nullptr;
    Allocator::ICoreAllocator* mpAllocator = nullptr;
    Allocator::ICoreAllocator* mpSelfAllocator = nullptr;
    const char* mpName = nullptr;
    int mnRefCount = 0;
    uint32_t mnSize = 0;
    uint32_t mnCapacity = 0;
    uint32_t mnPosition = 0;
    bool mbResizeEnabled = false;
    float mfResizeFactor = 1.5f;
    int mnResizeIncrement = 0;
};

} // namespace Qorv::IO
