#pragma once
// A URL as the SDK handles it: its text, checked to hold only characters
// that may stand in a URL (percent escapes included, one '#' at most), and
// its parts: scheme, host, port, path, query and fragment. Values; any
// thread.

#include <optional>
#include <string>

namespace Korrin::Foundation {

class Url {
public:
    // Nothing for an empty text or one that is not a valid URL.
    static std::optional<Url> fromString(const std::string& text);

    const std::string& absoluteString() const { return m_text; }
    // Each part without its delimiters; empty when the URL has none.
    const std::string& scheme() const { return m_scheme; }
    const std::string& host() const { return m_host; }
    const std::string& path() const { return m_path; }
    const std::string& query() const { return m_query; }
    const std::string& fragment() const { return m_fragment; }
    // -1 without a port.
    int port() const { return m_port; }

    bool operator==(const Url& other) const { return m_text == other.m_text; }

    // Percent-escapes (UTF-8 bytes) every character but letters, digits and
    // "-._~!$'()*,;:@/?", so that a query value cannot end its pair or add
    // one: "&", "=", "+", "#", "%" and blanks are escaped too.
    static std::string escapeQueryValue(const std::string& text);
    // Undoes percent escapes; nothing when an escape is malformed or the
    // result is not UTF-8.
    static std::optional<std::string> unescape(const std::string& text);

private:
    bool parse();

    std::string m_text;
    std::string m_scheme;
    std::string m_host;
    std::string m_path;
    std::string m_query;
    std::string m_fragment;
    int m_port = -1;
};

} // namespace Korrin::Foundation
