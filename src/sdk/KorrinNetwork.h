#pragma once
// The SDK's gateway to HTTP as other components use it: sending requests
// (never blocking; refused at once, with KorrinError 1002, unless the
// network status is OK), the network status, and URL helpers. The
// implementation is the component "com.qorv.korrin.network".

#include "sdk/KorrinNetworkConnectionHandle.h"
#include "sdk/foundation/Dictionary.h"
#include "sdk/foundation/Url.h"

#include <memory>
#include <optional>
#include <string>

class KorrinOperationalTelemetryDispatch;

// Shared with every user of the component and with the game's bridge.
enum KorrinNetworkStatus : int {
    KORRIN_NETWORK_UNKNOWN = 0,
    KORRIN_NETWORK_NONE = 1,
    KORRIN_NETWORK_DEAD = 2,
    KORRIN_NETWORK_OK = 3,
};

class KorrinNetwork {
public:
    virtual ~KorrinNetwork() = default;

    // The registered component (no state check); null without one.
    static std::shared_ptr<KorrinNetwork> getComponent();

    // "key=value" pairs joined by "&", in the dictionary's order: a list
    // gives one pair per element, other values their text. Keys stay as
    // they are; values are escaped so that they cannot add pairs.
    static std::string generateParameterString(const Korrin::Foundation::Dictionary& parameters);
    // "<base>?<parameters>", or the base alone without parameters; nothing
    // when the text is not a valid URL.
    static std::optional<Korrin::Foundation::Url> generateURL(
        const std::string& base, const Korrin::Foundation::Dictionary* parameters);
    // {"url", "base_url", and with a query "params" and "anchor"}.
    static std::optional<Korrin::Foundation::Dictionary> parseURL(
        const std::optional<Korrin::Foundation::Url>& url);
    // Keys as they are, values unescaped; a repeated key keeps its last value.
    static Korrin::Foundation::Dictionary parseParameterString(const std::string& query);
    // "KORRIN_NETWORK_UNKNOWN" ... "KORRIN_NETWORK_OK"; "<unknown enum value>".
    static std::string stringFromKorrinNetworkStatus(int status);

    using Callback = KorrinNetworkConnectionCallback;
    virtual std::shared_ptr<KorrinNetworkConnectionHandle> sendGetRequest(
        const std::optional<Korrin::Foundation::Url>& url, Callback completion)
        = 0;
    virtual std::shared_ptr<KorrinNetworkConnectionHandle> sendPostRequest(
        const std::optional<Korrin::Foundation::Url>& url, Korrin::Foundation::Bytes data,
        Callback completion)
        = 0;
    virtual std::shared_ptr<KorrinNetworkConnectionHandle> sendDeleteRequest(
        const std::optional<Korrin::Foundation::Url>& url, Callback completion)
        = 0;
    virtual std::shared_ptr<KorrinNetworkConnectionHandle> sendRequest(
        std::shared_ptr<KorrinHttpRequest> request, Callback completion)
        = 0;
    // The dispatch (may be null) receives the exchange's network metrics.
    virtual std::shared_ptr<KorrinNetworkConnectionHandle> sendRequest(
        std::shared_ptr<KorrinHttpRequest> request, Callback completion,
        std::shared_ptr<KorrinOperationalTelemetryDispatch> dispatch)
        = 0;

    virtual int getNetworkStatus() = 0;
    // The last reachability check found the internet through a local network.
    virtual bool isNetworkWifi() = 0;
    virtual void forceRedetectNetworkStatus() = 0;
};
