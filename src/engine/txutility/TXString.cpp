/*
 * Implements the heap-backed TXString. Every setter goes through clear() and setCapacity().
 * setCapacity allocates an array of exactly the asked size, copies the prefix that fits and keeps
 * length at most capacity - 1. Both set(const char*) and set(const TXString&) measure with strlen
 * and pass on to set(s, length). concatenate grows the array only when the joined text does not
 * fit. operator= reuses the current array when it is at least as large as the source's.
 */
#include "engine/txutility/TXString.h"

#include <algorithm>
#include <cstring>

namespace tarnex {

void TXString::initializeEmpty()
{
    // Only resets the fields; clear() frees the array before calling it.
    m_pData = nullptr;
    m_uLength = 0;
    m_uCapacity = 0;
}

void TXString::clear()
{
    delete[] m_pData;
    initializeEmpty();
}

void TXString::setCapacity(uint32_t capacity)
{
    if (capacity == 0) {
        clear();
        return;
    }
    char* data = new char[capacity];
    if (data == nullptr)
        return;
    // Terminates the new array for the case where there is no old text to copy.
    data[0] = '\0';
    if (m_pData != nullptr) {
        std::memcpy(data, m_pData, std::min(capacity, m_uCapacity));
        // Example: "hello" (length 5, capacity 6) shrunk to 3 copies "hel", then the terminator at
        // index 2 leaves "he" and the length is clamped to 2.
        data[capacity - 1] = '\0';
        if (m_uLength > capacity - 1)
            m_uLength = capacity - 1;
    }
    delete[] m_pData;
    m_pData = data;
    m_uCapacity = capacity;
}

void TXString::set(const char* s, int length)
{
    if (s == nullptr || length < 0) {
        clear();
        return;
    }
    clear();
    // A zero length still allocates one byte, so the text is then a non-null "".
    setCapacity(static_cast<uint32_t>(length) + 1);
    if (m_pData == nullptr)
        return;
    std::memcpy(m_pData, s, static_cast<size_t>(length));
    m_pData[length] = '\0';
    m_uLength = static_cast<uint32_t>(length);
}

void TXString::set(const char* s)
{
    if (s == nullptr) {
        clear();
        return;
    }
    set(s, static_cast<int>(std::strlen(s)));
}

void TXString::set(const TXString& other)
{
    if (&other == this)
        return;
    set(other.m_pData);
}

void TXString::concatenate(const TXString& other)
{
    if (other.m_uLength == 0)
        return;
    // Example: "ab" plus "cd" needs 2 + 2 + 1 = 5 bytes including the terminator.
    const uint32_t needed = m_uLength + other.m_uLength + 1;
    if (m_uCapacity < needed)
        setCapacity(needed);
    if (m_pData == nullptr || m_uCapacity < needed)
        return;
    std::memcpy(m_pData + m_uLength, other.m_pData, other.m_uLength);
    m_uLength += other.m_uLength;
    m_pData[m_uLength] = '\0';
}

bool TXString::equals(const TXString& other) const
{
    return m_uLength == other.m_uLength
        && (m_uLength == 0 || std::memcmp(m_pData, other.m_pData, m_uLength) == 0);
}

TXString& TXString::operator=(const TXString& other)
{
    if (&other == this)
        return *this;
    if (other.m_pData == nullptr) {
        clear();
        return *this;
    }
    // Grows to the source's capacity rather than its length, so both arrays end up the same size.
    if (m_uCapacity < other.m_uCapacity)
        setCapacity(other.m_uCapacity);
    if (m_pData == nullptr || m_uCapacity <= other.m_uLength)
        return *this;
    std::memcpy(m_pData, other.m_pData, other.m_uLength + 1);
    m_uLength = other.m_uLength;
    return *this;
}

} // namespace tarnex
