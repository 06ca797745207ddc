#pragma once
// Readable source of one language's string pack: UTF-8 text, one string per
// line as "0x<hex id><TAB><text>". Blank lines and lines whose first
// character is '#' are skipped. In the text, "\n" is a line break, "\t" a
// tab and "\\" a backslash; any other backslash sequence is an error.

#include <cstdint>
#include <string>
#include <vector>

namespace StringPack {

struct SourceString {
    uint32_t id = 0;
    std::u16string text;
};

// Parses the whole source. On failure returns false and sets `error` to
// "line N: reason"; `out` is then unspecified. Each id may appear once.
bool ParseSource(const std::string& source, std::vector<SourceString>& out, std::string& error);

// Appends the UTF-16 form of `utf8` to `out`; false on malformed UTF-8
// (overlong forms, surrogates and values above U+10FFFF included).
bool AppendUtf16(const std::string& utf8, std::u16string& out);

} // namespace StringPack
