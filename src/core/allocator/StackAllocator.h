#pragma once
// Arena allocator: takes large blocks from a grow callback and hands out pieces
// of them by moving a pointer forward. Pieces are never freed one by one;
// Shutdown (or the destructor) returns every block through the free callback.
//
// Block layout: word 0 the next (older) block, word 1 the block's end; the first
// piece starts after these two words, rounded up to a multiple of 8.

#include <cstddef>
#include <cstdint>

namespace Qorv::Allocator {

class StackAllocator {
public:
    // Returns a block of at least `size` bytes, or null; may enlarge the block
    // and then stores its real size in *actualSize.
    using GrowFunction = void* (*)(size_t size, size_t* actualSize, void* context);
    using FreeFunction = void (*)(void* block, void* context);

    static constexpr uint32_t kDefaultBlockSize = 8192;
    // Given as the size to the constructor: the arena stays empty until Init.
    static constexpr size_t kSizeDeferInit = ~size_t {0};
    // Smallest block: the two header words and one more word.
    static constexpr size_t kMinBlockSize = 3 * sizeof(void*);
    // Pieces are rounded up to, and aligned on, this many bytes.
    static constexpr size_t kPieceAlignment = 8;

    // Null functions select the defaults over the shared general heap. Unless
    // `size` is kSizeDeferInit (or 0xFFFFFFFF) the first block is set up as Init
    // does, 0 meaning kDefaultBlockSize. `buffer` stays owned by the caller.
    StackAllocator(void* buffer, size_t size, GrowFunction grow = nullptr,
        FreeFunction free = nullptr, void* context = nullptr);
    ~StackAllocator();

    StackAllocator(const StackAllocator&) = delete;
    StackAllocator& operator=(const StackAllocator&) = delete;

    // Sets up the first block unless the arena already has one: `buffer` when
    // given (and at least kMinBlockSize), else a block from the grow function.
    // Non-null functions replace the current ones; the context is replaced.
    // Size 0 means the default block size; smaller sizes become kMinBlockSize.
    void Init(void* buffer, size_t size, GrowFunction grow, FreeFunction free, void* context);

    // Makes a new head block with room for `size` more bytes beyond the piece
    // under construction, which moves to it. Returns 1, or 0 (arena unchanged).
    int AllocateNewBlock(size_t size);

    // A piece of `size` bytes rounded up to kPieceAlignment, 8-byte aligned, or
    // null when no block can be had.
    void* Allocate(size_t size);

    // Gives every block obtained from the grow function back and empties the
    // arena; Init may set it up again.
    void Shutdown();

private:
    void LinkBlock(char* block, size_t size);
    void* RequestBlock(size_t size, size_t* actualSize);

    uint32_t m_defaultBlockSize = kDefaultBlockSize;
    char* m_pHeadBlock = nullptr;
    char* m_pBlockEnd = nullptr;
    char* m_pObjectBegin = nullptr;
    char* m_pObjectEnd = nullptr;
    GrowFunction m_pGrow = nullptr;
    FreeFunction m_pFree = nullptr;
    void* m_pContext = nullptr;
    // The caller's buffer, if the first block is one; never passed to m_pFree.
    void* m_pUserBuffer = nullptr;
};

} // namespace Qorv::Allocator
