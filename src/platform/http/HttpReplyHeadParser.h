#pragma once
// Builds reply heads from the header lines of an HTTP/1.x or HTTP/2 reply as
// they arrive, one line at a time (each with or without its CR LF). A reply
// head ends at its empty line; interim replies (1xx) and redirections that
// are followed start over with the next status line. Malformed lines are
// skipped; nothing here trusts the server.

#include "platform/http/HttpLoop.h"

#include <optional>
#include <string>

namespace Platform::Http {

class HttpReplyHeadParser {
public:
    // Whether redirections (3xx with a Location) are followed, and so hidden.
    explicit HttpReplyHeadParser(bool followRedirections)
        : m_followRedirections(followRedirections)
    {
    }

    // The head of the final reply when `line` completed it.
    std::optional<HttpReplyHead> AddLine(const std::string& line);

    // "HTTP/1.1 200 OK" -> 200; false unless a version and three digits.
    static bool ParseStatusLine(const std::string& line, int& status);
    // "Name: value" -> name and the value without surrounding blanks; false
    // for a line without a colon or with an empty or blank-holding name.
    static bool ParseHeaderLine(const std::string& line, std::string& name, std::string& value);
    // The announced body length: the one decimal Content-Length (repeats must
    // agree), -1 when absent, malformed, out of range or with a transfer
    // coding.
    static int64_t ContentLength(const HeaderList& headers);
    // The value of the first header of that name (any letter case); null when absent.
    static const std::string* Find(const HeaderList& headers, const std::string& name);

private:
    bool m_followRedirections;
    bool m_inHead = false;
    HttpReplyHead m_head;
};

} // namespace Platform::Http
