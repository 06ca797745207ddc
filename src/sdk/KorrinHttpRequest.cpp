/*
 * Wraps a shared host URL request. The constructors set the defaults, and the URL, method, body
 * and headers are passed straight through to the host request. The method is stored there as text
 * and turned into the enum and back through one table.
 */
#include "sdk/KorrinHttpRequest.h"

#include "sdk/KorrinLog.h"

using Korrin::Foundation::UrlRequest;

namespace {

// Indexed by the method's number, so the order must match the enum's 0 to 4.
constexpr const char* kMethods[] = {"GET", "HEAD", "POST", "PUT", "DELETE"};

} // namespace

KorrinHttpRequest::KorrinHttpRequest()
    : KorrinHttpRequest(std::nullopt)
{
}

KorrinHttpRequest::KorrinHttpRequest(std::optional<Korrin::Foundation::Url> url)
    : m_systemRequest(std::make_shared<UrlRequest>(std::move(url)))
{
    // setTimeout keeps the SDK's copy and the host request's interval equal from the start.
    setTimeout(kDefaultTimeout);
    m_systemRequest->setCachePolicy(UrlRequest::kReloadIgnoringLocalCacheData);
}

std::shared_ptr<KorrinHttpRequest> KorrinHttpRequest::requestWithURL(
    std::optional<Korrin::Foundation::Url> url)
{
    return std::make_shared<KorrinHttpRequest>(std::move(url));
}

void KorrinHttpRequest::setSystemRequest(std::shared_ptr<UrlRequest> request)
{
    // Ignoring null keeps m_systemRequest non-null, which every forwarding call relies on when it
    // dereferences it.
    if (request != nullptr)
        m_systemRequest = std::move(request);
}

void KorrinHttpRequest::setUrl(std::optional<Korrin::Foundation::Url> url)
{
    m_systemRequest->setUrl(std::move(url));
}

std::string KorrinHttpRequest::methodText(int method)
{
    // The range check guards the table index: 2 gives "POST", 5 gives an empty text.
    return method >= kKorrinHttpMethodGet && method <= kKorrinHttpMethodDelete ? kMethods[method]
                                                                               : std::string();
}

int KorrinHttpRequest::method() const
{
    const std::string& text = m_systemRequest->httpMethod();
    // Exact text comparison, so "get" would not match "GET".
    for (int method = kKorrinHttpMethodGet; method <= kKorrinHttpMethodDelete; ++method) {
        if (text == kMethods[method])
            return method;
    }
    KorrinLog::getComponent()->write(
        KorrinLog::kLevelFatal, this, "Unknown HTTP method %s", text.c_str());
    return kKorrinHttpMethodGet;
}

void KorrinHttpRequest::setMethod(int method)
{
    const std::string text = methodText(method);
    if (text.empty()) {
        KorrinLog::getComponent()->write(
            KorrinLog::kLevelFatal, this, "Unknown HTTPMethod enum %d", method);
        return;
    }
    m_systemRequest->setHttpMethod(text);
}

void KorrinHttpRequest::setData(Korrin::Foundation::Bytes data)
{
    m_systemRequest->setHttpBody(std::move(data));
}

void KorrinHttpRequest::setHeaders(const Korrin::Foundation::Dictionary& headers)
{
    m_systemRequest->setAllHttpHeaderFields(headers);
}

void KorrinHttpRequest::setTimeout(double seconds)
{
    // A host request set later through setSystemRequest keeps its own interval; only this call
    // writes both.
    m_timeout = seconds;
    m_systemRequest->setTimeoutInterval(seconds);
}
