/*
 * Connect attempts run on their own std::thread, which the constructor starts. run calls
 * createClient until one succeeds, m_bStop is set or the attempts are used up, then sets m_bDone.
 * The destructor raises m_bStop, which createClient also receives, and joins the thread.
 */
#include "net/session/HostConnector.h"

#include "net/vNetworkMgr.h"

namespace Qorv::VantryDavivov {

HostConnector::HostConnector(
    vNetworkMgr* transport, const Qorv::Sockets::IPAddress& host, int attempts)
    : m_Thread([this, transport, host, attempts] { run(transport, host, attempts); })
{
}

HostConnector::~HostConnector()
{
    m_bStop = true;
    if (m_Thread.joinable())
        m_Thread.join();
}

void HostConnector::run(vNetworkMgr* transport, Qorv::Sockets::IPAddress host, int attempts)
{
    for (int i = 0; i < attempts && !m_bConnected && !m_bStop; ++i) {
        int id = -1;
        if (transport->createClient(id, host, 0, &m_bStop) == vNetworkMgr::kResultOk) {
            m_bConnected = true;
            m_iConnectionId = id;
        }
    }
    // Set last: the default ordering of the atomic store and load makes m_bConnected and
    // m_iConnectionId visible to a reader that has seen done().
    m_bDone = true;
}

} // namespace Qorv::VantryDavivov
