#pragma once
// One line of an INI file, classified. Leading spaces and tabs are skipped;
// an empty line or one starting with ';' is a comment; a line starting with
// '[' is a header (it names a section only when its first ']' is the third
// character or later); a line with '=' and a non-empty name is an entry.
// Names and values are ranges of the parsed text, which must outlive them.

#include <cstddef>

namespace Qorv::IO {

struct IniLine {
    enum Kind { kOther, kComment, kHeader, kEntry };

    Kind mKind = kOther;
    const char16_t* mpName = nullptr; // section name of a header, name of an entry
    size_t mnNameLength = 0; // 0 for a header that names no section
    const char16_t* mpValue = nullptr; // entries only, trimmed
    size_t mnValueLength = 0;

    static IniLine Parse(const char16_t* text, size_t length);
};

// True for the units that end a line.
constexpr bool IsIniLineBreak(char32_t unit)
{
    return unit == u'\r' || unit == u'\n';
}

} // namespace Qorv::IO
