#include "core/allocator/StackAllocator.h"

#include "core/allocator/ICoreAllocator.h"

#include <algorithm>
#include <cstring>

namespace Qorv::Allocator {

namespace {

constexpr size_t kHeaderSize = 2 * sizeof(void*);
// Room a piece must leave free in its block, else a new block is made first.
constexpr size_t kPieceSlack = 32;
// Added to every new block beyond the pieces it must hold.
constexpr size_t kBlockSlack = 4104;
// Larger requests fail at once, so that no size computation can wrap.
constexpr size_t kMaxRequest = SIZE_MAX / 4;

void* DefaultGrow(size_t size, size_t* actualSize, void*)
{
    void* block = ICoreAllocator::GetDefaultAllocator()->Alloc(size, "QorvAllocator/StackBlock", 0);
    *actualSize = block ? size : 0;
    return block;
}

void DefaultFree(void* block, void*)
{
    ICoreAllocator::GetDefaultAllocator()->Free(block, 0);
}

// Header words are copied byte-wise: a caller's buffer need not be aligned.
char* OlderBlock(const char* block)
{
    char* older;
    std::memcpy(&older, block, sizeof older);
    return older;
}

void WriteHeader(char* block, char* older, char* end)
{
    std::memcpy(block, &older, sizeof older);
    std::memcpy(block + sizeof older, &end, sizeof end);
}

char* FirstPiece(char* block)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(block) + kHeaderSize;
    const uintptr_t aligned = (start + StackAllocator::kPieceAlignment - 1)
        & ~uintptr_t {StackAllocator::kPieceAlignment - 1};
    return block + (aligned - reinterpret_cast<uintptr_t>(block));
}

} // namespace

StackAllocator::StackAllocator(
    void* buffer, size_t size, GrowFunction grow, FreeFunction free, void* context)
    : m_pGrow(grow ? grow : DefaultGrow)
    , m_pFree(free ? free : DefaultFree)
    , m_pContext(context)
{
    if (size == kSizeDeferInit || size == 0xFFFFFFFF) {
        return;
    }
    Init(buffer, size, nullptr, nullptr, context);
}

StackAllocator::~StackAllocator()
{
    Shutdown();
}

void StackAllocator::Init(
    void* buffer, size_t size, GrowFunction grow, FreeFunction free, void* context)
{
    if (m_pHeadBlock) {
        return;
    }
    if (grow) {
        m_pGrow = grow;
    }
    if (free) {
        m_pFree = free;
    }
    m_pContext = context;
    const size_t asked = size == 0 ? m_defaultBlockSize : size;
    // A buffer too small for the header is not written to; a block is grown instead.
    if (buffer && asked >= kMinBlockSize) {
        m_pUserBuffer = buffer;
        LinkBlock(static_cast<char*>(buffer), asked);
        return;
    }
    size_t actual = 0;
    if (void* block = RequestBlock(std::max(asked, kMinBlockSize), &actual)) {
        LinkBlock(static_cast<char*>(block), actual);
    }
}

int StackAllocator::AllocateNewBlock(size_t size)
{
    const size_t live = static_cast<size_t>(m_pObjectEnd - m_pObjectBegin);
    if (size > kMaxRequest || live > kMaxRequest) {
        return 0;
    }
    const size_t request
        = std::max<size_t>(m_defaultBlockSize, size + live + live / 4 + kBlockSlack);
    size_t actual = 0;
    void* block = RequestBlock(request, &actual);
    if (!block) {
        return 0;
    }
    char* const liveBegin = m_pObjectBegin;
    LinkBlock(static_cast<char*>(block), actual);
    if (live != 0) {
        std::memcpy(m_pObjectBegin, liveBegin, live);
        m_pObjectEnd += live;
    }
    return 1;
}

void* StackAllocator::Allocate(size_t size)
{
    if (size > kMaxRequest) {
        return nullptr;
    }
    const size_t n = (size + kPieceAlignment - 1) & ~(kPieceAlignment - 1);
    const size_t room = static_cast<size_t>(m_pBlockEnd - m_pObjectBegin);
    if (room < n + kPieceSlack && !AllocateNewBlock(n)) {
        return nullptr;
    }
    char* const piece = m_pObjectBegin;
    m_pObjectBegin = m_pObjectEnd = piece + n;
    return piece;
}

void StackAllocator::Shutdown()
{
    for (char* block = m_pHeadBlock; block;) {
        char* const older = OlderBlock(block);
        if (block != m_pUserBuffer && m_pFree) {
            m_pFree(block, m_pContext);
        }
        block = older;
    }
    m_pHeadBlock = m_pBlockEnd = m_pObjectBegin = m_pObjectEnd = nullptr;
    m_pUserBuffer = nullptr;
}

// Asks the grow function for `size` bytes. A block reported smaller than asked
// is given back and counts as a failure, so no piece can run past its end.
void* StackAllocator::RequestBlock(size_t size, size_t* actualSize)
{
    *actualSize = size;
    void* block = m_pGrow(size, actualSize, m_pContext);
    if (block && *actualSize < size) {
        m_pFree(block, m_pContext);
        return nullptr;
    }
    return block;
}

void StackAllocator::LinkBlock(char* block, size_t size)
{
    WriteHeader(block, m_pHeadBlock, block + size);
    m_pHeadBlock = block;
    m_pBlockEnd = block + size;
    m_pObjectBegin = m_pObjectEnd = FirstPiece(block);
}

} // namespace Qorv::Allocator
