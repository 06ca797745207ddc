/*
 * Splits one line of text into a comment, header or entry without copying anything. Parse skips
 * leading blanks and picks a parser from the first unit, and the header and entry parsers return
 * pointers into the same text.
 */
#include "files/ini/IniLine.h"

namespace Qorv::IO {

namespace {

bool IsBlank(char16_t unit)
{
    return unit == u' ' || unit == u'\t';
}

IniLine ParseHeader(const char16_t* text, size_t length)
{
    IniLine line;
    line.mKind = IniLine::kHeader;
    // The name runs from after '[' to the first ']'. "[]" and a line without ']' both give a
    // header with no name, and anything after the ']' is ignored.
    for (size_t i = 1; i < length; ++i) {
        if (text[i] == u']') {
            if (i >= 2) {
                line.mpName = text + 1;
                line.mnNameLength = i - 1;
            }
            break;
        }
    }
    return line;
}

IniLine ParseEntry(const char16_t* text, size_t length)
{
    IniLine line;
    size_t equals = 0;
    // The first '=' splits the name from the value, so a value may hold '=': "a = b=c " gives the
    // name "a" and the value "b=c".
    while (equals < length && text[equals] != u'=') {
        ++equals;
    }
    size_t nameEnd = equals;
    while (nameEnd > 0 && IsBlank(text[nameEnd - 1])) {
        --nameEnd;
    }
    if (equals == length || nameEnd == 0) {
        return line; // no '=' or an empty name: ignored
    }
    size_t valueBegin = equals + 1;
    size_t valueEnd = length;
    while (valueBegin < valueEnd && IsBlank(text[valueBegin])) {
        ++valueBegin;
    }
    while (valueEnd > valueBegin && IsBlank(text[valueEnd - 1])) {
        --valueEnd;
    }
    line.mKind = IniLine::kEntry;
    line.mpName = text;
    line.mnNameLength = nameEnd;
    line.mpValue = text + valueBegin;
    line.mnValueLength = valueEnd - valueBegin;
    return line;
}

} // namespace

IniLine IniLine::Parse(const char16_t* text, size_t length)
{
    size_t start = 0;
    while (start < length && IsBlank(text[start])) {
        ++start;
    }
    text += start;
    length -= start;
    if (length == 0 || text[0] == u';') {
        IniLine comment;
        comment.mKind = kComment;
        return comment;
    }
    if (text[0] == u'[') {
        return ParseHeader(text, length);
    }
    return ParseEntry(text, length);
}

} // namespace Qorv::IO
