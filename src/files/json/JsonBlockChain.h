#pragma once
// Byte buffer over a chain of pooled blocks, used by the JSON reader for its
// token text and its nesting stack. The bytes in use always lie in one block
// (so a token is contiguous); when they outgrow it they move to a larger held
// block, or a new one, and the blocks stay held for later tokens until
// ReleaseExtraBlocks. One byte of every block is kept for a terminating NUL.

#include "core/allocator/ICoreAllocator.h"

#include <cstdint>

namespace Qorv::Json {

class JsonBlockChain {
public:
    // `allocator` must outlive the chain; blocks hold at least `blockSize` bytes.
    JsonBlockChain(Allocator::ICoreAllocator* allocator, uint32_t blockSize, const char* name);
    ~JsonBlockChain();
    JsonBlockChain(const JsonBlockChain&) = delete;
    JsonBlockChain& operator=(const JsonBlockChain&) = delete;

    // Appends one byte; false (the byte dropped) when no block can hold it.
    bool Append(char c)
    {
        if (m_size + 1 < m_capacity || Grow()) {
            m_data[m_size++] = c;
            return true;
        }
        return false;
    }
    // Removes up to `count` bytes from the end.
    void RemoveLast(uint32_t count) { m_size = count < m_size ? m_size - count : 0; }
    // The last byte, or -1 when empty.
    int Last() const { return m_size ? uint8_t(m_data[m_size - 1]) : -1; }
    void SetLast(char c)
    {
        if (m_size)
            m_data[m_size - 1] = c;
    }
    uint32_t Size() const { return m_size; }
    const char* Data() const { return m_data; }
    // NUL-terminates the bytes (not counted in Size) and returns them.
    const char* Terminate();
    // Empties the buffer, back to its first block.
    void Clear();
    // Clear, and frees every block but the first.
    void ReleaseExtraBlocks();

private:
    struct Block {
        Block* mpNext;
        uint32_t mCapacity;
        char* Bytes() { return reinterpret_cast<char*>(this + 1); }
    };

    bool Grow();
    Block* NewBlock(uint32_t capacity);
    void Use(Block* block);

    Allocator::ICoreAllocator* m_allocator;
    const char* m_name;
    uint32_t m_blockSize;
    Block* m_first = nullptr;
    Block* m_current = nullptr;
    char* m_data;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
};

} // namespace Qorv::Json
