#pragma once
// A request to the service platform: API path, method, base URL and a
// preparation callback that fills in the base URL when the request starts
// and then sends it. Not built yet: it keeps what it is given, and send does
// nothing.

#include "sdk/KorrinError.h"
#include "sdk/foundation/Value.h"

#include <functional>
#include <memory>
#include <string>

class KorrinTessaroRequest {
public:
    using PrepareCallback = std::function<void(KorrinTessaroRequest&)>;

    KorrinTessaroRequest(std::string api, int method, PrepareCallback prepare)
        : m_api(std::move(api))
        , m_method(method)
        , m_prepare(std::move(prepare))
    {
    }

    const std::string& api() const { return m_api; }
    int method() const { return m_method; }
    const std::string& baseUrl() const { return m_baseUrl; }
    void setBaseUrl(std::string baseUrl) { m_baseUrl = std::move(baseUrl); }
    const PrepareCallback& prepareRequestCallback() const { return m_prepare; }
    void send() { }

private:
    std::string m_api;
    int m_method;
    PrepareCallback m_prepare;
    std::string m_baseUrl;
};

// The parsed reply of a request to the service platform.
class KorrinTessaroResponse {
public:
    virtual ~KorrinTessaroResponse() = default;
    // The exchange's or the reply's error; null on success.
    virtual KorrinErrorRef error() const = 0;
    // The reply's JSON value (a dictionary for a well-formed reply).
    virtual Korrin::Foundation::Value jsonData() const = 0;
};

// What the sender of a request to the service platform gets back.
class KorrinTessaroNetworkConnectionHandle {
public:
    virtual ~KorrinTessaroNetworkConnectionHandle() = default;
    virtual std::shared_ptr<KorrinTessaroResponse> response() const = 0;
};
