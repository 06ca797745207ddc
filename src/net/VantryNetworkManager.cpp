/*
 * Implements the packet factory on top of vNetworkMgr. Connection threads pass each connection's
 * received bytes to enqueuePacket, which takes one packet off the front. A keep-alive renews the
 * connection's deadline and sets its flag; malformed or local-only packets are dropped. Every
 * other packet is tagged with its connection and appended to the received queue under
 * s_tCmdQueueMutex. The second overload appends a packet this device made itself, without the wire
 * checks.
 */
#include "net/VantryNetworkManager.h"

#include "core/trace/TracePoint.h"
#include "net/NetworkConnection.h"
#include "net/SystemPacket.h"

VantryNetworkManager::VantryNetworkManager(BrowserCallback callback, void* userData)
    : vNetworkMgr(callback, userData)
{
}

// The connection threads parse through this class: they end before it goes.
VantryNetworkManager::~VantryNetworkManager()
{
    stopThreads();
}

// "Client dropped" and "host lost" are made by this device's own transport;
// a peer sending them would end other devices' seats or the session.
bool VantryNetworkManager::isLocalOnly(const vPacket& packet)
{
    if (packet.getType() != vPacket::kTypeSystem)
        return false;
    const int command = static_cast<const SystemPacket&>(packet).getCommand();
    return command == kSysClientDropped || command == kSysLostHost;
}

int VantryNetworkManager::enqueuePacket(
    char* bytes, int length, int& used, unsigned version, unsigned connectionId)
{
    used = 0;
    // A keep-alive is recognised from its raw header without cutting: the first four bytes, read
    // as a little-endian length, equal kHeaderSize, and the type byte at offset 4 is kTypeTimeout.
    if (length >= vPacket::kHeaderSize && bytes[4] == vPacket::kTypeTimeout
        && bytes[0] == vPacket::kHeaderSize && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0) {
        // Looked up before the queue's lock is taken (lock order).
        s_tConnectionMutex.Lock();
        if (NetworkConnection* c = findActive(connectionId)) {
            // The deadline moves kTimeoutSeconds past the current clock. An unknown or inactive id
            // still has its header consumed.
            c->setDeadline(getClock() + kTimeoutSeconds);
            c->setFlag(NetworkConnection::kFlagKeepAliveDue);
        }
        s_tConnectionMutex.Unlock();
        used = vPacket::kHeaderSize;
        return 1;
    }
    vPacket* packet = nullptr;
    switch (vPacket::cutPacket(bytes, length, version, packet, used)) {
    case vPacket::Cut::kIncomplete:
        return 0;
    case vPacket::Cut::kBadSize:
        QORV_TRACE_ERROR(
            "Net", "connection %u sent a packet size that cannot be; dropped", connectionId);
        return -1;
    case vPacket::Cut::kSkipped:
        QORV_TRACE_ERROR("Net",
            "connection %u sent a packet of type %d that could not be read; skipped", connectionId,
            int(uint8_t(bytes[4])));
        return 1;
    case vPacket::Cut::kPacket:
        break;
    }
    // A keep-alive that the raw check did not catch is consumed here and never queued.
    if (packet->getType() == vPacket::kTypeTimeout) {
        delete packet;
        return 1;
    }
    if (isLocalOnly(*packet)) {
        QORV_TRACE_ERROR("Net",
            "connection %u sent a session command only this device may make; dropped",
            connectionId);
        delete packet;
        return 1;
    }
    packet->setConnectionId(connectionId);
    s_tCmdQueueMutex.Lock();
    appendReceived(packet);
    s_tCmdQueueMutex.Unlock();
    return 1;
}

int VantryNetworkManager::enqueuePacket(vPacket* packet, unsigned connectionId)
{
    packet->setConnectionId(connectionId);
    s_tCmdQueueMutex.Lock();
    appendReceived(packet);
    s_tCmdQueueMutex.Unlock();
    return 1;
}
