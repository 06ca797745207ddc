// The davivov executable itself as two devices on loopback: one hosts a
// two-seat game (`--headless --host`), the other joins it (`--headless
// --join 127.0.0.1:PORT`, the port the host printed), each with its own
// data folder. Both must load the board, tell the same game line for line,
// from its start to the checksum of the saved game, and end with code 0.
//
// A few turns are played here; a longer soak is run by hand with
// DAVIVOV_LAN_TURNS set, for example
//   DAVIVOV_LAN_PROCESSES=1 DAVIVOV_LAN_TURNS=100 build/test/app/test_app
//     --gtest_filter=LanGameProcess.* (one command line)
// (the logs are left in lan-process-host.log and lan-process-guest.log in
// the build folder).

#include "netsession/DeviceProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kTurns = 4;

int Turns()
{
    const char* text = std::getenv("DAVIVOV_LAN_TURNS");
    const int turns = text != nullptr ? std::atoi(text) : 0;
    return turns > 0 ? turns : kTurns;
}

// A fresh data folder in the build folder.
std::string DataFolder(const char* role)
{
    const std::filesystem::path path
        = std::filesystem::path(DAVIVOV_TEST_OUTPUT_DIR) / (std::string("lan-process-") + role);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
}

// What the device told of its game: from the line that begins the game to
// the checksum of the saved game, without the trace lines of its areas.
struct Told {
    std::vector<std::string> game;
    std::string checksum;
    // The device said it has no board to show.
    bool boardMissing = false;
};

void Keep(Told& told, std::ofstream& log, const std::string& line)
{
    log << line << std::endl; // kept as it comes, should the run be stopped
    if (line.find("no board-elements set") != std::string::npos
        || line.find("the board's models lack") != std::string::npos)
        told.boardMissing = true;
    if (told.game.empty() && line.find(" begins.") == std::string::npos)
        return;
    if (line.empty() || line[0] == '[' || line.find(".cpp(") != std::string::npos)
        return;
    if (line.rfind("The saved game: ", 0) == 0)
        told.checksum = line;
    else if (told.checksum.empty())
        told.game.push_back(line);
}

std::vector<std::string> Args(const char* role, const std::string& data, int turns)
{
    return {"davivov", "--headless", "--seats", "2", "--turns", std::to_string(turns), "--data",
        data, role};
}

} // namespace

TEST(LanGameProcess, HostAndGuestTellOneGame)
{
    // Registered on its own, with the time two drawing devices need
    // (app.lan_game_processes).
    if (std::getenv("DAVIVOV_LAN_PROCESSES") == nullptr)
        GTEST_SKIP() << "run as app.lan_game_processes";
    const int turns = Turns();
    std::vector<std::string> hostArgs = Args("--host", DataFolder("host"), turns);
    DeviceProcess host = SpawnProgram(DAVIVOV_EXECUTABLE, hostArgs);
    ASSERT_NE(host.out, nullptr);
    const std::string hosting = ReadValue(host, "Hosting a game on port ");
    ASSERT_FALSE(hosting.empty()) << "the host never hosted";
    const int port = std::atoi(hosting.c_str());
    ASSERT_GT(port, 0);
    std::vector<std::string> guestArgs = Args("--join", DataFolder("guest"), turns);
    guestArgs.push_back("127.0.0.1:" + std::to_string(port));
    DeviceProcess guest = SpawnProgram(DAVIVOV_EXECUTABLE, guestArgs);
    ASSERT_NE(guest.out, nullptr);

    Told told[2];
    std::ofstream logs[2]
        = {std::ofstream(std::string(DAVIVOV_TEST_OUTPUT_DIR) + "/lan-process-host.log"),
            std::ofstream(std::string(DAVIVOV_TEST_OUTPUT_DIR) + "/lan-process-guest.log")};
    ReadAll({&host, &guest},
        [&](size_t device, const std::string& line) { Keep(told[device], logs[device], line); });
    EXPECT_EQ(FinishDevice(guest), 0);
    EXPECT_EQ(FinishDevice(host), 0);

    EXPECT_FALSE(told[0].boardMissing) << "the host loaded no board";
    EXPECT_FALSE(told[1].boardMissing) << "the guest loaded no board";
    ASSERT_FALSE(told[0].game.empty()) << "the host's game never began";
    EXPECT_FALSE(told[0].checksum.empty()) << "the host told no checksum";
    EXPECT_EQ(told[1].checksum, told[0].checksum);
    const size_t lines = std::max(told[0].game.size(), told[1].game.size());
    for (size_t i = 0; i < lines; ++i) {
        const std::string host = i < told[0].game.size() ? told[0].game[i] : "(nothing)";
        const std::string guest = i < told[1].game.size() ? told[1].game[i] : "(nothing)";
        ASSERT_EQ(guest, host) << "line " << i + 1 << " of the game";
    }
}
