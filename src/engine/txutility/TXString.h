#pragma once
// 8-bit string with an explicit capacity (bytes including the terminator).
// The text is null while the string is empty.

#include <cstdint>

namespace tarnex {

class TXString {
public:
    TXString() = default;
    explicit TXString(const char* s) { set(s); }
    TXString(const TXString& other) { *this = other; }
    TXString& operator=(const TXString& other);
    ~TXString() { clear(); }

    void initializeEmpty();
    // Frees the text.
    void clear();
    // Replaces the array by one of `capacity` bytes, keeping what fits.
    void setCapacity(uint32_t capacity);
    void set(const char* s);
    // `length` characters of `s` (a negative length sets an empty string).
    void set(const char* s, int length);
    void set(const TXString& other);
    void concatenate(const TXString& other);
    bool equals(const TXString& other) const;

    // The text, or "" when empty.
    const char* c_str() const { return m_pData != nullptr ? m_pData : ""; }
    uint32_t length() const { return m_uLength; }
    uint32_t capacity() const { return m_uCapacity; }

private:
    char* m_pData = nullptr;
    uint32_t m_uLength = 0;
    uint32_t m_uCapacity = 0;
};

} // namespace tarnex
