// What a connection tells about itself: the request and exchange dumps of
// the verbose log, JSON bodies indented for them, and the network-metrics
// record of the operational telemetry.
#include "sdk/KorrinNetworkConnection.h"

#include "sdk/KorrinBaseCore.h"
#include "sdk/KorrinHttpResponseImpl.h"
#include "sdk/KorrinLog.h"
#include "sdk/KorrinOperationalTelemetryDispatch.h"

#include <vector>

using Korrin::Foundation::Bytes;
using Korrin::Foundation::Dictionary;
using Korrin::Foundation::Value;

namespace {

// The maker's own servers answer with their name in "Server"; their
// bodies are not indented.
constexpr char kMakerName[] = "Qorv";

// Matches by substring, so "application/json; charset=utf-8" counts as JSON, while a missing or
// non-text value does not.
bool JsonType(const Value& contentType)
{
    return contentType.isText()
        && (contentType.text().find("application/json") != std::string::npos
            || contentType.text().find("text/json") != std::string::npos);
}

// Copies the bytes as they are, with no decoding.
std::string Text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Gives "(null)" when there is no URL, so a dump line is never left empty.
std::string UrlText(const std::optional<Korrin::Foundation::Url>& url)
{
    return url ? url->absoluteString() : "(null)";
}

// A header value that is not text is shown through its `description()`.
std::string HeaderText(const Value& value)
{
    return value.isText() ? value.text() : value.description();
}

} // namespace

// Keeps a stack of open brackets and indents by its depth. Each comma, and each opening bracket,
// is followed by a line break at the current depth. A closing bracket starts a new line one level
// shallower. Example: {"a":[1,2]} becomes {, then \t"a":[, then \t\t1,, then \t\t2, then \t], then
// }. The reserve of twice the input is only a size hint.
std::string KorrinNetworkConnection::prettyPrintJSONString(const std::string& text)
{
    std::vector<char> open;
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        if (c == ',') {
            out += ",\n" + std::string(open.size(), '\t');
        } else if (c == '[' || c == '{') {
            open.push_back(c);
            out += c;
            out += "\n" + std::string(open.size(), '\t');
        } else if (c == ']' || c == '}') {
            // A closing bracket with no opener, or of the wrong kind as in "{]", ends the pass at
            // once and returns the input unchanged.
            if (open.empty() || open.back() != (c == ']' ? '[' : '{')) {
                KorrinLog::getComponent()->writeWithTitle(KorrinLog::kLevelError, "Network",
                    "JSONString expect valid closing brackets but found none");
                return text;
            }
            open.pop_back();
            out += "\n" + std::string(open.size(), '\t') + c;
        } else {
            out += c;
        }
    }
    // Opened brackets left unclosed at the end, as in "{[", also give the input back.
    if (!open.empty()) {
        KorrinLog::getComponent()->writeWithTitle(KorrinLog::kLevelError, "Network",
            "JSONString did not close it's brackets, invalid json");
        return text;
    }
    return out;
}

// Dumps the request alone, with its method, URL, every header and the body. The body is indented
// only when the request's own Content-Type is JSON.
std::string KorrinNetworkConnection::requestDump() const
{
    const auto& system = *m_request->systemRequest();
    std::string dump;
    dump.reserve(2048 + system.httpBody().size());
    dump += "\n>>>> CONNECTION ID " + m_loggingId + " BEGIN >>>>>>>>>>>>>>>\n";
    dump += "REQUEST: " + system.httpMethod() + " " + UrlText(system.url()) + "\n";
    for (const auto& [name, value] : system.allHttpHeaderFields())
        dump += "REQ HEADER: " + name + " VALUE: " + HeaderText(value) + "\n";
    if (!system.httpBody().empty()) {
        const std::string body = Text(system.httpBody());
        const bool json = JsonType(system.valueForHttpHeaderField("Content-Type"));
        dump += "REQ BODY: \n" + (json ? prettyPrintJSONString(body) : body) + "\n";
    }
    dump += "<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<";
    return dump;
}

// Dumps the request as `requestDump` does, then the response's URL, status, headers and any error.
std::string KorrinNetworkConnection::exchangeDump() const
{
    const auto& system = *m_request->systemRequest();
    const std::optional<Bytes> data = m_response->data();
    std::string dump;
    dump.reserve(4096 + system.httpBody().size() + (data ? data->size() : 0));
    dump += "\n>>>> CONNECTION ID " + m_loggingId + " FINISHED >>>>>>>>\n";
    dump += ">>>> REQUEST >>>>>>>>>>>>>>>>>>>>>>>>\n";
    dump += "REQUEST: " + system.httpMethod() + " " + UrlText(system.url()) + "\n";
    for (const auto& [name, value] : system.allHttpHeaderFields())
        dump += "REQ HEADER: " + name + " VALUE: " + HeaderText(value) + "\n";
    if (!system.httpBody().empty()) {
        const std::string body = Text(system.httpBody());
        const bool json = JsonType(system.valueForHttpHeaderField("Content-Type"));
        dump += "REQ BODY: \n" + (json ? prettyPrintJSONString(body) : body) + "\n";
    }
    dump += "<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<\n";
    dump += ">>>> RESPONSE >>>>>>>>>>>>>>>>>>>>>>>\n";
    dump += "RESP URL: " + UrlText(m_response->url()) + "\n";
    dump += "RESP STATUS: " + std::to_string(m_response->statusCode()) + "\n";
    for (const auto& [name, value] : m_response->headers())
        dump += "RESP HEADER: " + name + " VALUE: " + HeaderText(value) + "\n";
    if (const KorrinErrorRef error = m_response->error())
        dump += "RESP ERROR: " + error->description() + "\n";
    // An open download file means the body went to disk, so the dump names the target path instead
    // of printing bytes.
    if (m_file >= 0) {
        dump += "RESP FILE: " + m_request->targetFilePath() + "\n";
    } else if (data && !data->empty()) {
        const Value server = m_response->headerValue("Server");
        // A response body is indented only when it is JSON, the Server header is text, and that
        // text does not contain `kMakerName`. A reply with no Server header is printed as it is.
        const bool json = JsonType(m_response->headerValue("Content-Type")) && server.isText()
            && server.text().find(kMakerName) == std::string::npos;
        dump += "RESP DATA:\n" + (json ? prettyPrintJSONString(Text(*data)) : Text(*data)) + "\n";
    }
    dump += "<<<< CONNECTION FINISHED <<<<<<<<<<<<<<<";
    return dump;
}

// Uses the dispatch given at construction. Failing that, it uses the shared component, but only
// while the core is active. With neither, no record is sent.
void KorrinNetworkConnection::sendMetrics()
{
    std::shared_ptr<KorrinOperationalTelemetryDispatch> dispatch = m_otDispatch;
    if (dispatch == nullptr) {
        const auto core = KorrinBaseCore::getInstance();
        if (core != nullptr && core->isActive())
            dispatch = KorrinOperationalTelemetryDispatch::getComponent();
    }
    if (dispatch == nullptr)
        return;
    const auto& url = m_request->url();
    uint64_t milliseconds = 0;
    // The duration stays 0 if the exchange never started, or if the loop clock did not move past
    // the start.
    if (m_started && m_loop != nullptr) {
        const uint64_t now = m_loop->NowNanoseconds();
        // Rounds to the nearest millisecond: 1,499,999 ns gives 1 ms, and 1,500,000 ns gives 2 ms.
        milliseconds = now > m_startTimestamp ? (now - m_startTimestamp + 500000) / 1000000 : 0;
    }
    const KorrinErrorRef error = m_response->error();
    Dictionary record {
        {"CONNECTIONID", m_loggingId},
        {"URL_ABSOLUTE", url ? url->absoluteString() : ""},
        {"URL_PROTOCOL", url ? url->scheme() : ""},
        {"URL_PATH", url ? url->path() : ""},
        {"URL_QUERY", url ? url->query() : ""},
        {"URL_HOST", url ? url->host() : ""},
        {"RESPONSE_TIME_MS", std::to_string(milliseconds)},
        {"HTTP_STATUS_CODE", std::to_string(m_response->statusCode())},
        {"REQUEST_TIMED_OUT",
            error != nullptr && error->code() == KorrinError::kCodeTimedOut ? "true" : "false"},
    };
    // The error code and domain are added only for a failed exchange, so a successful record has
    // fewer keys.
    if (error != nullptr) {
        record.set("KORRIN_ERROR_CODE", std::to_string(error->code()));
        record.set("KORRIN_ERROR_DOMAIN", error->domain());
    }
    dispatch->logEvent(EVENTTYPE_NETWORK_METRICS, record);
}
