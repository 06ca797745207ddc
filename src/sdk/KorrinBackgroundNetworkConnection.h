#pragma once
// A connection that goes on when the application leaves the foreground: it
// holds a background task for its run (whose expiry cancels it), and the
// application's suspension does not cancel it.

#include "sdk/KorrinNetworkConnection.h"

#include <atomic>

class KorrinBackgroundNetworkConnection final : public KorrinNetworkConnection {
public:
    using KorrinNetworkConnection::KorrinNetworkConnection;

    void cancelForAppSuspend() override { }
    int taskIdentifier() const { return m_taskIdentifier.load(); }

protected:
    void beginStart() override;
    void afterFinish() override;

private:
    std::atomic<int> m_taskIdentifier {0};
};
