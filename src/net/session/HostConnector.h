#pragma once
// Connects a transport to a host off the main thread: up to `attempts`
// createClient calls (each may wait up to 20 s for the host) on a thread of
// its own, so that the frame keeps its pace. The main thread polls done()
// once a frame; the transport is not touched by the main thread meanwhile
// except through its locked queues. Destroying the connector stops the
// attempts: it waits at most one slice of a connect's wait, never for the
// attempts to run out.

#include "platform/net/IPAddress.h"

#include <atomic>
#include <thread>

class vNetworkMgr;

namespace Qorv::VantryDavivov {

class HostConnector {
public:
    HostConnector(vNetworkMgr* transport, const Qorv::Sockets::IPAddress& host, int attempts);
    // Stops the attempts and waits for the thread.
    ~HostConnector();
    HostConnector(const HostConnector&) = delete;
    HostConnector& operator=(const HostConnector&) = delete;

    bool done() const { return m_bDone.load(); }
    // After done(): whether an attempt connected, and its connection id.
    bool connected() const { return m_bConnected; }
    int connectionId() const { return m_iConnectionId; }

private:
    void run(vNetworkMgr* transport, Qorv::Sockets::IPAddress host, int attempts);

    std::atomic<bool> m_bDone {false};
    std::atomic<bool> m_bStop {false};
    bool m_bConnected = false;
    int m_iConnectionId = -1;
    std::thread m_Thread;
};

} // namespace Qorv::VantryDavivov
