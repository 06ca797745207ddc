#pragma once

#include "net/vNetworkMgr.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// In-process transport: endpoints linked directly, packets carried as their
// wire bytes and parsed again on receipt (so a receiver sees exactly what a
// socket would deliver). A host numbers its connections from 1; on a client
// connection 0 is the host. Main thread only.
class LoopbackNetworkMgr : public vNetworkMgr {
public:
    static constexpr size_t kRingSlots = 256;

    struct Sent {
        unsigned connectionId;
        uint8_t type;
        uint8_t command;
    };

    LoopbackNetworkMgr(unsigned netId, unsigned netVersion);
    ~LoopbackNetworkMgr() override;

    // Links a client to a host; returns the connection id the host uses for
    // the client (the client reaches the host on connection 0).
    static unsigned connect(LoopbackNetworkMgr& host, LoopbackNetworkMgr& client);

    int txPacket(vPacket* packet, unsigned connectionId, int mode) override;
    vPacket* popPacket(int type) override;
    void updateLastHost(unsigned connectionId) override { m_uLastHost = connectionId; }
    unsigned getMyNetId() override { return m_uNetId; }

    // Delivers the wire bytes of one packet as if they arrived on
    // `connectionId` from a peer of `version`; bytes that are not exactly one
    // well-formed packet are dropped (returns false).
    bool inject(const uint8_t* data, size_t size, unsigned connectionId, unsigned version);

    unsigned netVersion() const { return m_uNetVersion; }
    unsigned lastHost() const { return m_uLastHost; }
    size_t pending() const { return m_Inbox.size(); }
    // Every packet queued by txPacket, per destination connection.
    const std::vector<Sent>& sentLog() const { return m_Sent; }
    void clearSentLog() { m_Sent.clear(); }

private:
    struct Link {
        unsigned connectionId; // our id for the peer
        LoopbackNetworkMgr* peer;
        unsigned peerConnectionId; // the peer's id for us
    };
    static constexpr unsigned kTypeOffset = 4;
    static constexpr unsigned kSenderOffset = 5;
    int deliver(const Link& link, const std::vector<char>& bytes);
    void unlink(LoopbackNetworkMgr* peer);

    unsigned m_uNetId;
    unsigned m_uNetVersion;
    unsigned m_uNextConnection = 1;
    unsigned m_uLastHost = 0;
    std::vector<Link> m_Links;
    std::deque<vPacket*> m_Inbox;
    std::vector<Sent> m_Sent;
};
