/*
 * Parses the line-based source into a list of id and UTF-16 text pairs. ParseSource splits the
 * text into lines, drops a trailing '\r', and skips blank and '#' lines. It passes each remaining
 * line to ParseLine, which splits it at the first tab, reads the hex id, expands escapes, converts
 * UTF-8 to UTF-16, and rejects a NUL or an id already recorded in the set shared across lines.
 * AppendUtf16 checks every sequence, including overlong forms and surrogates, before encoding it.
 * Line numbers count every line, skipped ones included, so errors point at the source line.
 */
#include "StringSource.h"

#include <set>

namespace StringPack {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "0x" and one to eight hex digits.
bool ParseId(const std::string& text, uint32_t& id)
{
    // A length of 3 to 10 means one to eight digits, so the value cannot overflow 32 bits. For
    // example, "0x1F" gives 31.
    if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    uint32_t value = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0)
            return false;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    id = value;
    return true;
}

bool Unescape(const std::string& text, std::string& out)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash at the very end sees '\0' and falls through to the error.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == 'n')
            out += '\n';
        else if (next == 't')
            out += '\t';
        else if (next == '\\')
            out += '\\';
        else
            return false;
        // Skips the character that followed the backslash.
        ++i;
    }
    return true;
}

// Length of the UTF-8 sequence led by `lead`, 0 when it cannot lead one.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only begin overlong two-byte forms, and leads above 0xF4 would exceed
    // U+10FFFF. Continuation bytes (0x80–0xBF) cannot lead.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

void AppendCodePoint(uint32_t cp, std::u16string& out)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
        return;
    }
    // Encodes a surrogate pair. For example, U+1F600 minus 0x10000 is 0xF600, which gives 0xD800 +
    // 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
}

bool ParseLine(const std::string& line, std::vector<SourceString>& out, std::set<uint32_t>& seen,
    std::string& reason)
{
    // Only the first tab splits the line; later tabs stay in the text.
    const size_t tab = line.find('\t');
    SourceString entry;
    if (tab == std::string::npos || !ParseId(line.substr(0, tab), entry.id)) {
        reason = "expected 0xID<TAB>text";
        return false;
    }
    std::string text;
    if (!Unescape(line.substr(tab + 1), text)) {
        reason = "unknown escape (use \\n, \\t or \\\\)";
        return false;
    }
    if (!AppendUtf16(text, entry.text)) {
        reason = "malformed UTF-8";
        return false;
    }
    // Strings are zero-terminated in the pack, so an embedded NUL would cut one short. Escapes
    // cannot produce one; only a raw NUL byte can.
    if (entry.text.find(u'\0') != std::u16string::npos) {
        reason = "NUL character in text";
        return false;
    }
    if (!seen.insert(entry.id).second) {
        reason = "duplicate id";
        return false;
    }
    out.push_back(std::move(entry));
    return true;
}

} // namespace

// Appends rather than replacing, so on failure `out` may hold a partial conversion.
bool AppendUtf16(const std::string& utf8, std::u16string& out)
{
    static const uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = SequenceLength(lead);
        if (length == 0 || i + length > utf8.size())
            return false;
        // 0x7F >> length keeps the lead's payload bits: 5 for two-byte sequences, 4 for three-byte
        // and 3 for four-byte.
        uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // kMinimum is indexed by sequence length, so overlong forms fail. E0 80 80 decodes to 0,
        // which is below 0x800.
        if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        AppendCodePoint(cp, out);
        i += length;
    }
    return true;
}

bool ParseSource(const std::string& source, std::vector<SourceString>& out, std::string& error)
{
    std::set<uint32_t> seen;
    // A UTF-8 byte-order mark at the start is allowed and skipped.
    size_t start = source.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (int lineNumber = 1; start < source.size(); ++lineNumber) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos)
            end = source.size();
        std::string line = source.substr(start, end - start);
        // After a final newline, start equals the size and the loop ends without an extra empty
        // line.
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::string reason;
        if (!ParseLine(line, out, seen, reason)) {
            error = "line " + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
    }
    return true;
}

} // namespace StringPack
