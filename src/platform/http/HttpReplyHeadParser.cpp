/*
 * Turns reply header lines, fed one at a time, into the head of the final reply. AddLine strips
 * line ends and starts a new head at each status line. It collects header lines and folded
 * continuation lines through the static parsers. At the empty line it either drops the head (1xx,
 * or a followed redirection) or fills the head's expected length from ContentLength and returns
 * it. The parser keeps only the head in progress and whether it is inside one.
 */
#include "platform/http/HttpReplyHeadParser.h"

#include <cstring>
#include <strings.h>

namespace Platform::Http {

namespace {

// Caps the value accumulated before each step: while parsed stays at or below this, parsed * 10 +
// 9 still fits in int64_t, so a longer value returns -1 instead of overflowing.
constexpr int64_t kLargestLength = INT64_MAX / 10 - 10;

std::string WithoutLineEnd(std::string line)
{
    // Loops so that "\r\n", a lone "\n" or extra trailing CRs all come off.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

bool Blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Trimmed(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && Blank(text[begin]))
        ++begin;
    while (end > begin && Blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool Digits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

bool HttpReplyHeadParser::ParseStatusLine(const std::string& line, int& status)
{
    if (line.compare(0, 5, "HTTP/") != 0)
        return false;
    const size_t space = line.find(' ');
    // A space at position 5 means nothing between "HTTP/" and the space, so there is no version.
    if (space == std::string::npos || space == 5)
        return false;
    // For "HTTP/1.1 200 OK" the space is at 8 and the code is "200"; for "HTTP/2 404" the space is
    // at 6. A substring shorter than 3 means the line ended early.
    const std::string code = line.substr(space + 1, 3);
    if (code.size() != 3 || !Digits(code))
        return false;
    // A fourth digit, as in "HTTP/1.1 2000", fails here; a line ending right after the code is
    // accepted.
    if (line.size() > space + 4 && line[space + 4] != ' ')
        return false;
    status = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
    return true;
}

bool HttpReplyHeadParser::ParseHeaderLine(
    const std::string& line, std::string& name, std::string& value)
{
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        // Rejects blanks, control characters, DEL and any byte above ASCII in the name.
        if (c <= ' ' || c >= 127)
            return false;
    }
    name = line.substr(0, colon);
    value = Trimmed(line.substr(colon + 1));
    return true;
}

const std::string* HttpReplyHeadParser::Find(const HeaderList& headers, const std::string& name)
{
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return &value;
    }
    return nullptr;
}

int64_t HttpReplyHeadParser::ContentLength(const HeaderList& headers)
{
    // Any transfer coding wins over Content-Length, whatever its value.
    if (Find(headers, "Transfer-Encoding") != nullptr)
        return -1;
    int64_t length = -1;
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), "Content-Length") != 0)
            continue;
        // Digits rejects an empty value and signs; the value was already trimmed of blanks by
        // ParseHeaderLine.
        if (!Digits(value))
            return -1;
        int64_t parsed = 0;
        for (char c : value) {
            if (parsed > kLargestLength)
                return -1;
            parsed = parsed * 10 + (c - '0');
        }
        // Example: "10" twice gives 10; "10" then "12" gives -1.
        if (length >= 0 && parsed != length)
            return -1;
        length = parsed;
    }
    return length;
}

std::optional<HttpReplyHead> HttpReplyHeadParser::AddLine(const std::string& raw)
{
    const std::string line = WithoutLineEnd(raw);
    int status = 0;
    // A status line starts over at any point, discarding an interim or redirected head still held.
    if (ParseStatusLine(line, status)) {
        m_head = HttpReplyHead();
        m_head.status = status;
        m_inHead = true;
        return std::nullopt;
    }
    // Lines before the first status line, or after a head ended, are ignored.
    if (!m_inHead)
        return std::nullopt;
    if (!line.empty()) {
        std::string name;
        std::string value;
        // A line starting with a blank continues the previous header, joined with one space. With
        // no header yet, it falls to ParseHeaderLine, whose name check drops it.
        if (Blank(line[0]) && !m_head.headers.empty())
            m_head.headers.back().second += " " + Trimmed(line);
        else if (ParseHeaderLine(line, name, value))
            m_head.headers.emplace_back(name, value);
        return std::nullopt;
    }
    m_inHead = false;
    const bool interim = m_head.status < 200;
    // 304 and a 3xx without Location are returned as final. A 302 with Location is hidden, and the
    // parser waits for the next status line.
    const bool redirected = m_followRedirections && m_head.status >= 300 && m_head.status < 400
        && m_head.status != 304 && Find(m_head.headers, "Location") != nullptr;
    if (interim || redirected)
        return std::nullopt;
    m_head.expectedLength = ContentLength(m_head.headers);
    return m_head;
}

} // namespace Platform::Http
