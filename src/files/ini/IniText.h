#pragma once
// Text types of the INI reader and writer: 16-bit working strings and UTF-8
// strings on the file library's allocator, and the name folding used for
// section and entry comparison (units below 256 lowered, ASCII only).

#include "files/io/IOStlAllocator.h"

#include <string>

namespace Qorv::IO {

using IniWString
    = std::basic_string<char16_t, std::char_traits<char16_t>, IOStlAllocator<char16_t>>;
using IniString8 = std::basic_string<char, std::char_traits<char>, IOStlAllocator<char>>;

inline char16_t IniLowerUnit(char16_t unit)
{
    return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

// Lower-cased copy of `length` units of `text`.
inline IniWString IniLowered(const char16_t* text, size_t length)
{
    IniWString result(text, length);
    for (char16_t& unit : result) {
        unit = IniLowerUnit(unit);
    }
    return result;
}

} // namespace Qorv::IO
