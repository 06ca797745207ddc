// The version handshake and connect requests, from both sides: the session
// hosting against scripted clients of versions 1, 4 and 6, and the session
// joining a scripted host that answers or never does.

#include "SessionFixture.h"

#include "flow/GameSetupData.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

using namespace Qorv::VantryDavivov;

namespace {

struct DenyCase {
    const char* what;
    int lowest;
    int highest;
    int reason;
};

// A host that never accepts: its listen queue holds one connection, made
// here, so every later connect stays in progress (its SYNs go unanswered).
class StalledHost {
public:
    StalledHost()
    {
        m_iListener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_iListener < 0 || bind(m_iListener, reinterpret_cast<sockaddr*>(&address), length) != 0
            || listen(m_iListener, 0) != 0
            || getsockname(m_iListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_iFiller = socket(AF_INET, SOCK_STREAM, 0);
        if (m_iFiller >= 0
            && connect(m_iFiller, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            port = ntohs(address.sin_port);
    }
    ~StalledHost()
    {
        for (int fd : {m_iFiller, m_iListener})
            if (fd >= 0)
                close(fd);
    }

    uint16_t port = 0; // 0 when it could not be set up

private:
    int m_iListener = -1;
    int m_iFiller = -1;
};

} // namespace

TEST_F(SessionTest, HostDeniesVersionsItCannotPlay)
{
    port = hostLobby();
    ASSERT_NE(port, 0);
    const DenyCase cases[] = {
        {"lowest version above ours", 7, 9, 4},
        {"highest version 0", 0, 0, 3},
    };
    int32_t id = 0x2001;
    for (const DenyCase& c : cases) {
        SCOPED_TRACE(c.what);
        RawPeer peer(id++);
        ASSERT_TRUE(peer.connect(port));
        peer.sendSystem(kSysVersionHandshake, {0, c.lowest, c.highest});
        std::unique_ptr<SystemPacket> answer = receiveSystem(peer, kSysDenied);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(RawPeer::payloadInt(*answer), c.reason);
    }
    for (const PlayerSelectData& seat : UIManager::m_GameSetupData.slots)
        EXPECT_TRUE(seat.clientId == 0 || seat.clientId == kHostId);
}

TEST_F(SessionTest, PeersOfVersionsOneFourAndSixTakeSeatsWithTheirTokens)
{
    port = hostLobby();
    ASSERT_NE(port, 0);
    struct Case {
        int32_t netId;
        int version;
        bool ownTokens; // version 5 and above bring their own list
    };
    const Case cases[] = {{0x3006, 6, true}, {0x3004, 4, false}, {0x3001, 1, false}};
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        peers.push_back(seatPeer(c.netId, c.version));
        ASSERT_NE(peers.back(), nullptr);
        const int seat = seatOf(c.netId);
        ASSERT_GE(seat, 1);
        const PlayerSelectData& slot = UIManager::m_GameSetupData.slots[seat];
        EXPECT_EQ(slot.netVersion, c.version);
        EXPECT_EQ(slot.extraFlag1, 0) << "a joined seat starts unready";
        EXPECT_EQ(std::u16string(slot.name, 4), u"Peer");
        const bool kite = !slot.tokenList.empty() && slot.tokenList.front() == "Kite";
        EXPECT_EQ(kite, c.ownTokens);
    }
    // The session plays at the lowest version among its devices; at 2 or
    // below rule 4 at -2 would not be understood.
    EXPECT_EQ(session->m_uSessionVersion, 1u);
}

TEST_F(SessionTest, OldDeviceIsAdmittedUnderAHoldThatDeniesASecondJoin)
{
    port = hostLobby();
    ASSERT_NE(port, 0);
    RawPeer first(0x4001), second(0x4002);
    ASSERT_TRUE(first.connect(port));
    ASSERT_TRUE(second.connect(port));
    // Neither shakes hands: both are taken for version 1 devices.
    SystemPacket request(kSysConnectRequest);
    request.initPayload(20);
    first.send(request);
    second.send(request);
    std::unique_ptr<SystemPacket> a, b;
    ASSERT_TRUE(pumpUntil([&] {
        if (!a)
            a.reset(static_cast<SystemPacket*>(first.transport().popPacket(vPacket::kTypeSystem)));
        if (!b)
            b.reset(static_cast<SystemPacket*>(second.transport().popPacket(vPacket::kTypeSystem)));
        return a && b;
    }));
    // One is admitted with the transport's own accepted message, the other
    // denied while the first is being seated.
    SystemPacket* admitted = a->getCommand() == kSysAccepted ? a.get() : b.get();
    SystemPacket* denied = admitted == a.get() ? b.get() : a.get();
    EXPECT_EQ(admitted->getCommand(), kSysAccepted);
    EXPECT_EQ(denied->getCommand(), kSysDenied);
    EXPECT_EQ(RawPeer::payloadInt(*denied), 2);
    EXPECT_GT(session->transport()->getAdmissionHoldCountdown(), 0.0f);

    // While the hold runs nothing else is processed: a handshake waits.
    RawPeer third(0x4003);
    ASSERT_TRUE(third.connect(port));
    third.sendSystem(kSysVersionHandshake, {0, 1, 6});
    settle();
    EXPECT_EQ(third.transport().popPacket(vPacket::kTypeSystem), nullptr);

    // The join ends the hold; the waiting handshake is answered.
    RawPeer& joiner = admitted == a.get() ? first : second;
    LobbyPacket join(LobbyPacket::kJoin);
    join.setVersion(1);
    joiner.send(join);
    ASSERT_TRUE(pumpUntil([&] { return seatOf(joiner.netId()) >= 0; }));
    std::unique_ptr<vPacket> reply = receive(third, vPacket::kTypeSystem);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(static_cast<SystemPacket&>(*reply).getCommand(), kSysVersionHandshake);
}

// Peers that shake hands and never ask for a seat are answered but take none
// of the transport's four places: devices that join still get seats.
TEST_F(SessionTest, HandshakesAloneHoldNoPlace)
{
    port = hostLobby();
    ASSERT_NE(port, 0);
    std::vector<std::unique_ptr<RawPeer>> silent;
    for (int i = 0; i < vNetworkMgr::kMaxClients; ++i) {
        silent.push_back(connectPeer(0x6001 + i, 6));
        ASSERT_NE(silent.back(), nullptr) << "handshake " << i << " was not answered";
    }
    settle();
    EXPECT_EQ(session->transport()->getAdmittedClients(), 0);
    std::vector<std::unique_ptr<RawPeer>> joined;
    for (int i = 0; i < 3; ++i) {
        joined.push_back(seatPeer(0x7001 + i, 6));
        EXPECT_NE(joined.back(), nullptr) << "device " << i << " got no seat";
    }
    EXPECT_EQ(session->transport()->getAdmittedClients(), 3);
}

// Devices that ask for a seat and never join it are told that no game could
// be joined and let go once they have waited five seconds, on the session's
// frame clock and on the transport's (real time), and their places serve
// devices that join. One of them claims the net id of a
// seated device: its going leaves that device's seat alone.
TEST_F(SessionTest, AdmittedDevicesThatNeverJoinAreLetGo)
{
    port = hostLobby();
    ASSERT_NE(port, 0);
    std::unique_ptr<RawPeer> seated = seatPeer(0x7001, 6);
    ASSERT_NE(seated, nullptr);
    std::vector<std::unique_ptr<RawPeer>> silent;
    for (int32_t netId : {0x6001, 0x6002, 0x7001}) {
        silent.push_back(connectPeer(netId, 6));
        ASSERT_NE(silent.back(), nullptr);
    }
    for (auto& peer : silent)
        peer->sendSystem(kSysConnectRequest, {0, 0, 0, 0, 0});
    std::vector<bool> accepted(silent.size(), false);
    ASSERT_TRUE(pumpFrozen([&] {
        for (size_t i = 0; i < silent.size(); ++i) {
            std::unique_ptr<vPacket> p(silent[i]->transport().popPacket(vPacket::kTypeSystem));
            accepted[i]
                = accepted[i] || (p && static_cast<SystemPacket&>(*p).getCommand() == kSysAccepted);
        }
        return accepted == std::vector<bool>(silent.size(), true);
    }));
    EXPECT_EQ(session->transport()->getAdmittedClients(), vNetworkMgr::kMaxClients);

    for (int i = 0; i < 49; ++i)
        frame(0.1f);
    EXPECT_EQ(session->transport()->getAdmittedClients(), vNetworkMgr::kMaxClients);
    frame(0.2f);
    for (auto& peer : silent) {
        std::unique_ptr<SystemPacket> denied = receiveSystem(*peer, kSysDenied);
        ASSERT_NE(denied, nullptr);
        EXPECT_EQ(RawPeer::payloadInt(*denied), 0);
    }
    ASSERT_TRUE(pumpUntil([&] { return session->transport()->getAdmittedClients() == 1; }));
    settle();
    EXPECT_EQ(seatOf(0x7001), 1);
    std::unique_ptr<RawPeer> second = seatPeer(0x7002, 6);
    std::unique_ptr<RawPeer> third = seatPeer(0x7003, 6);
    EXPECT_NE(second, nullptr);
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(session->transport()->getAdmittedClients(), 3);
}

TEST_F(SessionTest, NoFreeSeatDeniesWithReasonZero)
{
    port = hostLobby();
    ASSERT_NE(port, 0);
    for (int i = 1; i < 4; ++i)
        UIManager::m_GameSetupData.slots[i].human = 0; // computer seats are never offered
    std::unique_ptr<RawPeer> peer = connectPeer(0x5001, 6);
    ASSERT_NE(peer, nullptr);
    peer->sendSystem(kSysConnectRequest, {0, 0, 0, 0, 0});
    std::unique_ptr<SystemPacket> answer = receiveSystem(*peer, kSysDenied);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(RawPeer::payloadInt(*answer), 0);
}

class JoiningSession : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        hostPort = rawHost.host();
        ASSERT_NE(hostPort, 0);
        session->handleEvent(kMpConnect, new HostAddress {0x7F000001, hostPort});
        handshake = receiveSystem(rawHost, kSysVersionHandshake);
        ASSERT_NE(handshake, nullptr);
        connection = handshake->getConnectionId();
        rawHost.transport().serverAcceptClient(connection, 0, 0);
    }

    // The connect request the session sent (null when none came).
    std::unique_ptr<SystemPacket> connectRequest()
    {
        return receiveSystem(rawHost, kSysConnectRequest);
    }

    RawPeer rawHost {0x7007};
    uint16_t hostPort = 0;
    std::unique_ptr<SystemPacket> handshake;
    unsigned connection = 0;
};

TEST_F(JoiningSession, SendsItsVersionsAndTakesAnOldHostAfterFiveSeconds)
{
    EXPECT_EQ(handshake->getCommand(), kSysVersionHandshake);
    EXPECT_EQ(RawPeer::payloadInt(*handshake, 0), 0);
    EXPECT_EQ(RawPeer::payloadInt(*handshake, 4), 1);
    EXPECT_EQ(RawPeer::payloadInt(*handshake, 8), 6);
    // The session's clock is the frame time: 4.9 s bring nothing.
    for (int i = 0; i < 49; ++i)
        frame(0.1f);
    EXPECT_EQ(rawHost.transport().popPacket(vPacket::kTypeSystem), nullptr);
    frame(0.2f);
    std::unique_ptr<SystemPacket> request = connectRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->getCommand(), kSysConnectRequest);
    EXPECT_EQ(std::memcmp(request->getData(), u"Ada", 6), 0);
    EXPECT_EQ(session->m_uServerNetVersion, 1u);
}

TEST_F(JoiningSession, AnsweredHandshakeSendsTheRequestAtOnceAndJoinsAtTheHostsVersion)
{
    rawHost.sendSystem(kSysVersionHandshake, {-1, 1, 4}, connection);
    std::unique_ptr<SystemPacket> request = connectRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->getCommand(), kSysConnectRequest);
    EXPECT_EQ(session->m_fHandshakeTimer, 0.0f);

    rawHost.transport().setClientVersion(4, connection);
    rawHost.sendSystem(kSysAccepted, {0}, connection);
    std::unique_ptr<vPacket> join = receive(rawHost, vPacket::kTypeLobby);
    ASSERT_NE(join, nullptr);
    auto& lobby = static_cast<LobbyPacket&>(*join);
    EXPECT_EQ(lobby.getCommand(), LobbyPacket::kJoin);
    EXPECT_EQ(lobby.getSenderNetId(), kHostId);
    EXPECT_EQ(std::u16string(lobby.getPlayerName()), u"Ada");
    int count = -1;
    std::vector<std::string> tokens;
    lobby.getTokens(count, tokens);
    EXPECT_TRUE(tokens.empty()) << "a version 4 host reads no token list";
}

TEST_F(JoiningSession, DenialShowsItsReasonAndStartsOver)
{
    struct Case {
        int reason;
        uint32_t text;
    };
    const Case cases[] = {{3, 3345309459u}, {4, 1028854935u}, {0, 2930605925u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        if (c.reason != 3) {
            // The denial replaced the transport: connect again.
            session->handleEvent(kMpConnect, new HostAddress {0x7F000001, hostPort});
            std::unique_ptr<SystemPacket> hello = receiveSystem(rawHost, kSysVersionHandshake);
            ASSERT_NE(hello, nullptr);
            connection = hello->getConnectionId();
            rawHost.transport().serverAcceptClient(connection, 0, 0);
        }
        VantryNetworkManager* before = session->transport();
        rawHost.transport().serverDenyClient(connection, c.reason);
        ASSERT_TRUE(pumpUntil([&] { return session->transport() != before; }));
        EXPECT_EQ(dialogText(), localised(c.text));
        EXPECT_FALSE(controller->game().isNetworkGame());
    }
}

TEST_F(SessionTest, ConnectAttemptsWaitBesideTheFramesAndEndWithTheJoin)
{
    StalledHost host;
    ASSERT_NE(host.port, 0);
    session->m_bJoined = true;
    session->handleEvent(kMpConnect, new HostAddress {0x7F000001, host.port});
    // Frames go on while the attempt waits for the host.
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_TRUE(session->connecting());
    EXPECT_FALSE(controller->game().isNetworkGame());
    EXPECT_TRUE(dialogText().empty()) << "no verdict before the attempts are over";
    // The player gives up the join: the attempts stop at once, not after
    // six times twenty seconds.
    session->handleEvent(kMpLeave, nullptr);
    EXPECT_FALSE(session->connecting());
    settle();
    EXPECT_FALSE(controller->game().isNetworkGame());
}
