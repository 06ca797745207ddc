// The host's decisions about connections, and the lists' small queries.
#include "net/NetworkConnection.h"
#include "net/SystemPacket.h"
#include "net/vNetworkMgr.h"
#include "net/vNetworkMgrThreads.h"
#include "platform/net/WakeEvent.h"

#include <cstring>

// Looks only in the active list, never the pending one; every caller in this file already holds
// s_tConnectionMutex while the list is walked.
NetworkConnection* vNetworkMgr::findActive(unsigned connectionId)
{
    return vNetFuns::findConnection(connectionId, m_pActive);
}

// Sends a command with an optional four-byte payload, least significant byte first: a value of
// 0x01020304 goes out as 04 03 02 01. A null value sends the command bare. The result is
// txPacket's.
int vNetworkMgr::queueSystem(NetworkConnection* connection, uint8_t command, const int32_t* value)
{
    SystemPacket packet(command);
    if (value != nullptr) {
        packet.initPayload(4);
        for (int b = 0; b < 4; ++b)
            packet.getData()[b] = uint8_t(uint32_t(*value) >> (8 * b));
    }
    return txPacket(&packet, connection);
}

// Moves a pending connection to the active list, marks it open and starts its own thread. An
// unknown id does nothing.
void vNetworkMgr::serverAcceptClient(unsigned connectionId, int value, unsigned char sendAccepted)
{
    s_tConnectionMutex.Lock();
    NetworkConnection* c = vNetFuns::findConnection(connectionId, m_pPending);
    if (c == nullptr) {
        s_tConnectionMutex.Unlock();
        return;
    }
    // The lock is released first because serverDenyClient takes it again itself.
    if (m_cAdmitted >= kMaxClients) {
        s_tConnectionMutex.Unlock();
        serverDenyClient(connectionId, 0);
        return;
    }
    // Once off the pending list, the listener's servePending no longer serves it; from here on
    // only the new thread reads and writes it.
    m_pPending = vNetFuns::removeConnection(c, m_pPending);
    m_pActive = vNetFuns::enqueueConnection(c, m_pActive);
    c->setFlag(NetworkConnection::kFlagOpen);
    ++m_cAdmitted;
    s_tBaseSetMutex.Lock();
    s_tBaseSetMutex.Unlock();
    // With no thread, it is undone under the lock already held (takeLock 0). Because it is listed
    // and was just counted, serverDropClient reports the drop and gives the count back.
    if (!vNetworkMgrThreads::start(this, &vNetworkMgrThreads::s_ServerClient, c)) {
        serverDropClient(c, 0);
        m_pActive = vNetFuns::removeConnection(c, m_pActive);
        destroyConnection(c);
        c = nullptr;
    }
    // The answer goes into the ring after the thread exists, and txPacket signals the wake event
    // so the thread writes it out.
    if (sendAccepted != 0 && c != nullptr) {
        const int32_t code = value;
        queueSystem(c, kSysAccepted, &code);
    }
    s_tConnectionMutex.Unlock();
}

// Only queues the refusal. The connection stays listed until serverBootClient marks it.
void vNetworkMgr::serverDenyClient(unsigned connectionId, int reason)
{
    s_tConnectionMutex.Lock();
    NetworkConnection* c = vNetFuns::findConnection(connectionId, m_pPending);
    if (c == nullptr)
        c = findActive(connectionId);
    if (c != nullptr) {
        const int32_t code = reason;
        queueSystem(c, kSysDenied, &code);
    }
    s_tConnectionMutex.Unlock();
}

// Pending connections are tried first, then active ones, as in serverDenyClient and
// serverSendClient.
void vNetworkMgr::serverWaitingClient(unsigned connectionId)
{
    s_tConnectionMutex.Lock();
    NetworkConnection* c = vNetFuns::findConnection(connectionId, m_pPending);
    if (c == nullptr)
        c = findActive(connectionId);
    if (c != nullptr)
        queueSystem(c, kSysWaiting, nullptr);
    s_tConnectionMutex.Unlock();
}

// An id found in neither list is not an error: the result is kResultOk.
int vNetworkMgr::serverSendClient(unsigned connectionId, vPacket* packet)
{
    s_tConnectionMutex.Lock();
    NetworkConnection* c = vNetFuns::findConnection(connectionId, m_pPending);
    if (c == nullptr)
        c = findActive(connectionId);
    const int result = c != nullptr ? txPacket(packet, c) : kResultOk;
    s_tConnectionMutex.Unlock();
    return result;
}

// An active client is dropped and its thread ends it. A pending one is flagged, and its wake event
// is signalled so the listener's poll returns and the flag is seen in that pass.
void vNetworkMgr::serverBootClient(unsigned connectionId)
{
    s_tConnectionMutex.Lock();
    if (NetworkConnection* c = findActive(connectionId)) {
        serverDropClient(c, 0);
    } else if (NetworkConnection* pending = vNetFuns::findConnection(connectionId, m_pPending)) {
        // The listener ends it once its answer is out.
        pending->setFlag(NetworkConnection::kFlagRemovalQueued);
        if (pending->m_pWake != nullptr)
            pending->m_pWake->Signal();
    }
    s_tConnectionMutex.Unlock();
}

// takeLock is 0 when the caller already holds s_tConnectionMutex. Only an active, listed,
// not-yet-flagged connection reports kSysClientDropped and lowers m_cAdmitted, so a second drop of
// the same connection counts nothing.
void vNetworkMgr::serverDropClient(NetworkConnection* connection, unsigned char takeLock)
{
    if (takeLock != 0)
        s_tConnectionMutex.Lock();
    bool listed = false;
    for (NetworkConnection* c = m_pActive; c != nullptr && connection != nullptr; c = c->m_pNext)
        listed = listed || c == connection;
    if (listed && m_cAdmitted != 0 && !connection->hasFlag(NetworkConnection::kFlagRemovalQueued)) {
        auto* dropped = new SystemPacket(kSysClientDropped);
        dropped->initPayload(8);
        // The payload is eight bytes: the peer's id, then this side's id, each least significant
        // byte first. For example, byte 5 is byte 1 of ids[1].
        const uint32_t ids[2] = {connection->m_uRemoteNetId, getMyNetId()};
        for (int b = 0; b < 8; ++b)
            dropped->getData()[b] = uint8_t(ids[b / 4] >> (8 * (b % 4)));
        // A return of 0 means the queue did not take the packet, so it is deleted here.
        if (enqueuePacket(dropped, connection->m_uId) == 0)
            delete dropped;
        --m_cAdmitted;
    }
    // The flag is set even on a connection that was not listed, so its thread still ends it.
    if (connection != nullptr)
        connection->setFlag(NetworkConnection::kFlagRemovalQueued);
    if (takeLock != 0)
        s_tConnectionMutex.Unlock();
}

int vNetworkMgr::getAdmittedClients()
{
    s_tConnectionMutex.Lock();
    const int admitted = m_cAdmitted;
    s_tConnectionMutex.Unlock();
    return admitted;
}

void vNetworkMgr::updateLastHost(unsigned connectionId)
{
    s_tConnectionMutex.Lock();
    if (NetworkConnection* c = findActive(connectionId))
        m_LastHost = c->m_Address;
    s_tConnectionMutex.Unlock();
}

void vNetworkMgr::getLastHostData(unsigned& address, unsigned short& port)
{
    s_tConnectionMutex.Lock();
    address = m_LastHost.mAddress;
    port = m_LastHost.mPort;
    s_tConnectionMutex.Unlock();
}

bool vNetworkMgr::isConnectionAvailable(unsigned connectionId)
{
    s_tConnectionMutex.Lock();
    const bool available = findActive(connectionId) != nullptr;
    s_tConnectionMutex.Unlock();
    return available;
}

bool vNetworkMgr::isConnectionKnown(unsigned connectionId)
{
    s_tConnectionMutex.Lock();
    const bool known = findActive(connectionId) != nullptr
        || vNetFuns::findConnection(connectionId, m_pPending) != nullptr;
    s_tConnectionMutex.Unlock();
    return known;
}

void vNetworkMgr::setClientVersion(unsigned version, unsigned connectionId)
{
    s_tConnectionMutex.Lock();
    if (NetworkConnection* c = findActive(connectionId))
        c->setPeerNetVersion(version);
    s_tConnectionMutex.Unlock();
}

void vNetworkMgr::setServerVersion(unsigned version)
{
    s_tConnectionMutex.Lock();
    // On a client the active list holds just the host's connection, so its head is the one to
    // update.
    if (m_pActive != nullptr)
        m_pActive->setPeerNetVersion(version);
    s_tConnectionMutex.Unlock();
}
