/*
 * Keeps a NUL-terminated path in a 96-unit inline array and moves it to a block from the allocator
 * returned by GetAllocator() once it grows past that. mpText always points at either mInline or
 * that heap block, and IsInline tells the two apart by comparing pointers. Every growth goes
 * through reserve. reserve copies the text and terminator into the new block before FreeHeap
 * releases the old one. assign and append first copy a source that lies inside the string's own
 * text, so that a reallocation cannot free the source while it is still being read.
 */
#pragma once
// Path strings of the file library: 96 characters inline, spilling to the
// library's allocator beyond that. Always NUL-terminated. A growth that
// cannot be allocated leaves the string unchanged and reports false.

#include "files/io/IOAllocator.h"

#include <cstddef>
#include <cstring>
#include <functional>

namespace Qorv::IO::Path {

template <typename Char> class BasicPathString {
public:
    static constexpr size_t kInlineCapacity = 96;
    static constexpr const char* kAllocationName = "QorvIO/PathString";

    // The member initializers point mpText at mInline with capacity 96. This constructor adds only
    // the terminator, and every other constructor delegates here first.
    BasicPathString() noexcept { mInline[0] = 0; }
    BasicPathString(const Char* text)
        : BasicPathString()
    {
        assign(text);
    }
    BasicPathString(const Char* text, size_t length)
        : BasicPathString()
    {
        assign(text, length);
    }
    // When the copy's text cannot be allocated, assign returns false and the new string stays
    // empty.
    BasicPathString(const BasicPathString& other)
        : BasicPathString()
    {
        assign(other.c_str(), other.size());
    }
    // A heap block is taken over rather than copied, and inline text is copied. Take leaves
    // `other` empty and inline.
    BasicPathString(BasicPathString&& other) noexcept
        : BasicPathString()
    {
        Take(other);
    }
    ~BasicPathString() { FreeHeap(); }

    BasicPathString& operator=(const BasicPathString& other)
    {
        if (this != &other) {
            assign(other.c_str(), other.size());
        }
        return *this;
    }
    BasicPathString& operator=(BasicPathString&& other) noexcept
    {
        if (this != &other) {
            Take(other);
        }
        return *this;
    }
    BasicPathString& operator=(const Char* text)
    {
        assign(text);
        return *this;
    }

    const Char* c_str() const { return mpText; }
    const Char* data() const { return mpText; }
    Char* data() { return mpText; }
    size_t size() const { return mnLength; }
    size_t length() const { return mnLength; }
    size_t capacity() const { return mnCapacity; }
    bool empty() const { return mnLength == 0; }
    const Char* begin() const { return mpText; }
    const Char* end() const { return mpText + mnLength; }
    // There is no bounds check; index size() reads the terminator.
    Char operator[](size_t i) const { return mpText[i]; }
    Char& operator[](size_t i) { return mpText[i]; }
    // Last character; 0 when empty.
    Char back() const { return mnLength != 0 ? mpText[mnLength - 1] : Char(0); }

    void clear() { Truncate(0); }
    // Shortens to `length` characters (no effect when already shorter).
    void Truncate(size_t length)
    {
        // Only shortening does anything; capacity and any heap block are kept.
        if (length < mnLength) {
            mnLength = length;
            mpText[length] = 0;
        }
    }
    bool reserve(size_t capacity);
    bool assign(const Char* text, size_t length);
    bool assign(const Char* text) { return assign(text, text != nullptr ? Length(text) : 0); }
    bool append(const Char* text, size_t length);
    bool append(const Char* text) { return append(text, text != nullptr ? Length(text) : 0); }
    bool append(const BasicPathString& other) { return append(other.c_str(), other.size()); }
    bool push_back(Char c) { return append(&c, 1); }

    BasicPathString& operator+=(const Char* text)
    {
        append(text);
        return *this;
    }
    BasicPathString& operator+=(const BasicPathString& other)
    {
        append(other);
        return *this;
    }
    BasicPathString& operator+=(Char c)
    {
        push_back(c);
        return *this;
    }

    friend BasicPathString operator+(BasicPathString left, const Char* right)
    {
        left.append(right);
        return left;
    }
    friend BasicPathString operator+(BasicPathString left, const BasicPathString& right)
    {
        left.append(right);
        return left;
    }
    friend bool operator==(const BasicPathString& a, const BasicPathString& b)
    {
        return a.mnLength == b.mnLength
            && std::memcmp(a.mpText, b.mpText, a.mnLength * sizeof(Char)) == 0;
    }
    friend bool operator==(const BasicPathString& a, const Char* b)
    {
        const size_t length = b != nullptr ? Length(b) : 0;
        return a.mnLength == length && std::memcmp(a.mpText, b, length * sizeof(Char)) == 0;
    }

    // `text` must be non-null, which is why every caller here tests for null first. It counts the
    // units before the first 0.
    static size_t Length(const Char* text)
    {
        size_t length = 0;
        while (text[length] != 0) {
            ++length;
        }
        return length;
    }

private:
    bool IsInline() const { return mpText == mInline; }
    // Whether `text` points into this string's own characters.
    bool Overlaps(const Char* text) const
    {
        // std::less gives a total order even for pointers into unrelated arrays. The range
        // includes the terminator's position.
        const std::less<const Char*> before;
        return !before(text, mpText) && !before(mpText + mnLength, text);
    }
    void FreeHeap();
    void Take(BasicPathString& other) noexcept;

    // Points at mInline or at a heap block of mnCapacity + 1 units.
    Char* mpText = mInline;
    size_t mnLength = 0;
    // Counts usable units without the terminator, so every buffer holds one more unit than this.
    size_t mnCapacity = kInlineCapacity;
    Char mInline[kInlineCapacity + 1];
};

// Frees exactly the (mnCapacity + 1) * sizeof(Char) bytes reserve allocated. It resets the pointer
// and capacity but neither mnLength nor mInline's contents, so the caller must set the text right
// after.
template <typename Char> void BasicPathString<Char>::FreeHeap()
{
    if (!IsInline()) {
        GetAllocator()->Free(mpText, (mnCapacity + 1) * sizeof(Char));
        mpText = mInline;
        mnCapacity = kInlineCapacity;
    }
}

template <typename Char> void BasicPathString<Char>::Take(BasicPathString& other) noexcept
{
    // After this, mpText is mInline, so an inline source only needs its units copied in.
    FreeHeap();
    if (other.IsInline()) {
        // The count includes the terminator.
        std::memcpy(mInline, other.mInline, (other.mnLength + 1) * sizeof(Char));
    } else {
        mpText = other.mpText;
        mnCapacity = other.mnCapacity;
        other.mpText = other.mInline;
        other.mnCapacity = kInlineCapacity;
    }
    mnLength = other.mnLength;
    other.mnLength = 0;
    other.mInline[0] = 0;
}

// Growth at least doubles. With capacity 96, a request for 100 gives grown = 192 and allocates 193
// units. On allocation failure the text, length and capacity are unchanged.
template <typename Char> bool BasicPathString<Char>::reserve(size_t capacity)
{
    if (capacity <= mnCapacity) {
        return true;
    }
    const size_t grown = mnCapacity * 2 > capacity ? mnCapacity * 2 : capacity;
    auto* text
        = static_cast<Char*>(GetAllocator()->Alloc((grown + 1) * sizeof(Char), kAllocationName, 0));
    if (text == nullptr) {
        return false;
    }
    // The copy must come before FreeHeap, because mpText may be the very heap block FreeHeap
    // releases.
    std::memcpy(text, mpText, (mnLength + 1) * sizeof(Char));
    FreeHeap();
    mpText = text;
    mnCapacity = grown;
    return true;
}

template <typename Char> bool BasicPathString<Char>::assign(const Char* text, size_t length)
{
    if (text == nullptr || length == 0) {
        clear();
        return true;
    }
    // Without the copy, reserve could free the buffer `text` points into before the memcpy reads
    // it.
    if (Overlaps(text)) {
        // Assigning a part of itself: go through a copy.
        BasicPathString copy(text, length);
        return assign(copy.c_str(), copy.size());
    }
    // A failed reserve returns before any write, so the old text survives.
    if (!reserve(length)) {
        return false;
    }
    std::memcpy(mpText, text, length * sizeof(Char));
    mnLength = length;
    mpText[length] = 0;
    return true;
}

template <typename Char> bool BasicPathString<Char>::append(const Char* text, size_t length)
{
    if (text == nullptr || length == 0) {
        return true;
    }
    // Same reason as in assign: growing may free the buffer that `text` lies in.
    if (Overlaps(text)) {
        BasicPathString copy(text, length);
        return append(copy.c_str(), copy.size());
    }
    // For example, 90 units plus 10 needs 100 > 96, so reserve moves to a 192-unit heap block.
    if (!reserve(mnLength + length)) {
        return false;
    }
    std::memcpy(mpText + mnLength, text, length * sizeof(Char));
    mnLength += length;
    mpText[mnLength] = 0;
    return true;
}

using PathString8 = BasicPathString<char>;
// 16-bit text (the library's wide unit).
using PathStringW = BasicPathString<char16_t>;

} // namespace Qorv::IO::Path
