// Entry of the davivov executable: the application starts as on a device
// (framework, game module, loader, game flow controller) and computer seats
// play a game through the controller, in a window or off-screen, while its
// log is printed; --rules-only plays with the rules model alone; --host and
// --join play one game on two or more devices over the local network.
#include "app/GameRun.h"
#include "app/HeadlessGame.h"
#include "app/LanAddress.h"
#include "net/vNetworkMgr.h"
#include "platform/os/StoragePaths.h"
#include "rules/GameType.h"
#include "rules/SeatCodes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void PrintUsage()
{
    std::printf("usage: davivov [options]\n"
                "  --seats N      seats at the table, 2 to 4 (default 4)\n"
                "  --strengths L  computer strength per seat, comma-separated easy, normal\n"
                "                 or hard (default normal,hard,easy,normal); sets the seats\n"
                "  --speed        play the speed board instead of the classic board\n"
                "  --speed-die    play the classic board with the speed die\n"
                "  --seed N       seed of the random generators (default 1)\n"
                "  --turns N      stop after N turns if nobody has won (default 2000)\n"
                "  --bundle DIR   the application bundle (default: next to the executable)\n"
                "  --data DIR     where saved data lives (default ~/.local/share/davivov, and\n"
                "                 ~/.local/share/davivov-guest for --join)\n"
                "  --headless     draw off-screen even when a display is there (off-screen\n"
                "                 frames follow a virtual clock and run as fast as they draw)\n"
                "  --frames DIR   write the first frame and every Nth after it as PNG into DIR\n"
                "  --frame-every N  the N of --frames (default 30)\n"
                "  --frame-count N  end after N frames\n"
                "  --host         host a game on the local network: this device plays seat 1,\n"
                "                 the next --guests seats wait for devices that join, the\n"
                "                 rest are computer seats of --strengths\n"
                "  --guests N     seats kept for devices that join a hosted game (default 1)\n"
                "  --join ADDRESS join the game hosted at ADDRESS (IPv4, with :PORT when the\n"
                "                 host says another port than 5001); the host sets the game up;\n"
                "                 a second device that joins from the same machine needs its\n"
                "                 own --data DIR\n"
                "  --rules-only   play with the rules model alone, without the application\n"
                "  --shell        the application (the default; kept for older scripts)\n"
                "  --version      print the version and exit\n");
}

// "easy,hard" -> levels {kAILevelEasy, kAILevelHard}; returns the seat
// count, or 0 when malformed.
int ParseStrengths(const char* text, int levels[kSeats])
{
    static const char* const kNames[] = {"easy", "normal", "hard"};
    int seats = 0;
    for (const char* at = text; seats < kSeats;) {
        const char* end = std::strchr(at, ',');
        const size_t length = end ? size_t(end - at) : std::strlen(at);
        int level = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::strlen(kNames[i]) == length && std::strncmp(at, kNames[i], length) == 0)
                level = kAILevelEasy + i;
        }
        if (level < 0)
            return 0;
        levels[seats++] = level;
        if (end == nullptr)
            return seats >= kMinSeatsInPlay ? seats : 0;
        at = end + 1;
    }
    return 0;
}

bool ParseNumber(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

// What is wrong with the LAN options, or null.
const char* LanProblem(const LanOptions& lan, int roles, bool rulesOnly, int seats)
{
    if (roles > 1)
        return "--host and --join go one at a time";
    if (lan.role != LanOptions::kLocal && rulesOnly)
        return "a LAN game needs the application, not --rules-only";
    if (lan.role == LanOptions::kHost && lan.guests >= seats)
        return "--guests must leave this device a seat (fewer than --seats)";
    return nullptr;
}

// A device that joins keeps its own saved data beside the default one, so
// that a host and a guest started from one home write two preference files.
void UseGuestDataDirectory()
{
    const std::string data = Platform::Os::StoragePaths::DataDirectory();
    if (!data.empty())
        Platform::Os::StoragePaths::SetDataDirectory((data + "-guest").c_str());
}

} // namespace

int main(int argc, char** argv)
{
    GameRunOptions run;
    HeadlessOptions& options = run.game;
    bool rulesOnly = false;
    bool dataGiven = false;
    int roles = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        long value = 0;
        if (std::strcmp(arg, "--help") == 0) {
            PrintUsage();
            return 0;
        } else if (std::strcmp(arg, "--version") == 0) {
            std::printf("davivov %s\n", DAVIVOV_VERSION);
            return 0;
        } else if (std::strcmp(arg, "--speed") == 0) {
            options.gameType = kGameTypeSpeedBoard;
        } else if (std::strcmp(arg, "--speed-die") == 0) {
            options.gameType = kGameTypeSpeedDie;
        } else if (std::strcmp(arg, "--strengths") == 0 && next
            && (value = ParseStrengths(next, options.strengths)) != 0) {
            options.seats = short(value);
            ++i;
        } else if (std::strcmp(arg, "--seats") == 0 && next
            && ParseNumber(next, kMinSeatsInPlay, kSeats, value)) {
            options.seats = short(value);
            ++i;
        } else if (std::strcmp(arg, "--seed") == 0 && next
            && ParseNumber(next, 0, 0x7fffffff, value)) {
            options.seed = unsigned(value);
            ++i;
        } else if (std::strcmp(arg, "--turns") == 0 && next
            && ParseNumber(next, 1, 1000000, value)) {
            options.maxTurns = int(value);
            ++i;
        } else if (std::strcmp(arg, "--host") == 0) {
            ++roles;
            run.lan.role = LanOptions::kHost;
        } else if (std::strcmp(arg, "--join") == 0 && next) {
            if (!ParseLanAddress(next, vNetworkMgr::kFirstPort, run.lan.host)) {
                std::fprintf(stderr,
                    "davivov: --join wants an IPv4 address such as 192.168.1.20 or "
                    "192.168.1.20:5002, not '%s'\n",
                    next);
                return 2;
            }
            ++roles;
            run.lan.role = LanOptions::kJoin;
            ++i;
        } else if (std::strcmp(arg, "--guests") == 0 && next
            && ParseNumber(next, 1, kSeats - 1, value)) {
            run.lan.guests = int(value);
            ++i;
        } else if (std::strcmp(arg, "--rules-only") == 0) {
            rulesOnly = true;
        } else if (std::strcmp(arg, "--shell") == 0) {
            rulesOnly = false;
        } else if (std::strcmp(arg, "--headless") == 0) {
            run.headless = true;
        } else if (std::strcmp(arg, "--frames") == 0 && next) {
            run.framesDirectory = next;
            ++i;
        } else if (std::strcmp(arg, "--frame-every") == 0 && next
            && ParseNumber(next, 1, 100000000, value)) {
            run.frameInterval = unsigned(value);
            ++i;
        } else if (std::strcmp(arg, "--frame-count") == 0 && next
            && ParseNumber(next, 1, 100000000, value)) {
            run.frameCount = unsigned(value);
            ++i;
        } else if (std::strcmp(arg, "--bundle") == 0 && next) {
            Platform::Os::StoragePaths::SetBundleDirectory(next);
            ++i;
        } else if (std::strcmp(arg, "--data") == 0 && next) {
            Platform::Os::StoragePaths::SetDataDirectory(next);
            dataGiven = true;
            ++i;
        } else {
            std::fprintf(stderr, "davivov: bad argument '%s'\n", arg);
            PrintUsage();
            return 2;
        }
    }
    if (const char* problem = LanProblem(run.lan, roles, rulesOnly, options.seats)) {
        std::fprintf(stderr, "davivov: %s\n", problem);
        return 2;
    }
    if (run.lan.role == LanOptions::kJoin && !dataGiven)
        UseGuestDataDirectory();
    if (rulesOnly)
        return PlayHeadlessGame(options, stdout);
    return RunGame(run, stdout);
}
