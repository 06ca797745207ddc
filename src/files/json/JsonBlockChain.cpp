/*
 * Grows a byte buffer by moving it between the blocks of a singly linked chain. Append calls Grow
 * when the byte and a NUL no longer fit. Grow finds a held block or allocates one, NewBlock takes
 * the header and the bytes from one allocation, and Use makes a block current. No block exists
 * until the first Append.
 */
#include "files/json/JsonBlockChain.h"

#include <cstring>

namespace Qorv::Json {

namespace {
constexpr uint32_t kMinBlockSize = 8;
constexpr uint32_t kMaxBlockSize = 0x80000000u;
} // namespace

JsonBlockChain::JsonBlockChain(
    Allocator::ICoreAllocator* allocator, uint32_t blockSize, const char* name)
    : m_allocator(allocator)
    , m_name(name)
    , m_blockSize(blockSize < kMinBlockSize ? kMinBlockSize : blockSize)
    , m_data(nullptr)
{
}

JsonBlockChain::~JsonBlockChain()
{
    // Frees the blocks after the first, then the first one, whose allocation size is computed
    // again from its header.
    ReleaseExtraBlocks();
    if (m_first)
        m_allocator->Free(m_first, sizeof(Block) + m_first->mCapacity);
}

const char* JsonBlockChain::Terminate()
{
    if (!m_current)
        return "";
    // Append keeps m_size below the capacity, so this byte always lies inside the current block.
    m_data[m_size] = '\0';
    return m_data;
}

void JsonBlockChain::Clear()
{
    m_size = 0;
    if (m_first)
        Use(m_first);
}

void JsonBlockChain::ReleaseExtraBlocks()
{
    Block* block = m_first ? m_first->mpNext : nullptr;
    while (block) {
        Block* next = block->mpNext;
        m_allocator->Free(block, sizeof(Block) + block->mCapacity);
        block = next;
    }
    if (m_first)
        m_first->mpNext = nullptr;
    Clear();
}

// Moves the bytes in use to the next held block large enough, or to a new
// block of twice the current capacity at the end of the chain.
bool JsonBlockChain::Grow()
{
    // Room for the byte about to be appended plus the terminating NUL. For example, with 256-byte
    // blocks and 255 bytes in use, this is 257, so a 512-byte block is made.
    const uint32_t needed = m_size + 2;
    Block* block = m_current ? m_current->mpNext : nullptr;
    Block* last = m_current;
    while (block && block->mCapacity < needed) {
        last = block;
        block = block->mpNext;
    }
    if (!block) {
        // Doubling 2^31 would overflow 32 bits, so a block of this size is the last one.
        if (m_capacity >= kMaxBlockSize)
            return false;
        block = NewBlock(m_capacity ? m_capacity * 2 : m_blockSize);
        if (!block)
            return false;
        (last ? last->mpNext : m_first) = block;
    }
    if (m_size)
        std::memcpy(block->Bytes(), m_data, m_size);
    Use(block);
    return true;
}

JsonBlockChain::Block* JsonBlockChain::NewBlock(uint32_t capacity)
{
    if (capacity < m_blockSize)
        capacity = m_blockSize;
    void* memory = m_allocator->Alloc(sizeof(Block) + capacity, m_name, 0);
    if (!memory)
        return nullptr;
    // The header sits at the start of the allocation, and Bytes returns the memory just after it.
    Block* block = static_cast<Block*>(memory);
    block->mpNext = nullptr;
    block->mCapacity = capacity;
    return block;
}

void JsonBlockChain::Use(Block* block)
{
    m_current = block;
    // Leaves m_size unchanged: Grow has already copied the bytes, and Clear has set it to 0.
    m_data = block->Bytes();
    m_capacity = block->mCapacity;
}

} // namespace Qorv::Json
