// A host and three clients as separate processes on loopback: each device
// has its own net id, the clients are given the host's port by hand, they
// join, get ready, receive the game and each act for its seat; every device
// then holds the same saved game. Then one client is killed and started
// again: it is told to wait, gets the game, continues in it, and all four
// hold the same game once more. The devices are this test program run again
// with DAVIVOV_SESSION_ROLE set (the test SessionDevice.Run).

#include "DeviceProcess.h"
#include "SessionFixture.h"

#include "engine/txutility/TXUtil.h"
#include "flow/GameSetupData.h"
#include "flow/GameState.h"
#include "flow/UIEvents.h"
#include "net/vNetFuns.h"
#include "platform/os/Clock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using namespace Qorv::VantryDavivov;

namespace {

const char* Role()
{
    return std::getenv("DAVIVOV_SESSION_ROLE");
}

int EnvInt(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr ? int(std::strtol(v, nullptr, 0)) : 0;
}

// The squares the three clients hold from the start and mortgage, by seat.
constexpr uint8_t kHeldSquares[4] = {0, 1, 3, 6};

uint64_t FixedWallClock()
{
    return 1700000000ull * 1000000000ull;
}

// Devices stay until every one has reported its saved game (a device that
// left earlier would change the others' games).
bool StayUntilAllReported()
{
    const char* path = std::getenv("DAVIVOV_SESSION_DONE");
    return path != nullptr && access(path, F_OK) == 0;
}

DeviceProcess Spawn(const char* role, int netId, int port, const std::string& done)
{
    return SpawnDevice("SessionDevice.Run",
        {{"DAVIVOV_SESSION_ROLE", role}, {"DAVIVOV_SESSION_NETID", std::to_string(netId)},
            {"DAVIVOV_SESSION_PORT", std::to_string(port)}, {"DAVIVOV_SESSION_DONE", done}});
}

} // namespace

class SessionDevice : public SessionTest {
protected:
    // The saved game as every device must hold it.
    std::string blobHash()
    {
        std::vector<char> blob(Game::kSaveBufferSize);
        const int n = controller->game().saveGame(blob.data(), 6, false);
        return std::to_string(n) + ":"
            + std::to_string(tarnex::TXUtil::crc32(
                1, reinterpret_cast<const unsigned char*>(blob.data()), unsigned(n)));
    }

    bool allMortgaged()
    {
        for (int s = 1; s < 4; ++s) {
            if (!controller->game().isPropertyMortgaged(kHeldSquares[s]))
                return false;
        }
        return true;
    }

    void host()
    {
        port = hostLobby();
        ASSERT_NE(port, 0);
        std::printf("PORT %d\n", port);
        std::fflush(stdout);
        ASSERT_TRUE(pumpUntil([&] { return session->m_bAllReady != 0; }));
        NetGame& g = controller->game();
        g.setGameType(0);
        g.setNumPlayers(4);
        for (short s = 0; s < 4; ++s) {
            const PlayerSelectData& slot = UIManager::m_GameSetupData.slots[s];
            Player& p = *g.getPlayer(s);
            p.setHuman(true);
            p.setTokenName(std::string(kTokens[s]));
            g.seat(s).setClientId(unsigned(slot.clientId), true);
            g.seat(s).setConnectionId(unsigned(slot.connectionId));
            g.seat(s).setNetVersion(unsigned(slot.netVersion));
        }
        g.setStartingPlayer(0);
        g.startGame();
        for (short s = 1; s < 4; ++s)
            g.setPlayerAsPropertyOwner(s, kHeldSquares[s]);
        controller->m_eState = kStateTurn;
        ASSERT_TRUE(g.syncToServer());
        ASSERT_TRUE(pumpUntil([&] { return allMortgaged(); }));
        settle(30);
        std::printf("BLOB %s\n", blobHash().c_str());
        std::fflush(stdout);
        // A client is lost and comes back; the host admits it at the first
        // chance, as the controller's frame does.
        ASSERT_TRUE(pumpUntil([&] { return session->m_sDroppedSeat >= 0; }));
        const short seat = session->m_sDroppedSeat;
        std::printf("DROPPED %d\n", seat);
        std::fflush(stdout);
        ASSERT_TRUE(pumpUntil([&] {
            if (session->m_bPendingRejoin)
                session->AcceptPendingClient();
            return g.seat(seat).getConnectionId() != 0 && g.seat(seat).isHuman();
        }));
        report("BLOB2");
    }

    // Prints the saved game once the last packets have come in, then serves
    // until every device has reported.
    void report(const char* key)
    {
        settle(30);
        std::printf("%s %s\n", key, blobHash().c_str());
        std::fflush(stdout);
        pumpUntil(StayUntilAllReported);
    }

    bool everySeatHuman()
    {
        for (short s = 0; s < 4; ++s) {
            if (!controller->game().getPlayer(s)->isHuman())
                return false;
        }
        return true;
    }

    void client()
    {
        vNetFuns::setMyNetId(uint32_t(EnvInt("DAVIVOV_SESSION_NETID")));
        session->handleEvent(
            kMpConnect, new HostAddress {0x7F000001, uint16_t(EnvInt("DAVIVOV_SESSION_PORT"))});
        ASSERT_TRUE(pumpUntil([&] {
            return controller->getState() == 10 && UIManager::m_GameSetupData.ownSeat < 4;
        }));
        session->handleEvent(kMpSendReadiness, reinterpret_cast<void*>(uintptr_t(1)));
        ASSERT_TRUE(pumpUntil([&] { return controller->game().isGameRunning(); }));
        const short seat = UIManager::m_GameSetupData.ownSeat;
        controller->game().seat(seat).mortgageProperty(kHeldSquares[seat]);
        ASSERT_TRUE(pumpUntil([&] { return allMortgaged(); }));
        settle(30);
        std::printf("BLOB %s\n", blobHash().c_str());
        std::fflush(stdout);
        // Another client leaves (the computer plays its seat) and comes back.
        ASSERT_TRUE(pumpUntil([&] { return !everySeatHuman(); }));
        ASSERT_TRUE(pumpUntil([&] { return everySeatHuman(); }));
        report("BLOB2");
    }

    // The killed client started again: it joins as from the Wi-Fi menu (its
    // dialog up), is told to wait, takes the game and continues in it.
    void returning()
    {
        vNetFuns::setMyNetId(uint32_t(EnvInt("DAVIVOV_SESSION_NETID")));
        ui->enqueueEvent(kUiJoinWifiGame,
            new HostAddress {0x7F000001, uint16_t(EnvInt("DAVIVOV_SESSION_PORT"))});
        int frame = 0, waiting = -1, synced = -1, continued = -1;
        ASSERT_TRUE(pumpUntil([&] {
            ++frame;
            if (waiting < 0 && calls("Screen19::ReplaceText(4074385140)") > 0)
                waiting = frame;
            if (synced < 0 && controller->game().isGameRunning())
                synced = frame;
            if (continued < 0 && calls("Screen30::ContinueAsClient()") > 0)
                continued = frame;
            return continued >= 0;
        }));
        std::printf("ORDER %s\n",
            waiting > 0 && waiting < synced && synced <= continued ? "waiting sync rejoin"
                                                                   : "wrong");
        std::fflush(stdout);
        report("BLOB2");
    }
};

TEST_F(SessionDevice, Run)
{
    if (Role() == nullptr)
        GTEST_SKIP() << "one device of HostAndThreeClientProcessesPlayOneGame";
    Platform::Os::SetWallClockSource(&FixedWallClock);
    const std::string role = Role();
    if (role == "host")
        host();
    else if (role == "returning")
        returning();
    else
        client();
    Platform::Os::SetWallClockSource(nullptr);
}

TEST_F(SessionTest, HostAndThreeClientProcessesPlayOneGame)
{
    if (Role() != nullptr)
        GTEST_SKIP();
    const std::string done
        = std::string(DAVIVOV_TEST_OUTPUT_DIR) + "/netsession-done-" + std::to_string(getpid());
    std::remove(done.c_str());
    DeviceProcess host = Spawn("host", kHostId, 0, done);
    const std::string port = ReadValue(host, "PORT ");
    ASSERT_FALSE(port.empty());
    DeviceProcess clients[3];
    for (int i = 0; i < 3; ++i)
        clients[i] = Spawn("client", 0x9001 + i, std::stoi(port), done);
    std::string blobs[3];
    for (int i = 0; i < 3; ++i)
        blobs[i] = ReadValue(clients[i], "BLOB ");
    const std::string hostBlob = ReadValue(host, "BLOB ");
    ASSERT_FALSE(hostBlob.empty());
    for (const std::string& b : blobs)
        EXPECT_EQ(b, hostBlob);

    // The second client is killed and started again with its device id.
    // It comes back once the host has seen it go (until then its seat is
    // still held by its old connection, and nobody may take that over).
    kill(clients[1].pid, SIGKILL);
    FinishDevice(clients[1]);
    ASSERT_FALSE(ReadValue(host, "DROPPED ").empty());
    clients[1] = Spawn("returning", 0x9002, std::stoi(port), done);
    EXPECT_EQ(ReadValue(clients[1], "ORDER "), "waiting sync rejoin");
    for (int i = 0; i < 3; ++i)
        blobs[i] = ReadValue(clients[i], "BLOB2 ");
    const std::string hostBlob2 = ReadValue(host, "BLOB2 ");
    std::fclose(std::fopen(done.c_str(), "w"));
    for (DeviceProcess& d : clients)
        EXPECT_EQ(FinishDevice(d), 0);
    EXPECT_EQ(FinishDevice(host), 0);
    std::remove(done.c_str());
    ASSERT_FALSE(hostBlob2.empty());
    for (const std::string& b : blobs)
        EXPECT_EQ(b, hostBlob2);
}
