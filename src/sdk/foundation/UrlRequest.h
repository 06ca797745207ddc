#pragma once
// The host's mutable URL request: what an HTTP exchange puts on the wire
// (URL, method text, header fields, body) with its own time-out interval and
// cache policy. Header names compare without regard to letter case. A value
// shared between the caller and the exchange; not locked.

#include "sdk/foundation/Dictionary.h"
#include "sdk/foundation/Url.h"

#include <optional>
#include <string>

namespace Korrin::Foundation {

class UrlRequest {
public:
    enum CachePolicy {
        kUseProtocolCachePolicy = 0,
        kReloadIgnoringLocalCacheData = 1,
    };
    static constexpr double kDefaultTimeoutInterval = 60.0;

    UrlRequest() = default;
    explicit UrlRequest(std::optional<Url> url)
        : m_url(std::move(url))
    {
    }

    const std::optional<Url>& url() const { return m_url; }
    void setUrl(std::optional<Url> url) { m_url = std::move(url); }
    // "GET" until set.
    const std::string& httpMethod() const { return m_method; }
    void setHttpMethod(std::string method) { m_method = std::move(method); }
    const Dictionary& allHttpHeaderFields() const { return m_headers; }
    void setAllHttpHeaderFields(const Dictionary& headers);
    // A null value removes the field; any letter case finds it.
    void setValueForHttpHeaderField(const Value& value, const std::string& name);
    Value valueForHttpHeaderField(const std::string& name) const;
    const Bytes& httpBody() const { return m_body; }
    void setHttpBody(Bytes body) { m_body = std::move(body); }
    double timeoutInterval() const { return m_timeoutInterval; }
    void setTimeoutInterval(double seconds) { m_timeoutInterval = seconds; }
    CachePolicy cachePolicy() const { return m_cachePolicy; }
    void setCachePolicy(CachePolicy policy) { m_cachePolicy = policy; }

private:
    std::optional<Url> m_url;
    std::string m_method = "GET";
    Dictionary m_headers;
    Bytes m_body;
    double m_timeoutInterval = kDefaultTimeoutInterval;
    CachePolicy m_cachePolicy = kUseProtocolCachePolicy;
};

} // namespace Korrin::Foundation
