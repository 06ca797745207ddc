#pragma once
// String object: 16-bit units, converted to and from 8-bit text byte for
// byte (a byte is sign-extended to a unit, a unit narrows to its low byte),
// so UTF-8 text passes through unchanged.

#include "objects/runtime/dObject.h"

#include <string>

namespace dCocoa {

class dString : public dObject {
public:
    // A new uninitialised string with count 1, or null when memory ran out.
    static dString* alloc();

    // Widens each byte of `text` (null reads as empty); returns the string.
    dString* initWithCString(const char* text);
    // Number of 16-bit units.
    unsigned long length() const { return m_Units.size(); }
    const char16_t* characters() const { return m_Units.c_str(); }
    // The narrowed text (encoding 0 is the only one); valid while the string
    // lives and until the next call.
    const char* cStringUsingEncoding(int encoding) const;

protected:
    void dealloc() override;

private:
    dString() = default;

    std::u16string m_Units;
    mutable std::string m_Narrowed;
};

} // namespace dCocoa
