// A long seeded LAN game as the davivov executable plays it (LanTable: the
// lobby through the session's events, each device's seat played through its
// controller), here with a host and two clients as separate processes on
// loopback and a computer seat the host plays. After every turn each device
// prints the checksum of its saved game; every device must hold the same
// game after every turn, through the trades, auctions, builds and mortgages
// of the seeded players. The devices are this test program run again with
// DAVIVOV_SESSION_ROLE set (the test LanDevice.Run); each writes its game's
// log to lan-game-<net id>.log in the build folder.

#include "DeviceProcess.h"
#include "SessionFixture.h"

#include "app/LanTable.h"
#include "app/SharedGameChecksum.h"
#include "engine/txutility/TXUtil.h"
#include "flow/GameState.h"
#include "net/vNetFuns.h"
#include "platform/os/Clock.h"
#include "rules/SquareCodes.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

namespace {

constexpr int kTurns = 400;
constexpr unsigned kSeed = 11;
constexpr int kHostNetId = 4097;
constexpr int kClientIds[2] = {8193, 8194};
// The host's computer seat is hard; the devices' seats choose as normal ones.
constexpr int kStrengths[kSeats] = {kAILevelNormal, kAILevelNormal, kAILevelNormal, kAILevelHard};

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

uint64_t FixedWallClock()
{
    return 1700000000ull * 1000000000ull;
}

// What the seeded players did, as one device saw it happen.
struct Actions {
    int auctions = 0;
    int trades = 0;
    int builds = 0;
    int mortgages = 0;
};

} // namespace

class LanDevice : public SessionTest {
protected:
    // The controller starts as the application's loader starts it: after
    // the rule pack, so that its house rules are the pack's.
    LanDevice() { connect = false; }

    void play()
    {
        controller->init(nullptr);
        // The rule set the application's loader selects.
        GameController::setSelectedRuleSet("Devavor");
        const bool hosting = Env("DAVIVOV_SESSION_ROLE") == "lan-host";
        const unsigned netId = unsigned(std::stoul(Env("DAVIVOV_LAN_NETID")));
        vNetFuns::setMyNetId(netId);
        // Each device its own dice.
        tarnex::TXUtil::seedForReplay(kSeed + netId, int(kSeed + netId));
        HeadlessOptions options;
        options.maxTurns = kTurns;
        std::copy(std::begin(kStrengths), std::end(kStrengths), options.strengths);
        LanOptions lan;
        lan.role = hosting ? LanOptions::kHost : LanOptions::kJoin;
        lan.guests = 2;
        lan.host = {0x7F000001, uint16_t(std::stoi("0" + Env("DAVIVOV_LAN_PORT")))};
        const std::string logPath
            = std::string(DAVIVOV_TEST_OUTPUT_DIR) + "/lan-game-" + std::to_string(netId) + ".log";
        std::FILE* log = std::fopen(logPath.c_str(), "w");
        ASSERT_NE(log, nullptr);
        LanTable table(options, lan, log);
        controller->m_eState = kStateMainMenu;
        run(table, hosting);
        std::fclose(log);
        std::printf("ACTIONS %d %d %d %d\n", m_Actions.auctions, m_Actions.trades, m_Actions.builds,
            m_Actions.mortgages);
        std::printf("END %d\n", controller->game().getWinnerID());
        std::fflush(stdout);
    }

    // Frames until the table is done. Until the game runs the session's
    // clock follows real time (its handshake waits for the peers); then each
    // frame is 1/30 s of game time. A device that sees no new turn for two
    // minutes gives up (a safety net, not a measure).
    void run(LanTable& table, bool hosting)
    {
        auto last = std::chrono::steady_clock::now();
        auto progress = last;
        bool portTold = false;
        bool seatTold = false;
        int turn = -1;
        while (!table.finished()
            && std::chrono::steady_clock::now() - progress < std::chrono::minutes(2)) {
            // The other devices share the machine.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            float dt = kFrame;
            if (!controller->game().isGameRunning()) {
                const auto now = std::chrono::steady_clock::now();
                dt = std::min(kFrame, std::chrono::duration<float>(now - last).count());
                last = now;
            }
            controller->update(dt);
            drainUI();
            if (hosting && !portTold && session->transport()->getListeningPort() != 0) {
                std::printf("PORT %u\n", unsigned(session->transport()->getListeningPort()));
                std::fflush(stdout);
                portTold = true;
            }
            if (!hosting && !seatTold && seatOf(int32_t(vNetFuns::getMyNetId())) >= 0) {
                std::printf("SEATED %d\n", seatOf(int32_t(vNetFuns::getMyNetId())));
                std::fflush(stdout);
                seatTold = true;
            }
            if (controller->game().isGameRunning() && controller->game().getTurnCount() != turn) {
                turn = controller->game().getTurnCount();
                progress = std::chrono::steady_clock::now();
                const SharedGameChecksum saved = ChecksumSharedGame(controller->game());
                std::printf("TURN %d %d:%08x\n", turn, saved.length, saved.crc);
                std::fflush(stdout);
            }
            notice();
            table.OnUpdate(nullptr);
        }
    }

    // Counts the kinds of action the game went through.
    void notice()
    {
        NetGame& g = controller->game();
        const int state = controller->getState();
        m_Actions.auctions += state == kStateAuction && m_iLastState != kStateAuction;
        m_iLastState = state;
        for (short sq = 0; sq < kSquares && g.isGameRunning(); ++sq) {
            const short owner = g.getPropertyOwner(sq);
            const short houses = g.getPropertyHouses(sq);
            const short before = m_asOwner[sq];
            // A square that passes between seats that both stay in the game.
            m_Actions.trades += before >= 0 && owner >= 0 && owner != before
                && !g.getPlayer(before)->isBankrupt();
            m_Actions.builds += houses > m_asHouses[sq] && houses > 0;
            m_Actions.mortgages += houses == kLevelMortgaged && m_asHouses[sq] != kLevelMortgaged;
            m_asOwner[sq] = owner;
            m_asHouses[sq] = houses;
        }
    }

    Actions m_Actions;
    int m_iLastState = -1;
    short m_asOwner[kSquares] = {};
    short m_asHouses[kSquares] = {};
};

TEST_F(LanDevice, Run)
{
    if (Env("DAVIVOV_SESSION_ROLE").rfind("lan-", 0) != 0)
        GTEST_SKIP() << "one device of HostAndTwoClientsHoldTheSameGameAfterEveryTurn";
    Platform::Os::SetWallClockSource(&FixedWallClock);
    play();
    Platform::Os::SetWallClockSource(nullptr);
}

namespace {

// A device's "TURN n checksum" lines and its last lines.
struct Report {
    std::map<int, std::string> turns;
    std::string actions;
    std::string end;

    void take(const std::string& line)
    {
        if (line.rfind("TURN ", 0) == 0) {
            const size_t space = line.find(' ', 5);
            turns[std::stoi(line.substr(5, space - 5))] = line.substr(space + 1);
        } else if (line.rfind("ACTIONS ", 0) == 0) {
            actions = line.substr(8);
        } else if (line.rfind("END ", 0) == 0) {
            end = line.substr(4);
        }
    }
};

} // namespace

TEST_F(SessionTest, HostAndTwoClientsHoldTheSameGameAfterEveryTurn)
{
    if (!Env("DAVIVOV_SESSION_ROLE").empty())
        GTEST_SKIP();
    DeviceProcess host = SpawnDevice("LanDevice.Run",
        {{"DAVIVOV_SESSION_ROLE", "lan-host"}, {"DAVIVOV_LAN_NETID", std::to_string(kHostNetId)}});
    const std::string port = ReadValue(host, "PORT ");
    ASSERT_FALSE(port.empty());
    // The clients join one after the other: which seat a device takes
    // decides whose dice roll for it, and with that the whole game.
    DeviceProcess clients[2];
    for (int i = 0; i < 2; ++i) {
        clients[i] = SpawnDevice("LanDevice.Run",
            {{"DAVIVOV_SESSION_ROLE", "lan-client"},
                {"DAVIVOV_LAN_NETID", std::to_string(kClientIds[i])}, {"DAVIVOV_LAN_PORT", port}});
        ASSERT_FALSE(ReadValue(clients[i], "SEATED ").empty());
    }
    Report reports[3];
    ReadAll({&host, &clients[0], &clients[1]},
        [&](size_t device, const std::string& line) { reports[device].take(line); });
    for (DeviceProcess& d : clients)
        EXPECT_EQ(FinishDevice(d), 0);
    EXPECT_EQ(FinishDevice(host), 0);

    const Report& hosted = reports[0];
    ASSERT_GT(hosted.turns.size(), 100u) << "a long game";
    ASSERT_FALSE(hosted.end.empty());
    for (const Report* client : {&reports[1], &reports[2]}) {
        EXPECT_EQ(client->end, hosted.end) << "the same winner";
        for (const auto& [turn, checksum] : hosted.turns) {
            auto it = client->turns.find(turn);
            ASSERT_NE(it, client->turns.end()) << "turn " << turn;
            ASSERT_EQ(it->second, checksum) << "the game after turn " << turn;
        }
    }
    int auctions = 0, trades = 0, builds = 0, mortgages = 0;
    ASSERT_EQ(
        std::sscanf(hosted.actions.c_str(), "%d %d %d %d", &auctions, &trades, &builds, &mortgages),
        4);
    EXPECT_GT(auctions, 0);
    EXPECT_GT(trades, 0);
    EXPECT_GT(builds, 0);
    EXPECT_GT(mortgages, 0);
}
