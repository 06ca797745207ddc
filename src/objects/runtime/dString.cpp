#include "objects/runtime/dString.h"

#include <new>

namespace dCocoa {

dString* dString::alloc()
{
    return new (std::nothrow) dString();
}

dString* dString::initWithCString(const char* text)
{
    m_Units.clear();
    for (const char* p = text; p != nullptr && *p != 0; ++p) {
        // Sign extension of the byte, as the 8-bit conversions are defined.
        m_Units.push_back(
            static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(*p))));
    }
    return this;
}

const char* dString::cStringUsingEncoding(int) const
{
    m_Narrowed.clear();
    for (char16_t unit : m_Units) {
        m_Narrowed.push_back(static_cast<char>(unit & 0xFF));
    }
    return m_Narrowed.c_str();
}

void dString::dealloc()
{
    m_Units.clear();
    dObject::dealloc();
}

} // namespace dCocoa
