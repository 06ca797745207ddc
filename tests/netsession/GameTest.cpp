// The running game over the session: the host relays each device's actions
// to the others, acts only on what a device may do for its own seats, takes
// a dropped device back into its own seat (and nobody else into it), and
// keeps booted devices out.

#include "SessionFixture.h"

#include "flow/GameSetupData.h"
#include "flow/GameState.h"
#include "net/GamePacket.h"
#include "net/GameStatePacket.h"
#include "net/SyncGamePacket.h"

#include <chrono>
#include <cstring>
#include <thread>

using namespace Qorv::VantryDavivov;

class RunningGame : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        port = hostLobby();
        ASSERT_NE(port, 0);
        for (int i = 0; i < 3; ++i) {
            peers.push_back(seatPeer(0x8001 + i, 6));
            ASSERT_NE(peers.back(), nullptr);
        }
        settle(20);
        for (auto& peer : peers)
            peer->drain();
        NetGame& g = controller->game();
        g.setGameType(0);
        g.setNumPlayers(4);
        for (short s = 0; s < 4; ++s) {
            Player& p = *g.getPlayer(s);
            p.setHuman(true);
            p.setAILevel(2);
            p.setTokenName(std::string(kTokens[s]));
        }
        g.setStartingPlayer(0);
        g.startGame();
        g.nextTurn();
        // Each seat holds one square of its own (seat s: square kHeld[s]).
        for (short s = 0; s < 4; ++s)
            g.setPlayerAsPropertyOwner(s, kHeld[s]);
        for (short s = 0; s < 4; ++s) {
            const PlayerSelectData& slot = UIManager::m_GameSetupData.slots[s];
            g.seat(s).setClientId(unsigned(slot.clientId), true);
            g.seat(s).setConnectionId(unsigned(slot.connectionId));
        }
        controller->m_eState = kStateTurn;
        drainUI();
    }

    short seatOfPeer(size_t i) const { return short(seatOf(peers[i]->netId())); }

    static constexpr uint8_t kHeld[4] = {1, 3, 6, 8};

    // A seat mortgages a square, which it may do in any turn.
    static std::unique_ptr<GamePacket> mortgage(short seat, uint8_t square)
    {
        auto packet = std::make_unique<GamePacket>(kGameCmdMortgage, seat);
        packet->initPayload(2);
        packet->getData()[0] = square;
        return packet;
    }

    // A device with `netId` that shook hands and asked to come back.
    std::unique_ptr<RawPeer> askToReturn(int32_t netId)
    {
        std::unique_ptr<RawPeer> peer = connectPeer(netId, 6);
        if (!peer)
            return nullptr;
        SystemPacket request(kSysConnectRequest2);
        request.initPayload(20);
        std::memcpy(request.getData(), u"Back", 8);
        peer->send(request);
        return peer;
    }

    std::unique_ptr<SystemPacket> answerTo(RawPeer& peer)
    {
        std::unique_ptr<vPacket> p = receive(peer, vPacket::kTypeSystem);
        return std::unique_ptr<SystemPacket>(static_cast<SystemPacket*>(p.release()));
    }

    std::vector<std::unique_ptr<RawPeer>> peers;
};

TEST_F(RunningGame, AnActionIsRelayedToTheOthersButNeverBackToItsSender)
{
    const short seatA = seatOfPeer(0);
    peers[0]->send(*mortgage(seatA, kHeld[seatA]));
    for (size_t i : {1u, 2u}) {
        std::unique_ptr<vPacket> got = receive(*peers[i], vPacket::kTypeGame);
        ASSERT_NE(got, nullptr) << i;
        EXPECT_EQ(static_cast<GamePacket&>(*got).getCommand(), kGameCmdMortgage);
        EXPECT_EQ(static_cast<GamePacket&>(*got).getPlayerId(), seatA);
    }
    EXPECT_TRUE(controller->game().isPropertyMortgaged(kHeld[seatA]));
    settle();
    EXPECT_EQ(peers[0]->transport().popPacket(vPacket::kTypeGame), nullptr);
}

TEST_F(RunningGame, HostilePacketsChangeNoGame)
{
    RawPeer& a = *peers[0];
    const short seatB = seatOfPeer(1);
    const short seatC = seatOfPeer(2);
    // A mortgages for B: refused, not relayed.
    a.send(*mortgage(seatB, kHeld[seatB]));
    // Session commands only the host or the transport may make, and one
    // nobody makes.
    const int forbidden[]
        = {kSysClientDropped, kSysLostHost, kSysBoot, kSysPlayerLeft, kSysAccepted, 250};
    for (int command : forbidden)
        a.sendSystem(command, {seatC, peers[2]->netId(), 0, 0, 0, 0, 0});
    // For its own seat: a command nobody makes, and a build that counts 65535
    // squares in a payload with room for none.
    const short seatA = seatOfPeer(0);
    GamePacket unknown(GameCmd(99), seatA);
    unknown.initPayload(2);
    a.send(unknown);
    GamePacket build(kGameCmdBuild, seatA);
    build.initPayload(6);
    std::memset(build.getData(), 0xff, 2);
    a.send(build);
    // A's own action behind them still arrives: everything before it was read.
    a.send(*mortgage(seatA, kHeld[seatA]));
    std::unique_ptr<vPacket> atC = receive(*peers[2], vPacket::kTypeGame);
    ASSERT_NE(atC, nullptr);
    EXPECT_EQ(static_cast<GamePacket&>(*atC).getCommand(), kGameCmdMortgage);
    EXPECT_EQ(static_cast<GamePacket&>(*atC).getPlayerId(), seatA);
    EXPECT_FALSE(controller->game().isPropertyMortgaged(kHeld[seatB]));
    for (short sq = 0; sq < kSquares; ++sq)
        EXPECT_LE(controller->game().getPropertyHouses(sq), 0) << sq;
    const NetPlayer& c = controller->game().seat(seatC);
    EXPECT_EQ(c.getClientId(false), unsigned(peers[2]->netId()));
    EXPECT_TRUE(c.isHuman());
    EXPECT_NE(c.getConnectionId(), 0u);
    EXPECT_TRUE(controller->game().isNetworkGame());
}

TEST_F(RunningGame, ADroppedDeviceComesBackIntoItsSeatDuringAnAuction)
{
    const int32_t id = peers[0]->netId();
    const short seat = seatOfPeer(0);
    peers[0].reset();
    std::unique_ptr<SystemPacket> left = receiveSystem(*peers[1], kSysPlayerLeft);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->getData()[0], seat);
    NetPlayer& p = controller->game().seat(seat);
    EXPECT_FALSE(p.isHuman()) << "the computer plays the seat meanwhile";
    EXPECT_EQ(p.getClientId(false), unsigned(id)) << "kept for the device's return";

    std::unique_ptr<RawPeer> back = askToReturn(id);
    ASSERT_NE(back, nullptr);
    std::unique_ptr<SystemPacket> waiting = answerTo(*back);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->getCommand(), kSysWaiting);
    EXPECT_EQ(session->m_sRejoinSeat, seat);

    controller->m_eState = 31;
    controller->m_iAuctionState = 2;
    controller->m_iAuctionSeat = 1;
    session->AcceptPendingClient();
    std::unique_ptr<SystemPacket> accepted = receiveSystem(*back, kSysAccepted);
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(RawPeer::payloadInt(*accepted), 2);
    std::unique_ptr<vPacket> sync = receive(*back, vPacket::kTypeSync);
    ASSERT_NE(sync, nullptr);
    std::unique_ptr<SyncGamePacket> expected(controller->game().createSyncGamePacket(6));
    auto& got = static_cast<SyncGamePacket&>(*sync);
    ASSERT_EQ(got.getDataSize(), expected->getDataSize());
    EXPECT_EQ(std::memcmp(got.getData(), expected->getData(), size_t(got.getDataSize())), 0)
        << "the returning device gets the game as the host has it";
    std::unique_ptr<vPacket> state = receive(*back, vPacket::kTypeGameState);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(static_cast<GameStatePacket&>(*state).getState(), 31);
    EXPECT_EQ(static_cast<GameStatePacket&>(*state).getDataSize(), 32);
    for (size_t i : {1u, 2u}) {
        std::unique_ptr<SystemPacket> joined = receiveSystem(*peers[i], kSysPlayerJoined);
        ASSERT_NE(joined, nullptr);
        EXPECT_EQ(RawPeer::payloadInt(*joined, 2), id);
    }
    EXPECT_TRUE(p.isHuman());
    EXPECT_NE(p.getConnectionId(), 0u);
    EXPECT_FALSE(session->m_bPendingRejoin);
}

TEST_F(RunningGame, NobodyTakesOverALiveOrBootedSeat)
{
    // Another device claiming a seated device's net id while it plays.
    std::unique_ptr<RawPeer> impostor = askToReturn(peers[1]->netId());
    ASSERT_NE(impostor, nullptr);
    std::unique_ptr<SystemPacket> answer = answerTo(*impostor);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->getCommand(), kSysDenied);
    EXPECT_EQ(RawPeer::payloadInt(*answer), 0);
    EXPECT_EQ(session->m_sRejoinSeat, -1);

    // A booted device cannot come back.
    const int32_t id = peers[2]->netId();
    const short seat = seatOfPeer(2);
    const unsigned connection = controller->game().seat(seat).getConnectionId();
    session->BootClient(connection);
    std::unique_ptr<SystemPacket> boot = receiveSystem(*peers[2], kSysBoot);
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(RawPeer::payloadInt(*boot), 1);
    for (int i = 0; i < 6; ++i)
        frame(1.0f); // the boot takes effect after 5 s of the session's clock
    EXPECT_EQ(controller->game().seat(seat).getClientId(true), 0u);
    peers[2].reset();
    settle();
    std::unique_ptr<RawPeer> back = askToReturn(id);
    ASSERT_NE(back, nullptr);
    answer = answerTo(*back);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->getCommand(), kSysDenied);
}

// A client coming back into a running game: it waits for the host's word,
// then takes the game from the sync packet and continues in it; without the
// sync in time it leaves with its dialog.
class ReturningClient : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The game the host will send, made here and put away again.
        startGame(4);
        sync.reset(controller->game().createSyncGamePacket(6));
        controller->game().endGame(false, false);
        hostPort = rawHost.host();
        ASSERT_NE(hostPort, 0);
        session->handleEvent(kMpConnect, new HostAddress {0x7F000001, hostPort});
        std::unique_ptr<SystemPacket> hello = receiveSystem(rawHost, kSysVersionHandshake);
        ASSERT_NE(hello, nullptr);
        connection = hello->getConnectionId();
        rawHost.transport().serverAcceptClient(connection, 0, 0);
        rawHost.transport().setClientVersion(6, connection);
        rawHost.sendSystem(kSysVersionHandshake, {-1, 1, 6}, connection);
        ASSERT_NE(receiveSystem(rawHost, kSysConnectRequest), nullptr);
        rawHost.sendSystem(kSysWaiting, {}, connection);
        rawHost.sendSystem(kSysAccepted, {2}, connection);
        ASSERT_TRUE(pumpUntil([&] { return session->m_iAcceptCode == 2; }));
    }

    void TearDown() override
    {
        vNetworkMgr::setClockScale(1.0f);
        SessionTest::TearDown();
    }

    RawPeer rawHost {0x7007};
    uint16_t hostPort = 0;
    unsigned connection = 0;
    std::unique_ptr<SyncGamePacket> sync;
};

TEST_F(ReturningClient, TakesTheGameFromTheSyncAndContinuesInIt)
{
    EXPECT_FALSE(controller->game().isGameRunning());
    rawHost.send(*sync, connection);
    ASSERT_TRUE(pumpUntil([&] { return calls("Screen30::ContinueAsClient()") == 1; }));
    EXPECT_TRUE(controller->game().isGameRunning());
    EXPECT_TRUE(session->m_bResumedSession);
    EXPECT_EQ(session->transport()->getLostHostCountdown(), -1.0f);
}

TEST_F(ReturningClient, WithoutTheSyncInTimeItLeavesWithItsDialog)
{
    vNetworkMgr::setClockScale(100.0f); // the transport's 15 s pass in 0.15 s
    ASSERT_TRUE(pumpUntil([&] { return !controller->game().isNetworkGame(); }));
    EXPECT_EQ(dialogText(), localised(3112564296u));
    EXPECT_FALSE(controller->game().isGameRunning());
    EXPECT_EQ(controller->m_eDeferredState, -1);
}
