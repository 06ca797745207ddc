#pragma once
// A game flow controller with the LAN session installed, on a loopback
// network of the test process's own where it can have one, and scripted raw
// peers: transports of the test that send exactly the packets a test writes
// (with the net id the test gives them) and hand back what they receive.
// The session's clock is the dt the test passes to its frame step.

#include "flow/FlowFixture.h"
#include "net/LobbyPacket.h"
#include "net/SystemPacket.h"
#include "net/VantryNetworkManager.h"
#include "net/session/SessionEvents.h"
#include "net/session/VantryMultiplayerSession.h"
#include "platform/net/Manager.h"

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// One scripted device: a host or a client transport driven by the test.
class RawPeer {
public:
    explicit RawPeer(int32_t netId);
    ~RawPeer();

    // Client: connects to a host on loopback; false when it could not.
    bool connect(uint16_t port);
    // Host: listens on the first free port; 0 when it could not.
    uint16_t host();

    // Sends with this peer's net id (header and lobby body); `connection`
    // matters on a host.
    int send(vPacket& packet, unsigned connection = 0);
    int sendSystem(int command, std::initializer_list<int32_t> values, unsigned connection = 0);
    // The next packet of `type` (waits, bounded as a safety net); null when none came.
    std::unique_ptr<vPacket> next(int type);
    std::unique_ptr<SystemPacket> nextSystem();
    // Drops every packet received so far.
    void drain();
    VantryNetworkManager& transport() { return *m_pTransport; }
    int32_t netId() const { return m_iNetId; }

    static int32_t payloadInt(const SystemPacket& p, int at = 0);

private:
    int32_t m_iNetId;
    std::unique_ptr<VantryNetworkManager> m_pTransport;
};

class SessionTest : public FlowTest {
protected:
    static constexpr int32_t kHostId = 0x11110001;
    static constexpr float kFrame = 1.0f / 30.0f;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // One frame of the session and the presenter.
    void frame(float dt = kFrame);
    // Frames until `done` holds; false when it never did (a real-time safety net).
    bool pumpUntil(const std::function<bool()>& done);
    // Frames of no length until `done` holds: the session's clock stands
    // still while the peers answer (a real-time safety net as above).
    bool pumpFrozen(const std::function<bool()>& done);
    // A few frames, so that whatever would happen has happened.
    void settle(int frames = 10);

    // Hosts a lobby: seat 0 is this device, seats 1 to 3 are open human seats.
    uint16_t hostLobby();
    // A raw client connected to the hosting session; with `version` > 1 it
    // shakes hands announcing that version first. Not yet seated.
    std::unique_ptr<RawPeer> connectPeer(int32_t netId, int version);
    // A raw client taken through handshake, connect request, acceptance and
    // join into a seat (its lobby and system traffic so far drained).
    std::unique_ptr<RawPeer> seatPeer(int32_t netId, int version);
    int seatOf(int32_t netId) const;
    // The next packet of `type` the peer receives while the session runs its
    // frames; null when none came.
    std::unique_ptr<vPacket> receive(RawPeer& peer, int type);
    // The next system packet of `command` (others on the way are skipped).
    std::unique_ptr<SystemPacket> receiveSystem(RawPeer& peer, int command);

    // The text of the dialog on show (empty when none).
    std::u16string dialogText() const;
    static std::u16string localised(uint32_t id);

    Qorv::VantryDavivov::VantryMultiplayerSession* session = nullptr;
    uint16_t port = 0;
    static bool s_bPrivateNetwork;
    Qorv::Sockets::Manager m_Sockets;
    Qorv::Sockets::Manager* m_pPreviousSockets = nullptr;
};
