/*
 * Turns the executable's arguments into a CommandLine and then readies the folders it names.
 * ParseCommandLine walks argv once. --help and --version end the walk at once. Switches are
 * applied by TakeSwitch, and any other option must be one that TakesValue knows and must be
 * followed by its value, which TakeValue checks against kNumberOptions or its own parser before
 * storing it. Host and join requests are counted across the whole walk, and LanProblem judges the
 * LAN settings only after every argument is read. PrepareFolders reads the parsed bundle, data,
 * role and frame settings, sets the storage paths and returns the first folder problem as text.
 */
#include "app/CommandLine.h"

#include "app/LanAddress.h"
#include "net/vNetworkMgr.h"
#include "platform/os/FolderAccess.h"
#include "platform/os/StoragePaths.h"
#include "rules/GameType.h"
#include "rules/SeatCodes.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// A device that joins keeps its own saved data beside the default one, so
// that a host and a guest started from one home write two preference files.
void UseGuestDataDirectory()
{
    // An empty data directory is left as it is, rather than becoming a path made of the suffix
    // alone.
    const std::string data = Platform::Os::StoragePaths::DataDirectory();
    if (!data.empty())
        Platform::Os::StoragePaths::SetDataDirectory((data + "-guest").c_str());
}

// "easy,hard" -> levels {kAILevelEasy, kAILevelHard}; returns the seat
// count, or 0 when malformed.
int ParseStrengths(const char* text, int levels[kSeats])
{
    // A name's position is its level offset from kAILevelEasy, so "normal" becomes kAILevelEasy +
    // 1; this order must match the order of the level constants.
    static const char* const kNames[] = {"easy", "normal", "hard"};
    int seats = 0;
    // Each pass takes one comma-separated item. The loop also stops once kSeats levels are stored,
    // so a list longer than kSeats leaves the loop with an item still unread and returns 0.
    for (const char* at = text; seats < kSeats;) {
        const char* end = std::strchr(at, ',');
        // An item runs to the next comma or to the end. An empty item, as in "easy,,hard" or after
        // a trailing comma, has length 0, matches no name and makes the whole list malformed.
        const size_t length = end ? size_t(end - at) : std::strlen(at);
        int level = -1;
        for (int i = 0; i < 3; ++i) {
            // Both the length and the characters must agree, so neither "hardest" nor "eas" is
            // taken.
            if (std::strlen(kNames[i]) == length && std::strncmp(at, kNames[i], length) == 0)
                level = kAILevelEasy + i;
        }
        if (level < 0)
            return 0;
        levels[seats++] = level;
        // This is the last item. "easy" alone gives one seat, which is below kMinSeatsInPlay and
        // is refused.
        if (end == nullptr)
            return seats >= kMinSeatsInPlay ? seats : 0;
        at = end + 1;
    }
    return 0;
}

// Accepts only a base-10 text that strtol consumes to its end, without overflow and inside [low,
// high]. For example, "7" for --seats fails the range and "3x" fails on the leftover 'x'. value is
// written even when false is returned.
bool ParseNumber(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    // strtol reports overflow only through errno, so it is cleared first to tell a fresh ERANGE
    // from an old value.
    errno = 0;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && value >= low && value <= high;
}

// What is wrong with the LAN options, or null.
const char* LanProblem(const LanOptions& lan, int roles, bool rulesOnly, int seats)
{
    // roles counts every --host and --join seen, so giving --host twice is refused as well.
    if (roles > 1)
        return "--host and --join go one at a time";
    if (lan.role != LanOptions::kLocal && rulesOnly)
        return "a LAN game needs the application, not --rules-only";
    // For example, --seats 2 with --guests 2 is refused, since the hosting device must keep a
    // seat.
    if (lan.role == LanOptions::kHost && lan.guests >= seats)
        return "--guests must leave this device a seat (fewer than --seats)";
    return nullptr;
}

// The options that take a number: where it goes and its range.
struct NumberOption {
    const char* name;
    long low;
    long high;
};

// Each entry's bounds feed both the range check and the refusal message. A name listed here also
// makes TakesValue accept the option, and StoreNumber needs a branch for it.
constexpr NumberOption kNumberOptions[] = {
    {"--seats", kMinSeatsInPlay, kSeats},
    {"--seed", 0, 0x7fffffff},
    {"--turns", 1, 1000000},
    {"--guests", 1, kSeats - 1},
    {"--frame-every", 1, 100000000},
    {"--frame-count", 1, 100000000},
};

const NumberOption* FindNumberOption(const char* name)
{
    for (const NumberOption& option : kNumberOptions) {
        if (std::strcmp(option.name, name) == 0)
            return &option;
    }
    return nullptr;
}

// Every name not matched earlier is stored as --frame-count, so only names from kNumberOptions may
// reach here.
void StoreNumber(const char* name, long value, CommandLine& line)
{
    GameRunOptions& run = line.run;
    if (std::strcmp(name, "--seats") == 0)
        run.game.seats = short(value);
    else if (std::strcmp(name, "--seed") == 0)
        run.game.seed = unsigned(value);
    else if (std::strcmp(name, "--turns") == 0)
        run.game.maxTurns = int(value);
    else if (std::strcmp(name, "--guests") == 0)
        run.lan.guests = int(value);
    else if (std::strcmp(name, "--frame-every") == 0)
        run.frameInterval = unsigned(value);
    else
        run.frameCount = unsigned(value);
}

// Always returns false, so a caller can build the message and fail in one return.
bool Quoted(std::string& problem, const char* what, const char* value)
{
    problem = std::string(what) + ", not '" + value + "'";
    return false;
}

// An option with a value; false with `problem` when the value is wrong.
bool TakeValue(
    const char* name, const char* value, CommandLine& line, int& roles, std::string& problem)
{
    // An empty argument such as --data "" is refused here, before any option-specific parsing.
    if (*value == '\0') {
        problem = std::string(name) + " wants a value, not an empty text";
        return false;
    }
    // Number options are looked up first; any other name reaching here is one of TakesValue's text
    // options.
    if (const NumberOption* option = FindNumberOption(name)) {
        long number = 0;
        if (!ParseNumber(value, option->low, option->high, number)) {
            const std::string want = std::string(name) + " wants a whole number from "
                + std::to_string(option->low) + " to " + std::to_string(option->high);
            return Quoted(problem, want.c_str(), value);
        }
        StoreNumber(name, number, line);
    } else if (std::strcmp(name, "--strengths") == 0) {
        const int seats = ParseStrengths(value, line.run.game.strengths);
        if (seats == 0)
            return Quoted(problem,
                "--strengths wants 2 to 4 of easy, normal or hard, separated by commas", value);
        // The list also sets the seat count, so whichever of --strengths and --seats comes later
        // decides the seats.
        line.run.game.seats = short(seats);
    } else if (std::strcmp(name, "--join") == 0) {
        // A bare address gets vNetworkMgr::kFirstPort as its port.
        if (!ParseLanAddress(value, vNetworkMgr::kFirstPort, line.run.lan.host))
            return Quoted(problem,
                "--join wants an IPv4 address such as 192.168.1.20 or 192.168.1.20:5002", value);
        // Counted so that LanProblem can refuse --join given with --host or given twice.
        ++roles;
        line.run.lan.role = LanOptions::kJoin;
    } else if (std::strcmp(name, "--frames") == 0) {
        line.run.framesDirectory = value;
    } else if (std::strcmp(name, "--bundle") == 0) {
        line.bundleDirectory = value;
    } else {
        // Once TakesValue has admitted the name, only --data is left.
        line.dataDirectory = value;
    }
    return true;
}

bool TakesValue(const char* name)
{
    // Must name exactly the text options that TakeValue handles; a name missing here is refused as
    // unknown before TakeValue sees it.
    static const char* const kNames[] = {"--strengths", "--join", "--frames", "--bundle", "--data"};
    for (const char* known : kNames) {
        if (std::strcmp(known, name) == 0)
            return true;
    }
    return FindNumberOption(name) != nullptr;
}

// A switch without a value; false when `arg` is none.
bool TakeSwitch(const char* arg, CommandLine& line, int& roles)
{
    // --speed and --speed-die both set gameType, so the later one wins; likewise, the later of
    // --rules-only and --shell wins.
    if (std::strcmp(arg, "--speed") == 0)
        line.run.game.gameType = kGameTypeSpeedBoard;
    else if (std::strcmp(arg, "--speed-die") == 0)
        line.run.game.gameType = kGameTypeSpeedDie;
    else if (std::strcmp(arg, "--host") == 0) {
        ++roles;
        line.run.lan.role = LanOptions::kHost;
    } else if (std::strcmp(arg, "--rules-only") == 0)
        line.rulesOnly = true;
    else if (std::strcmp(arg, "--shell") == 0)
        line.rulesOnly = false;
    else if (std::strcmp(arg, "--headless") == 0)
        line.run.headless = true;
    else
        return false;
    return true;
}

std::string Problem(const char* what, const std::string& path, const std::string& why)
{
    return std::string(what) + " '" + path + "': " + why;
}

} // namespace

CommandLine::Action ParseCommandLine(
    int argc, const char* const* argv, CommandLine& line, std::string& problem)
{
    int roles = 0;
    // Index 0 is the program name. Options are read left to right, so an earlier bad option is
    // refused before a later --help is seen.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // --help and --version return without the LAN checks and ignore everything after them.
        if (std::strcmp(arg, "--help") == 0)
            return CommandLine::kHelp;
        if (std::strcmp(arg, "--version") == 0)
            return CommandLine::kVersion;
        // Switches are tried first; only a name that is not a switch goes on to the checks for
        // valued options.
        if (TakeSwitch(arg, line, roles))
            continue;
        if (!TakesValue(arg)) {
            problem = std::string("unknown option '") + arg + "'";
            return CommandLine::kRefused;
        }
        if (i + 1 == argc) {
            problem = std::string(arg) + " wants a value";
            return CommandLine::kRefused;
        }
        // argv[++i] consumes the value so that the loop skips it. A value that looks like an
        // option, as in --seats --host, is still taken as the value.
        if (!TakeValue(arg, argv[++i], line, roles, problem))
            return CommandLine::kRefused;
    }
    // Checked after the whole walk, when the role count and the final seat count are known.
    if (const char* lan = LanProblem(line.run.lan, roles, line.rulesOnly, line.run.game.seats)) {
        problem = lan;
        return CommandLine::kRefused;
    }
    return CommandLine::kPlay;
}

std::string PrepareFolders(const CommandLine& line)
{
    using namespace Platform::Os;
    // The bundle is checked and set only when given; otherwise StoragePaths keeps its own setting.
    if (!line.bundleDirectory.empty()) {
        const std::string why = ReadableFolderProblem(line.bundleDirectory);
        if (!why.empty())
            return Problem("--bundle", line.bundleDirectory, why);
        StoragePaths::SetBundleDirectory(line.bundleDirectory.c_str());
    }
    // An explicit --data wins over the guest suffix, so two joining devices on one machine can
    // each name their own folder.
    if (!line.dataDirectory.empty())
        StoragePaths::SetDataDirectory(line.dataDirectory.c_str());
    else if (line.run.lan.role == LanOptions::kJoin)
        UseGuestDataDirectory();
    // The rules alone save nothing; the application keeps options and games.
    if (!line.rulesOnly || !line.dataDirectory.empty()) {
        // Read back after it may have been set above, so the check sees the folder actually in
        // use. An empty path skips the check.
        const std::string data = StoragePaths::DataDirectory();
        const std::string why = WritableFolderProblem(data);
        if (!data.empty() && !why.empty())
            return Problem("cannot save in the data folder", data, why);
    }
    const std::string& frames = line.run.framesDirectory;
    if (!frames.empty()) {
        const std::string why = WritableFolderProblem(frames);
        if (!why.empty())
            return Problem("--frames cannot write into", frames, why);
    }
    // An empty string means every folder checked can be used.
    return {};
}

void PrintUsage(std::FILE* out)
{
    // The ranges and defaults here are plain text, separate from kNumberOptions, so a changed
    // range must be changed in both places.
    std::fprintf(out,
        "usage: davivov [options]\n"
        "  --seats N      seats at the table, 2 to 4 (default 4)\n"
        "  --strengths L  computer strength per seat, comma-separated easy, normal\n"
        "                 or hard (default normal,hard,easy,normal); sets the seats\n"
        "  --speed        play the speed board instead of the classic board\n"
        "  --speed-die    play the classic board with the speed die\n"
        "  --seed N       seed of the random generators (default 1)\n"
        "  --turns N      stop after N turns if nobody has won (default 2000)\n"
        "  --bundle DIR   the application bundle (default: next to the executable)\n"
        "  --data DIR     where saved data lives; it must take files (made when missing)\n"
        "                 (default ~/.local/share/davivov, and ~/.local/share/davivov-guest\n"
        "                 for --join)\n"
        "  --headless     draw off-screen even when a display is there (off-screen\n"
        "                 frames follow a virtual clock and run as fast as they draw);\n"
        "                 otherwise the game opens a 1280x720 window, which can be\n"
        "                 resized\n"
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
        "  --help         print this text and exit\n"
        "  --version      print the version and exit\n");
}
