/*
 * Keeps a zero-terminated copy of a byte range in memory from its own allocator. Copying
 * duplicates the bytes and moving hands the buffer over. Every free passes length + 1, the size
 * the buffer was allocated with.
 */
#include "files/xml/DomString.h"

#include "core/allocator/ICoreAllocator.h"

#include <cstring>

namespace Qorv::XML {

namespace {

const char kStringName[] = "TavrinXml/DomString";

} // namespace

DomString::DomString(const DomString& other)
    : m_pAllocator(other.m_pAllocator)
{
    Assign(other.m_pData, other.m_nLength);
}

DomString::DomString(DomString&& other) noexcept
    : m_pAllocator(other.m_pAllocator)
    , m_pData(other.m_pData)
    , m_nLength(other.m_nLength)
{
    // The source gives up its buffer, so its destructor frees nothing.
    other.m_pData = nullptr;
    other.m_nLength = 0;
}

bool DomString::Assign(const char* text, size_t length)
{
    // Clearing first means any failure below leaves the string empty.
    Clear();
    // An empty text needs neither buffer nor allocator, so it succeeds even with a null text.
    if (length == 0)
        return true;
    if (!m_pAllocator || !text)
        return false;
    char* data = static_cast<char*>(m_pAllocator->Alloc(length + 1, kStringName, 0));
    if (!data)
        return false;
    std::memcpy(data, text, length);
    data[length] = '\0';
    m_pData = data;
    m_nLength = length;
    return true;
}

void DomString::Clear()
{
    if (m_pData)
        m_pAllocator->Free(m_pData, m_nLength + 1);
    m_pData = nullptr;
    m_nLength = 0;
}

void DomString::SetAllocator(Allocator::ICoreAllocator* allocator)
{
    // Refused while a buffer is held, since Clear frees through m_pAllocator.
    if (!m_pData)
        m_pAllocator = allocator;
}

} // namespace Qorv::XML
