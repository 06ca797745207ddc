// The two path operations of strings, on units ('/' separates components).
#include "objects/runtime/dString.h"

namespace dCocoa {

dString* dString::lastPathComponent() const
{
    if (!__TheConsoleAssert(m_pCharacters != nullptr, "lastPathComponent of no characters")) {
        return nullptr;
    }
    const char16_t* units = cString();
    unsigned long end = length();
    if (end > 1 && units[end - 1] == u'/') {
        --end; // one trailing slash is ignored
    }
    unsigned long start = end;
    while (start > 0 && units[start - 1] != u'/') {
        --start;
    }
    if (start == 0 || end == 1) {
        return stringWithCharacters(units, end); // no slash, or the single slash
    }
    return stringWithCharacters(units + start, end - start);
}

dString* dString::stringByDeletingLastPathComponent() const
{
    if (!__TheConsoleAssert(
            m_pCharacters != nullptr, "stringByDeletingLastPathComponent of no characters")) {
        return nullptr;
    }
    const char16_t* units = cString();
    const unsigned long n = length();
    long slash = static_cast<long>(n) - 2; // the last slash followed by a character
    while (slash >= 0 && units[slash] != u'/') {
        --slash;
    }
    if (slash <= 0) {
        return stringWithCharacters(u"/", n > 0 && units[0] == u'/' ? 1 : 0);
    }
    return stringWithCharacters(units, static_cast<unsigned long>(slash));
}

} // namespace dCocoa
