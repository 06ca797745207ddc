#pragma once
// One HTTP exchange as the SDK describes it: the host's URL request (URL,
// method, headers, body) plus the SDK's own time-out, an optional file to
// download the reply body into with its overwrite policy, and the
// background flag. The derived properties read and write the host's
// request. A value shared with the connection that carries it out: set it
// up before sending, then leave it alone.

#include "sdk/KorrinLogSource.h"
#include "sdk/foundation/UrlRequest.h"

#include <memory>
#include <string>

// The numbers travel through the game's bridge.
enum KorrinHttpMethod : int {
    kKorrinHttpMethodGet = 0,
    kKorrinHttpMethodHead = 1,
    kKorrinHttpMethodPost = 2,
    kKorrinHttpMethodPut = 3,
    kKorrinHttpMethodDelete = 4,
};

// Bits: when a download target already exists, keep it (and finish without
// a body) if it is as new as the reply's Last-Modified, or as long as the
// announced body. Other bits have no effect.
enum KorrinOverwritePolicy : int {
    kKorrinOverwritePolicyAlways = 0,
    kKorrinOverwritePolicyKeepNewer = 2,
    kKorrinOverwritePolicyKeepSameSize = 4,
};

class KorrinHttpRequest final : public KorrinLogSource {
public:
    static constexpr double kDefaultTimeout = 30.0;

    // An empty request (no URL); time-out 30 s, local caches ignored, GET.
    KorrinHttpRequest();
    explicit KorrinHttpRequest(std::optional<Korrin::Foundation::Url> url);
    static std::shared_ptr<KorrinHttpRequest> requestWithURL(
        std::optional<Korrin::Foundation::Url> url);

    const std::shared_ptr<Korrin::Foundation::UrlRequest>& systemRequest() const
    {
        return m_systemRequest;
    }
    // A null request is ignored.
    void setSystemRequest(std::shared_ptr<Korrin::Foundation::UrlRequest> request);

    const std::optional<Korrin::Foundation::Url>& url() const { return m_systemRequest->url(); }
    void setUrl(std::optional<Korrin::Foundation::Url> url);
    // GET (with a fatal-level line) for a method text outside the table.
    int method() const;
    // A number outside 0-4 is logged at the fatal level and changes nothing.
    void setMethod(int method);
    const Korrin::Foundation::Bytes& data() const { return m_systemRequest->httpBody(); }
    void setData(Korrin::Foundation::Bytes data);
    const Korrin::Foundation::Dictionary& headers() const
    {
        return m_systemRequest->allHttpHeaderFields();
    }
    // Replaces every header field.
    void setHeaders(const Korrin::Foundation::Dictionary& headers);

    double timeout() const { return m_timeout; }
    // Also the host request's own time-out interval.
    void setTimeout(double seconds);
    const std::string& targetFilePath() const { return m_targetFilePath; }
    void setTargetFilePath(std::string path) { m_targetFilePath = std::move(path); }
    int overwritePolicy() const { return m_overwritePolicy; }
    void setOverwritePolicy(int policy) { m_overwritePolicy = policy; }
    bool runInBackground() const { return m_runInBackground; }
    void setRunInBackground(bool background) { m_runInBackground = background; }

    // "GET" ... "DELETE"; empty for a number outside the table.
    static std::string methodText(int method);

    std::string getLogSourceTitle() const override { return "Network"; }

private:
    std::shared_ptr<Korrin::Foundation::UrlRequest> m_systemRequest;
    std::string m_targetFilePath;
    int m_overwritePolicy = kKorrinOverwritePolicyAlways;
    double m_timeout = kDefaultTimeout;
    bool m_runInBackground = false;
};
