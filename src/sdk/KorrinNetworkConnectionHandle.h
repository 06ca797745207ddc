#pragma once
// What a caller holds of one HTTP exchange sent through the network
// component: its request and response, three callbacks (each called with
// the handle, on the network thread, or on the sending thread for a request
// refused before it started), waiting and cancelling.

#include "sdk/KorrinHttpRequest.h"
#include "sdk/KorrinHttpResponse.h"

#include <functional>
#include <memory>

class KorrinNetworkConnectionHandle;
using KorrinNetworkConnectionCallback
    = std::function<void(const std::shared_ptr<KorrinNetworkConnectionHandle>&)>;

class KorrinNetworkConnectionHandle {
public:
    virtual ~KorrinNetworkConnectionHandle() = default;

    virtual std::shared_ptr<KorrinHttpRequest> request() const = 0;
    virtual std::shared_ptr<KorrinHttpResponse> response() const = 0;
    // After the reply's head arrived.
    virtual KorrinNetworkConnectionCallback headerCallback() const = 0;
    virtual void setHeaderCallback(KorrinNetworkConnectionCallback callback) = 0;
    // After each piece of the body.
    virtual KorrinNetworkConnectionCallback progressCallback() const = 0;
    virtual void setProgressCallback(KorrinNetworkConnectionCallback callback) = 0;
    // Once, when the exchange ended (the response is marked completed after
    // it returns).
    virtual KorrinNetworkConnectionCallback completionCallback() const = 0;
    virtual void setCompletionCallback(KorrinNetworkConnectionCallback callback) = 0;
    // Blocks until the exchange ended; never on the network thread.
    virtual void wait() = 0;
    // Ends the exchange with the "cancelled" error (1005).
    virtual void cancel() = 0;
};
