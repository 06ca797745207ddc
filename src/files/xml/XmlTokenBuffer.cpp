/*
 * Keeps node texts in a chain of allocator blocks, newest first. Appends write at m_pWrite;
 * CloseText or SplitText zero-terminate the current text and start the next one at the write
 * point. When the current block runs out, Grow moves the unfinished text into a fresh block.
 * Bookmarks are small records placed inline in the data, each holding the previous bookmark and
 * the block it sits in, so RestoreBookmark can free every newer block and resume at the record's
 * address. StartAt and FreeNewerThan keep m_pBlock, m_pTextStart, m_pWrite and m_pLimit
 * consistent; all four are null before the first block exists.
 */
#include "files/xml/XmlTokenBuffer.h"

#include "core/allocator/ICoreAllocator.h"

#include <cstring>

namespace Qorv::XML {

namespace {

// Passed as the allocation name for every block.
const char kBlockName[] = "TavrinXml/XmlTokenBuffer";

char* AlignUp(char* p, size_t alignment)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(p);
    // Rounds p up to the next multiple of alignment. For example, address 0x1003 with alignment 8
    // gets 5 bytes added, giving 0x1008; an address that is already aligned gets 0 from the outer
    // modulo.
    return p + ((alignment - v % alignment) % alignment);
}

} // namespace

XmlTokenBuffer::XmlTokenBuffer(Allocator::ICoreAllocator* allocator, size_t blockSize)
    : m_pAllocator(allocator)
    , m_nBlockSize(blockSize ? blockSize : kDefaultBlockSize)
{
}

XmlTokenBuffer::~XmlTokenBuffer()
{
    // Passing null frees every block and nulls the pointers.
    FreeNewerThan(nullptr);
}

bool XmlTokenBuffer::Append(const char* text, size_t length)
{
    // Strictly greater keeps at least one byte free after the copy, so CloseText can place its
    // zero without growing. With null pointers the difference is 0, so the first append always
    // takes the slow path.
    if (m_pLimit - m_pWrite > static_cast<ptrdiff_t>(length)) {
        std::memcpy(m_pWrite, text, length);
        m_pWrite += length;
        return true;
    }
    return AppendSlow(text, length);
}

bool XmlTokenBuffer::AppendSlow(const char* text, size_t length)
{
    // Grow reserves room for the text plus the closing zero, so the copy stays inside the new
    // block.
    if (!Grow(length))
        return false;
    std::memcpy(m_pWrite, text, length);
    m_pWrite += length;
    return true;
}

bool XmlTokenBuffer::AppendEncodedChar(uint32_t c)
{
    char bytes[4];
    size_t n;
    if (c < 0x80) {
        return Append(char(c));
    } else if (c < 0x800) {
        // The lead byte takes the top bits, and the loop below fills the continuation bytes from
        // the low six bits up. For example, 0xE9 gives lead 0xC0|3 = 0xC3, then bytes[1] =
        // 0x80|0x29 = 0xA9.
        bytes[0] = char(0xC0 | (c >> 6));
        n = 2;
    } else if (c <= 0xFFFF) {
        bytes[0] = char(0xE0 | (c >> 12));
        n = 3;
    } else if (c <= 0x1FFFFF) {
        bytes[0] = char(0xF0 | (c >> 18));
        n = 4;
    } else {
        return Append("\xEF\xBF\xBD", 3);
    }
    for (size_t i = n - 1; i > 0; --i, c >>= 6)
        bytes[i] = char(0x80 | (c & 0x3F));
    return Append(bytes, n);
}

void XmlTokenBuffer::Truncate(size_t length)
{
    // A length not below the current one leaves the text unchanged, so this never lengthens it.
    if (length < CurrentLength())
        m_pWrite = m_pTextStart + length;
}

const char* XmlTokenBuffer::CloseText()
{
    // Grow(0) still reserves one byte beyond the text for the zero.
    if (m_pLimit - m_pWrite < 1 && !Grow(0))
        return nullptr;
    *m_pWrite++ = '\0';
    const char* text = m_pTextStart;
    m_pTextStart = m_pWrite;
    return text;
}

const char* XmlTokenBuffer::SplitText(size_t length)
{
    const size_t total = CurrentLength();
    if (length > total)
        length = total;
    // Two spare bytes are needed: one for the inserted zero that pushes the tail right, and one
    // kept for the tail's later closing zero.
    if (m_pLimit - m_pWrite < 2 && !Grow(1))
        return nullptr;
    // Shifts the tail one byte right so the zero can sit at `length`. For example, with total 8
    // and length 3, bytes 3..7 move to 4..8, byte 3 becomes zero, and the next text starts at the
    // old offset 4 with 5 bytes.
    std::memmove(m_pTextStart + length + 1, m_pTextStart + length, total - length);
    m_pTextStart[length] = '\0';
    const char* text = m_pTextStart;
    m_pTextStart += length + 1;
    m_pWrite += 1;
    return text;
}

bool XmlTokenBuffer::PushBookmark()
{
    // The extra alignof bytes cover any padding AlignUp may add.
    const size_t need = sizeof(Bookmark) + alignof(Bookmark);
    if (m_pLimit - m_pWrite <= static_cast<ptrdiff_t>(need) && !Grow(need))
        return false;
    Bookmark* mark = reinterpret_cast<Bookmark*>(AlignUp(m_pWrite, alignof(Bookmark)));
    mark->mpPrevious = m_pBookmark;
    mark->mpBlock = m_pBlock;
    m_pBookmark = mark;
    // Texts after the bookmark start right after its record.
    m_pTextStart = m_pWrite = reinterpret_cast<char*>(mark + 1);
    return true;
}

void XmlTokenBuffer::RestoreBookmark()
{
    if (m_pBookmark) {
        Bookmark* mark = m_pBookmark;
        FreeNewerThan(mark->mpBlock);
        m_pBookmark = mark->mpPrevious;
        // Resumes at the record's own address, so the record and everything written after it are
        // discarded.
        StartAt(mark->mpBlock, reinterpret_cast<char*>(mark));
        return;
    }
    // Without a bookmark, the oldest block (the tail of the chain) is kept and rewound to its
    // start; with no blocks at all, nothing remains.
    Block* oldest = m_pBlock;
    while (oldest && oldest->mpNext)
        oldest = oldest->mpNext;
    FreeNewerThan(oldest);
    if (oldest)
        StartAt(oldest, oldest->mpDataStart);
}

// Moves the text being built into a new block with room for `extra` more
// bytes and the closing zero; earlier texts stay where they are.
bool XmlTokenBuffer::Grow(size_t extra)
{
    const size_t length = CurrentLength();
    const size_t need = sizeof(Block) + length + extra + 1;
    // need < length catches wrap-around, and the upper cap keeps the doubling loop below from
    // overflowing.
    if (need < length || need > (size_t(-1) >> 2))
        return false;
    size_t size = m_nBlockSize;
    // For example, block size 4096 and need 5000 give 8192.
    while (size < need)
        size *= 2;
    Block* block = static_cast<Block*>(m_pAllocator->Alloc(size, kBlockName, 0));
    if (!block)
        return false;
    // The new block becomes the newest, and older blocks keep their closed texts in place.
    block->mpNext = m_pBlock;
    block->mpDataStart = reinterpret_cast<char*>(block + 1);
    block->mpDataEnd = reinterpret_cast<char*>(block) + size;
    if (length)
        std::memcpy(block->mpDataStart, m_pTextStart, length);
    StartAt(block, block->mpDataStart);
    // StartAt puts the write pointer at the data start, so this moves it past the copied text.
    m_pWrite += length;
    return true;
}

void XmlTokenBuffer::FreeNewerThan(Block* keep)
{
    while (m_pBlock && m_pBlock != keep) {
        Block* next = m_pBlock->mpNext;
        m_pAllocator->Free(
            m_pBlock, size_t(m_pBlock->mpDataEnd - reinterpret_cast<char*>(m_pBlock)));
        m_pBlock = next;
    }
    if (!m_pBlock)
        m_pTextStart = m_pWrite = m_pLimit = nullptr;
}

void XmlTokenBuffer::StartAt(Block* block, char* at)
{
    m_pBlock = block;
    m_pTextStart = m_pWrite = at;
    m_pLimit = block->mpDataEnd;
}

} // namespace Qorv::XML
