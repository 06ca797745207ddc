/*
 * Validates and splits URL text. fromString checks every character against the allowed set, where
 * a percent escape needs two hex digits and at most one '#' may appear. parse then cuts off, in
 * order, the fragment, the query, the scheme, and the '//' authority with its user info, host and
 * port, leaving the path. escapeQueryValue and unescape convert percent escapes, and unescape also
 * requires well-formed UTF-8.
 */
#include "sdk/foundation/Url.h"

#include <cstring>

namespace Korrin::Foundation {

namespace {

bool Alpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool Digit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (Digit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Characters that may stand in a URL as they are.
bool UrlCharacter(char c)
{
    // The '\0' test keeps strchr from matching the set's own terminator.
    return Alpha(c) || Digit(c) || (c != '\0' && std::strchr("-._~:/?#[]@!$&'()*+,;=", c));
}

bool QueryValueCharacter(char c)
{
    return Alpha(c) || Digit(c) || (c != '\0' && std::strchr("-._~!$'()*,;:@/?", c));
}

bool ValidText(const std::string& text)
{
    int hashes = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Rejects a '%' among the last two characters: in "a%4" (size 3), i is 1 and 3 >= 3.
            if (i + 2 >= text.size() || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0)
                return false;
            i += 2;
            continue;
        }
        if (!UrlCharacter(c))
            return false;
        // Only a literal '#' counts; "%23" is skipped as an escape.
        hashes += c == '#';
    }
    return hashes <= 1;
}

// Walks UTF-8 sequences: the lead byte decides the length (1 to 4) and which payload bits are
// kept, and each continuation byte adds six bits.
bool ValidUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t value = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            value = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            value = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            value = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is rejected.
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        // Minimums per length reject overlong forms: C0 80 decodes to 0, below 0x80 for length 2.
        // Surrogates and values above 0x10FFFF are rejected too.
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

std::optional<Url> Url::fromString(const std::string& text)
{
    if (text.empty() || !ValidText(text))
        return std::nullopt;
    Url url;
    url.m_text = text;
    if (!url.parse())
        return std::nullopt;
    return url;
}

bool Url::parse()
{
    std::string rest = m_text;
    // The fragment is cut first, so a '?' inside it stays in the fragment.
    const size_t hash = rest.find('#');
    if (hash != std::string::npos) {
        m_fragment = rest.substr(hash + 1);
        rest.erase(hash);
    }
    const size_t question = rest.find('?');
    if (question != std::string::npos) {
        m_query = rest.substr(question + 1);
        rest.erase(question);
    }
    size_t at = 0;
    // A scheme is a letter followed by letters, digits, '+', '-' or '.' up to ':'. "a/b:c" stops
    // at '/', so it has no scheme and stays whole.
    if (!rest.empty() && Alpha(rest[0])) {
        while (at < rest.size()
            && (Alpha(rest[at]) || Digit(rest[at]) || rest[at] == '+' || rest[at] == '-'
                || rest[at] == '.'))
            ++at;
        if (at < rest.size() && rest[at] == ':') {
            m_scheme = rest.substr(0, at);
            rest.erase(0, at + 1);
        }
    }
    // Without '//', everything left is the path, with the host empty and the port -1: "mailto:x@y"
    // gives the scheme mailto and the path x@y.
    if (rest.compare(0, 2, "//") != 0) {
        m_path = rest;
        return true;
    }
    const size_t slash = rest.find('/', 2);
    std::string authority
        = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    m_path = slash == std::string::npos ? std::string() : rest.substr(slash);
    // Everything up to the last '@' is user info and is dropped.
    const size_t user = authority.rfind('@');
    if (user != std::string::npos)
        authority.erase(0, user + 1);
    const size_t colon = authority.rfind(':');
    const size_t bracket = authority.rfind(']');
    // Only a colon after the last ']' separates a port, so "[::1]" keeps its colons in the host
    // while "[::1]:80" gives port 80.
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        const std::string port = authority.substr(colon + 1);
        authority.erase(colon);
        // An empty port ("host:") leaves -1. At most five digits are accepted, so the sum stays
        // below 100000 before the 65535 check.
        if (!port.empty()) {
            if (port.size() > 5)
                return false;
            m_port = 0;
            for (char c : port) {
                if (!Digit(c))
                    return false;
                m_port = m_port * 10 + (c - '0');
            }
            if (m_port > 65535)
                return false;
        }
    }
    m_host = authority;
    return true;
}

std::string Url::escapeQueryValue(const std::string& text)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (QueryValueCharacter(c)) {
            escaped += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        escaped += '%';
        // High nibble, then low nibble: a space (0x20) becomes "%20" and '&' (0x26) becomes "%26".
        escaped += kDigits[byte >> 4];
        escaped += kDigits[byte & 15];
    }
    return escaped;
}

std::optional<std::string> Url::unescape(const std::string& text)
{
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            plain += text[i];
            continue;
        }
        // The same bound as in ValidText: a '%' needs two more characters.
        if (i + 2 >= text.size() || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0)
            return std::nullopt;
        // HexValue accepts both letter cases, so "%2f" and "%2F" both give '/'.
        plain += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
        i += 2;
    }
    // Checked after decoding, so an escape such as "%FF" that forms no valid sequence is rejected.
    if (!ValidUtf8(plain))
        return std::nullopt;
    return plain;
}

} // namespace Korrin::Foundation
