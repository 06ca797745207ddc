/*
 * Links endpoints in one process and moves packets between them as bytes. txPacket writes a
 * packet, stamps this endpoint's net id into the header and hands the bytes to each selected link.
 * deliver logs the send and calls the peer's inject, which parses the bytes with cutPacket and
 * queues the result in the peer's inbox, and popPacket takes packets from that inbox. Links are
 * kept on both sides, so each endpoint's destructor removes itself from its peers.
 */
#include "net/LoopbackNetworkMgr.h"

#include "net/PacketWire.h"
#include "net/vPacket.h"

LoopbackNetworkMgr::LoopbackNetworkMgr(unsigned netId, unsigned netVersion)
    : m_uNetId(netId)
    , m_uNetVersion(netVersion)
{
}

LoopbackNetworkMgr::~LoopbackNetworkMgr()
{
    // Without this a peer would keep a pointer to a destroyed endpoint. Queued packets that were
    // never popped are freed here.
    for (const Link& link : m_Links)
        link.peer->unlink(this);
    for (vPacket* p : m_Inbox)
        delete p;
}

void LoopbackNetworkMgr::unlink(LoopbackNetworkMgr* peer)
{
    for (size_t i = 0; i < m_Links.size(); ++i) {
        if (m_Links[i].peer == peer) {
            m_Links.erase(m_Links.begin() + static_cast<long>(i));
            return;
        }
    }
}

unsigned LoopbackNetworkMgr::connect(LoopbackNetworkMgr& host, LoopbackNetworkMgr& client)
{
    // Host ids start at 1 and grow with each connect, so the second client gets 2.
    const unsigned id = host.m_uNextConnection++;
    host.m_Links.push_back({id, &client, 0});
    client.m_Links.push_back({0, &host, id});
    return id;
}

int LoopbackNetworkMgr::txPacket(vPacket* packet, unsigned connectionId, int mode)
{
    if (packet == nullptr)
        return kTxNoRoom;
    std::vector<char> bytes(size_t(packet->getSize()));
    if (packet->getSize() > vPacket::kMaxPacketSize
        || packet->write(bytes.data(), int(bytes.size()), 0) != packet->getSize())
        return kTxNoRoom;
    // Each endpoint stands for its own device: its net id goes into the header.
    PacketWriter sender(bytes.data(), int(bytes.size()), kSenderOffset);
    sender.i32(int32_t(m_uNetId));
    int result = kTxQueued;
    for (const Link& link : m_Links) {
        const bool match = link.connectionId == connectionId;
        // kTxOnly sends only to the matching link, kTxAllBut sends to every other link, and any
        // other mode sends to all links.
        if ((mode == kTxOnly && !match) || (mode == kTxAllBut && match))
            continue;
        const int r = deliver(link, bytes);
        // The last failing link's code is returned; otherwise the result is kTxQueued, also when
        // no link matched.
        if (r != kTxQueued)
            result = r;
    }
    return result;
}

int LoopbackNetworkMgr::deliver(const Link& link, const std::vector<char>& bytes)
{
    // When the peer's inbox already holds 256 packets, this copy is dropped with kTxNoSlot.
    if (link.peer->m_Inbox.size() >= kRingSlots)
        return kTxNoSlot;
    // The first body byte: the command, for every body that has one.
    const uint8_t type = uint8_t(bytes[kTypeOffset]);
    const uint8_t command
        = bytes.size() > size_t(vPacket::kHeaderSize) ? uint8_t(bytes[vPacket::kHeaderSize]) : 0;
    m_Sent.push_back({link.connectionId, type, command});
    // The peer parses the bytes with the sender's version, as a socket peer would read them.
    link.peer->inject(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
        link.peerConnectionId, m_uNetVersion);
    return kTxQueued;
}

bool LoopbackNetworkMgr::inject(
    const uint8_t* data, size_t size, unsigned connectionId, unsigned version)
{
    vPacket* packet = nullptr;
    int used = 0;
    const int length
        = size > size_t(vPacket::kMaxPacketSize) ? vPacket::kMaxPacketSize + 1 : int(size);
    if (vPacket::cutPacket(reinterpret_cast<const char*>(data), length, version, packet, used)
        != vPacket::Cut::kPacket)
        return false;
    // Bytes left over after one packet count as malformed, so the whole delivery is dropped.
    if (size_t(used) != size) {
        delete packet;
        return false;
    }
    packet->setConnectionId(connectionId);
    packet->setVersion(version);
    m_Inbox.push_back(packet);
    return true;
}

vPacket* LoopbackNetworkMgr::popPacket(int type)
{
    // The first packet of the given type is taken and the caller owns it; the other packets keep
    // their order.
    for (auto it = m_Inbox.begin(); it != m_Inbox.end(); ++it) {
        if ((*it)->getType() == type) {
            vPacket* packet = *it;
            m_Inbox.erase(it);
            return packet;
        }
    }
    return nullptr;
}
