#pragma once
// Owned text of a DOM node, allocated from the node's allocator. Holds any
// bytes (the length is kept); c_str() is always terminated.

#include <cstddef>

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::XML {

class DomString {
public:
    constexpr explicit DomString(Allocator::ICoreAllocator* allocator = nullptr)
        : m_pAllocator(allocator)
    {
    }
    // A copy of `other` with the same allocator; empty when that fails.
    DomString(const DomString& other);
    DomString(DomString&& other) noexcept;
    DomString& operator=(const DomString&) = delete;
    DomString& operator=(DomString&&) = delete;
    ~DomString() { Clear(); }

    // Replaces the text; false (text left empty) when memory or an allocator
    // is missing for a non-empty text.
    bool Assign(const char* text, size_t length);
    void Clear();
    // Only while empty: texts are freed through the allocator they came from.
    void SetAllocator(Allocator::ICoreAllocator* allocator);
    Allocator::ICoreAllocator* GetAllocator() const { return m_pAllocator; }

    const char* c_str() const { return m_pData ? m_pData : ""; }
    size_t length() const { return m_nLength; }
    bool empty() const { return m_nLength == 0; }

private:
    Allocator::ICoreAllocator* m_pAllocator;
    char* m_pData = nullptr;
    size_t m_nLength = 0;
};

} // namespace Qorv::XML
