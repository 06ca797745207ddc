#include "net/LoopbackNetworkMgr.h"

#include "net/vPacket.h"

LoopbackNetworkMgr::LoopbackNetworkMgr(unsigned netId, unsigned netVersion)
    : m_uNetId(netId)
    , m_uNetVersion(netVersion)
{
}

LoopbackNetworkMgr::~LoopbackNetworkMgr()
{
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
    const unsigned id = host.m_uNextConnection++;
    host.m_Links.push_back({id, &client, 0});
    client.m_Links.push_back({0, &host, id});
    return id;
}

int LoopbackNetworkMgr::txPacket(vPacket* packet, unsigned connectionId, int mode)
{
    if (packet == nullptr)
        return kTxNoRoom;
    std::vector<uint8_t> bytes;
    packet->serialize(bytes);
    int result = kTxQueued;
    for (const Link& link : m_Links) {
        const bool match = link.connectionId == connectionId;
        if ((mode == kTxOnly && !match) || (mode == kTxAllBut && match))
            continue;
        const int r = deliver(link, bytes);
        if (r != kTxQueued)
            result = r;
    }
    return result;
}

int LoopbackNetworkMgr::deliver(const Link& link, const std::vector<uint8_t>& bytes)
{
    if (link.peer->m_Inbox.size() >= kRingSlots)
        return kTxNoSlot;
    const uint8_t command = bytes.size() > 1 ? bytes[1] : 0;
    m_Sent.push_back({link.connectionId, bytes[0], command});
    link.peer->inject(bytes.data(), bytes.size(), link.peerConnectionId, m_uNetVersion);
    return kTxQueued;
}

bool LoopbackNetworkMgr::inject(
    const uint8_t* data, size_t size, unsigned connectionId, unsigned version)
{
    vPacket* packet = vPacket::parse(data, size);
    if (packet == nullptr)
        return false;
    packet->setConnectionId(connectionId);
    packet->setVersion(version);
    m_Inbox.push_back(packet);
    return true;
}

vPacket* LoopbackNetworkMgr::popPacket(int type)
{
    for (auto it = m_Inbox.begin(); it != m_Inbox.end(); ++it) {
        if ((*it)->getType() == type) {
            vPacket* packet = *it;
            m_Inbox.erase(it);
            return packet;
        }
    }
    return nullptr;
}
