/*
 * Text held in a fixed inline buffer that moves to allocator memory once it outgrows that buffer.
 * Reserve doubles capacity until it covers the length plus the terminator. When Reserve fails,
 * Append and AppendFormat keep the prefix that fits and report false.
 */
#include "core/trace/LogText.h"

#include "core/allocator/ICoreAllocator.h"
#include "core/stdc/Printf.h"
#include "core/stdc/StringFunctions.h"

#include <cstdarg>
#include <cstring>

namespace Qorv::Trace {

LogText::LogText(Allocator::ICoreAllocator* allocator)
    : m_pAllocator(allocator)
{
    m_Inline[0] = 0;
}

LogText::~LogText()
{
    if (m_pText != m_Inline)
        m_pAllocator->Free(m_pText, m_nCapacity);
}

bool LogText::Assign(const char* text)
{
    if (!text)
        text = "";
    size_t length = StdC::Strlen(text);
    if (text >= m_pText && text <= m_pText + m_nLength) { // a part of this text: no growth needed
        std::memmove(m_pText, text, length + 1);
        m_nLength = length;
        return true;
    }
    // Emptying first keeps Reserve from copying the old text into a new block.
    m_nLength = 0;
    m_pText[0] = 0;
    return Append(text, length);
}

bool LogText::Append(const char* text, size_t length)
{
    bool grown = Reserve(m_nLength + length);
    // Truncates to the room left: with 2040 of 2048 used, 7 characters still go in.
    if (!grown)
        length = m_nCapacity - 1 - m_nLength;
    std::memcpy(m_pText + m_nLength, text, length);
    m_nLength += length;
    m_pText[m_nLength] = 0;
    return grown;
}

bool LogText::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    // Measures with a copy because the first Vsnprintf call consumes its va_list.
    int length = StdC::Vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    bool grown = length >= 0 && Reserve(m_nLength + size_t(length));
    int written = StdC::Vsnprintf(m_pText + m_nLength, m_nCapacity - m_nLength, format, args);
    va_end(args);
    if (written > 0)
        m_nLength += grown ? size_t(written) : StdC::Strlen(m_pText + m_nLength);
    return grown;
}

bool LogText::Reserve(size_t length)
{
    if (length < m_nCapacity)
        return true;
    size_t capacity = m_nCapacity;
    // A capacity of 2048 reserving 5000 doubles to 4096, then to 8192.
    while (capacity <= length)
        capacity *= 2;
    auto* text = static_cast<char*>(m_pAllocator->Alloc(capacity, "QorvTrace/LogText", 0));
    if (!text)
        return false;
    std::memcpy(text, m_pText, m_nLength + 1);
    if (m_pText != m_Inline)
        m_pAllocator->Free(m_pText, m_nCapacity);
    m_pText = text;
    m_nCapacity = capacity;
    return true;
}

} // namespace Qorv::Trace
