#pragma once
// Text with 2048 characters of inline storage that grows through an
// allocator beyond that. When memory runs out the text keeps what fits and
// the operation answers false.

#include <cstddef>

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::Trace {

class LogText {
public:
    static constexpr size_t kInlineCapacity = 2048; // characters, terminator included

    explicit LogText(Allocator::ICoreAllocator* allocator);
    ~LogText();
    LogText(const LogText&) = delete;
    LogText& operator=(const LogText&) = delete;

    // Null reads as empty. The text may point into this one.
    bool Assign(const char* text);
    // `text` must not point into this one.
    bool Append(const char* text, size_t length);
    bool AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const char* GetText() const { return m_pText; }
    size_t GetLength() const { return m_nLength; }

private:
    // Room for `length` characters and the terminator; false when memory ran out.
    bool Reserve(size_t length);

    char m_Inline[kInlineCapacity];
    char* m_pText = m_Inline;
    size_t m_nLength = 0;
    size_t m_nCapacity = kInlineCapacity;
    Allocator::ICoreAllocator* m_pAllocator;
};

} // namespace Qorv::Trace
