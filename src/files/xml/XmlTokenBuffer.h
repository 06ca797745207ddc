#pragma once
// Arena for the texts of one parsed node. Texts are built one at a time at the
// end of a chain of blocks and closed with a zero byte; a closed text keeps its
// address until the buffer is rewound. A text that outgrows its block moves to
// a new, larger block. Rewinding frees blocks in bulk, so no node costs a heap
// allocation once the first block exists.

#include <cstddef>
#include <cstdint>

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::XML {

class XmlTokenBuffer {
public:
    static constexpr size_t kDefaultBlockSize = 4096;

    // blockSize 0 selects kDefaultBlockSize. Nothing is allocated yet.
    XmlTokenBuffer(Allocator::ICoreAllocator* allocator, size_t blockSize = 0);
    ~XmlTokenBuffer();
    XmlTokenBuffer(const XmlTokenBuffer&) = delete;
    XmlTokenBuffer& operator=(const XmlTokenBuffer&) = delete;

    // Each append returns false when a block could not be allocated; the text
    // built so far is kept.
    bool Append(char c)
    {
        if (m_pLimit - m_pWrite > 1) {
            *m_pWrite++ = c;
            return true;
        }
        return AppendSlow(&c, 1);
    }
    bool Append(const char* text, size_t length);
    // Appends the UTF-8 form of a code point; values above 0x1FFFFF become U+FFFD.
    bool AppendEncodedChar(uint32_t codepoint);

    // The text being built (not terminated) and its length.
    char* CurrentText() const { return m_pTextStart; }
    size_t CurrentLength() const { return size_t(m_pWrite - m_pTextStart); }
    // Shortens the text being built to `length` bytes.
    void Truncate(size_t length);
    // Closes the text being built and returns it; null when out of memory.
    const char* CloseText();
    // Closes the first `length` bytes of the text being built as one text and
    // keeps the rest as the start of the next one. Returns the closed text.
    const char* SplitText(size_t length);

    // Marks the current point (call between texts).
    bool PushBookmark();
    // Returns to the newest bookmark and removes it, freeing newer blocks;
    // without a bookmark, frees every block but the oldest and starts over.
    void RestoreBookmark();
    // Drops every bookmark and text; keeps the oldest block for reuse.
    void Reset()
    {
        m_pBookmark = nullptr;
        RestoreBookmark();
    }

private:
    struct Block {
        Block* mpNext; // the next older block
        char* mpDataStart;
        char* mpDataEnd;
    };
    struct Bookmark {
        Bookmark* mpPrevious;
        Block* mpBlock;
    };

    bool AppendSlow(const char* text, size_t length);
    bool Grow(size_t extra);
    void FreeNewerThan(Block* keep);
    void StartAt(Block* block, char* at);

    Allocator::ICoreAllocator* m_pAllocator;
    size_t m_nBlockSize;
    Block* m_pBlock = nullptr; // newest block
    Bookmark* m_pBookmark = nullptr;
    char* m_pTextStart = nullptr;
    char* m_pWrite = nullptr;
    char* m_pLimit = nullptr;
};

} // namespace Qorv::XML
