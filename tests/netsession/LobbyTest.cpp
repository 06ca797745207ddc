// The lobby: seats mirrored to every client after each change, house rules
// sent to the seated devices, readiness and tokens taken only from the
// connection that plays the seat, and seats freed when their device goes.

#include "SessionFixture.h"

#include "flow/GameSetupData.h"
#include "flow/events/HouseRulesRecords.h"
#include "net/HouseRulesPacket.h"

#include <cstring>

using namespace Qorv::VantryDavivov;

// A hosted lobby with three raw peers seated in join order; every test starts from their seats and
// from an empty packet queue on each peer.
class LobbyTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        port = hostLobby();
        ASSERT_NE(port, 0);
        // Peer i joins at versions[i]: 0x6001 and 0x6002 at 6, and 0x6003 at 4, so the mirror test
        // expects version 4 lobby states only at 0x6003.
        const int versions[] = {6, 6, 4};
        for (int i = 0; i < 3; ++i) {
            peers.push_back(seatPeer(0x6001 + i, versions[i]));
            ASSERT_NE(peers.back(), nullptr);
        }
        // What the joins set off (lobby states, the host's house rules) has
        // gone out; each test starts from quiet peers.
        settle(20);
        for (auto& peer : peers)
            peer->drain();
    }

    // The next lobby state the peer receives.
    std::unique_ptr<LobbyPacket> lobbyState(RawPeer& peer)
    {
        // Each pump pops at most one lobby packet; one with another command is freed by the next
        // reset, so only a lobby state ends the wait.
        std::unique_ptr<vPacket> p;
        pumpUntil([&] {
            p.reset(peer.transport().popPacket(vPacket::kTypeLobby));
            return p != nullptr
                && static_cast<LobbyPacket&>(*p).getCommand() == LobbyPacket::kLobbyState;
        });
        return std::unique_ptr<LobbyPacket>(static_cast<LobbyPacket*>(p.release()));
    }

    // The true message always goes out first, so a forged call also marks the sender itself ready,
    // which lets a test wait for the sender's flag before it checks the victim's.
    void sendReadiness(RawPeer& from, int32_t claimedNetId, bool ready)
    {
        LobbyPacket packet(LobbyPacket::kReadiness);
        packet.m_cReady = ready;
        from.send(packet);
        if (claimedNetId != from.netId()) {
            // A forged message: rewritten after send() set the true id.
            packet.setSenderNetId(claimedNetId);
            // Connection 0 with kTxAll, as RawPeer::send uses for a peer, so the forged copy takes
            // the same route as the true one.
            from.transport().txPacket(&packet, 0, vNetworkMgr::kTxAll);
        }
    }

    // Owned peers in join order; resetting one destroys its transport, which the lost-device test
    // uses to make the host see that device go.
    std::vector<std::unique_ptr<RawPeer>> peers;
};

TEST_F(LobbyTest, EveryChangeIsMirroredToEveryClientWithAllFourSeats)
{
    sendReadiness(*peers[0], peers[0]->netId(), true);
    for (auto& peer : peers) {
        SCOPED_TRACE(peer->netId());
        // States sent for the joins before may still be on their way: the
        // change is in the first state that shows the sender ready.
        const int sender = seatOf(peers[0]->netId());
        std::unique_ptr<LobbyPacket> state = lobbyState(*peer);
        // Skips states still queued from the joins until one shows the sender ready.
        while (state != nullptr && state->getSeat(sender)->m_cReady == 0)
            state = lobbyState(*peer);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->getVersion(), peer->netId() == 0x6003 ? 4u : 6u);
        // All four seats are in use because hostLobby marks every slot in game, and each seat in
        // the state must carry its index and the net id held in the host's slot.
        for (int i = 0; i < 4; ++i) {
            const LobbyPacket::Seat& seat = *state->getSeat(i);
            const PlayerSelectData& slot = UIManager::m_GameSetupData.slots[i];
            EXPECT_EQ(seat.m_cIndex, i);
            EXPECT_EQ(seat.m_iNetId, slot.clientId);
            EXPECT_EQ(seat.m_cInUse, 1);
        }
        // The reader's seat and the host's own seat are ready; the others not.
        EXPECT_EQ(state->getSeat(0)->m_cReady, 1);
        EXPECT_EQ(state->getSeat(sender)->m_cReady, 1);
        EXPECT_EQ(state->getSeat(seatOf(peers[1]->netId()))->m_cReady, 0);
    }
}

TEST_F(LobbyTest, HouseRulesGoToEachSeatedDeviceWithoutByteThree)
{
    auto* rules = new HouseRulesTransmitData();
    // Code i goes out as 10 + i; each peer must read rule i back the same except rule 3, which
    // reads 0: rule 2 reads 12, rule 3 reads 0, rule 4 reads 14.
    for (int i = 0; i < HouseRulesTransmitData::kCodes; ++i)
        rules->codes[i] = uint8_t(10 + i);
    for (int i = 0; i < 4; ++i)
        rules->seats[i] = &UIManager::m_GameSetupData.slots[i];
    session->enqueueEvent(kMpSendHouseRules, rules);
    for (auto& peer : peers) {
        std::unique_ptr<vPacket> p = receive(*peer, vPacket::kTypeHouseRules);
        ASSERT_NE(p, nullptr);
        auto& got = static_cast<HouseRulesPacket&>(*p);
        for (int i = 0; i < HouseRulesPacket::kRuleCount; ++i)
            EXPECT_EQ(got.getRule(i), i == 3 ? 0 : 10 + i) << i;
    }
}

TEST_F(LobbyTest, MessagesForAnotherSeatAreDropped)
{
    RawPeer& a = *peers[0];
    const int32_t victim = peers[1]->netId();
    const int victimSeat = seatOf(victim);
    // Each true message from a is followed by a forged copy that names the victim's net id.
    sendReadiness(a, victim, true);
    LobbyPacket token(LobbyPacket::kTokenChoice);
    token.setChosenToken("Anchor");
    a.send(token);
    token.setSenderNetId(victim);
    a.transport().txPacket(&token, 0, vNetworkMgr::kTxAll);
    // A's own (true) messages come through; the forged ones change nothing.
    ASSERT_TRUE(pumpUntil(
        [&] { return UIManager::m_GameSetupData.slots[seatOf(a.netId())].extraFlag1 == 1; }));
    // Extra frames let the forged copies, sent after the true ones, be handled before the victim's
    // slot is read.
    settle();
    const PlayerSelectData& slot = UIManager::m_GameSetupData.slots[victimSeat];
    EXPECT_EQ(slot.extraFlag1, 0);
    EXPECT_NE(slot.tokenName, "Anchor");
}

TEST_F(LobbyTest, ADeviceLostInTheLobbyFreesItsSeatForAll)
{
    const int32_t gone = peers[1]->netId();
    const int seat = seatOf(gone);
    peers[1].reset(); // the device goes away
    ASSERT_TRUE(pumpUntil([&] { return seatOf(gone) < 0; }));
    const PlayerSelectData& slot = UIManager::m_GameSetupData.slots[seat];
    // The freed slot loses its connection, goes back to version 6 and stays open for humans.
    EXPECT_EQ(slot.connectionId, 0);
    EXPECT_EQ(slot.netVersion, 6);
    EXPECT_EQ(slot.human, 1) << "a dropped seat stays open to humans";
    // The next state peer 0x6001 receives must show the freed seat with net id 0.
    std::unique_ptr<LobbyPacket> state = lobbyState(*peers[0]);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getSeat(seat)->m_iNetId, 0);
    // The version 4 device is still seated.
    EXPECT_EQ(session->m_uSessionVersion, 4u);
}

// The session under test joins a raw host with net id 0x7007 as a client; SetUp plays the host
// side of the handshake by hand.
class JoinedLobby : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        hostPort = rawHost.host();
        ASSERT_NE(hostPort, 0);
        // The order matters: the session's version handshake yields the connection id, the raw
        // host accepts that connection at version 6 and answers {-1, 1, 6}, then the session's
        // connect request is accepted with {0}, and a lobby packet from the session arrives.
        session->handleEvent(kMpConnect, new HostAddress {0x7F000001, hostPort});
        std::unique_ptr<SystemPacket> hello = receiveSystem(rawHost, kSysVersionHandshake);
        ASSERT_NE(hello, nullptr);
        connection = hello->getConnectionId();
        rawHost.transport().serverAcceptClient(connection, 0, 0);
        rawHost.transport().setClientVersion(6, connection);
        rawHost.sendSystem(kSysVersionHandshake, {-1, 1, 6}, connection);
        ASSERT_NE(receiveSystem(rawHost, kSysConnectRequest), nullptr);
        rawHost.sendSystem(kSysAccepted, {0}, connection);
        ASSERT_NE(receive(rawHost, vPacket::kTypeLobby), nullptr);
    }

    RawPeer rawHost {0x7007};
    uint16_t hostPort = 0;
    unsigned connection = 0;
};

TEST_F(JoinedLobby, TheHostsLobbyStateBecomesTheSetupWithThisDevicesSeat)
{
    LobbyPacket state(LobbyPacket::kLobbyState);
    state.setBoardName("Harbour");
    state.m_cStartingSeat = 2;
    // Seat 2 carries kHostId, the net id SessionTest::SetUp gives this device, so the session must
    // take seat 2 as its own; seat 0 is the raw host's 0x7007.
    const int32_t ids[4] = {0x7007, 0, kHostId, 0x6002};
    for (int i = 0; i < 4; ++i) {
        LobbyPacket::Seat& seat = *state.getSeat(i);
        seat.m_cIndex = uint8_t(i);
        // Seat 1 is unused, seat 3 is a computer and only seat 0 is ready; the checks below map
        // these to inGame, human and extraFlag1.
        seat.m_cInUse = i != 1;
        seat.m_cComputer = i == 3;
        seat.m_cLevel = 3;
        seat.m_iNetId = ids[i];
        seat.m_Token = "Kite";
        seat.m_cReady = i == 0;
    }
    // Eight bytes are the four UTF-16 units of "Ada" and its terminator.
    std::memcpy(state.getSeat(2)->m_Name, u"Ada", 8);
    rawHost.send(state, connection);
    ASSERT_TRUE(pumpUntil([] { return UIManager::m_GameSetupData.ownSeat == 2; }));
    const GameSetupData& setup = UIManager::m_GameSetupData;
    EXPECT_EQ(setup.environmentName, "Harbour");
    EXPECT_EQ(setup.startingSeat, 2);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(setup.slots[i].clientId, ids[i]);
        EXPECT_EQ(setup.slots[i].inGame, i != 1);
        EXPECT_EQ(setup.slots[i].human, i != 3);
        EXPECT_EQ(setup.slots[i].tokenName, "Kite");
        EXPECT_EQ(setup.slots[i].extraFlag1, i == 0);
    }
    EXPECT_EQ(std::u16string(setup.slots[2].name), u"Ada");

    // The granted seat takes the client into the game settings.
    LobbyPacket granted(LobbyPacket::kSeatGranted);
    granted.m_cSeatGranted = 1;
    rawHost.send(granted, connection);
    ASSERT_TRUE(pumpUntil([&] { return controller->getState() == 10; }));
    // The server version comes from the 6 the raw host sent in its handshake.
    EXPECT_EQ(session->m_uServerNetVersion, 6u);
    EXPECT_TRUE(controller->game().isNetworkGame());
    EXPECT_FALSE(controller->isServer());
}
