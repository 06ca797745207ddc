// The controller alone through a whole seeded game of four computer seats
// (update with its state polling; the presenter's events and the table's
// answers are not timed, nothing is drawn): frames per second and the
// slowest single frame, in processor time. BM_GamesToTheEnd plays seeded
// classic games through the controller and through the rules-only driver and
// reports the share of each that reached the turn limit without a winner (run
// it with --benchmark_filter=GamesToTheEnd; TMPDIR on a memory file system
// keeps the autosaves cheap).
#include "../ThreadCpuClock.h"
#include "ConnectedController.h"
#include "flow/ScriptedTable.h"

#include "board/BoardManager.h"
#include "engine/txutility/TXUtil.h"
#include "rules/AIGameDriver.h"
#include "rules/GameType.h"
#include "rules/NetGame.h"
#include "rules/RulePackHeader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Clock = ThreadCpuClock;
// The rules-only driver's turn limit.
constexpr int kTurnLimit = 3000;

struct GameRun {
    long frames = 0;
    double seconds = 0.0; // in the controller's update
    double slowest = 0.0;
    bool over = false;
};

GameRun PlayThroughController(int gameType, unsigned seed, bool timed)
{
    GameRun run;
    ConnectedController connected;
    if (!connected.ready)
        return run;
    GameController::s_options.tutorialMode = OptionsData::kTutorialsOff;
    tarnex::TXUtil::seedForReplay(seed, int(seed));
    ScriptedTable table(*connected.controller, *connected.ui);
    ScriptedTable::Seating seating;
    seating.gameType = gameType;
    table.start(seating);
    while (!table.over() && connected.controller->game().getTurnCount() <= kTurnLimit) {
        if (timed) {
            const auto start = Clock::now();
            table.update();
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            run.seconds += took;
            run.slowest = std::max(run.slowest, took);
        } else {
            table.update();
        }
        table.respond();
        ++run.frames;
    }
    run.over = table.over();
    return run;
}

void BM_ControllerGame(benchmark::State& state)
{
    const int gameType = int(state.range(0));
    long frames = 0;
    double seconds = 0.0, slowest = 0.0;
    for (auto _ : state) {
        const GameRun run = PlayThroughController(gameType, 11, true);
        if (!run.over) {
            state.SkipWithError("the game did not reach its end (bundle missing?)");
            return;
        }
        state.SetIterationTime(run.seconds);
        frames += run.frames;
        seconds += run.seconds;
        slowest = std::max(slowest, run.slowest);
    }
    state.counters["frames/game"] = double(frames) / double(state.iterations());
    state.counters["frames_per_s"] = double(frames) / seconds;
    state.counters["slowest_frame_ms"] = slowest * 1e3;
}
BENCHMARK(BM_ControllerGame)
    ->Arg(kGameTypeClassic)
    ->Arg(kGameTypeSpeedBoard)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

const std::vector<char>& RulePack()
{
    static const std::vector<char> bytes = [] {
        std::ifstream in(
            BundleDirectory() + "/ResourceFolder/BoardElements/Devavor/pack.bin", std::ios::binary);
        return std::vector<char>(
            std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

bool RulesOnlyGameReachesTheLimit(unsigned seed)
{
    BoardManager board;
    NetGame game;
    game.setBoardManager(&board);
    RulePackHeader header;
    if (RulePack().empty()
        || !loadRulePack(RulePack().data(), RulePack().size(), header, board, game))
        return false;
    Qorv::VantryDavivov::AIGameDriver driver(game);
    Qorv::VantryDavivov::AIGameDriver::Config config;
    config.mtSeed = seed;
    config.cSeed = int(seed);
    config.levels[0] = 1;
    config.levels[1] = 2;
    config.levels[2] = 3;
    config.levels[3] = 2;
    config.maxTurns = kTurnLimit;
    driver.start(config);
    driver.run();
    return driver.reachedTurnCap();
}

void BM_GamesToTheEnd(benchmark::State& state)
{
    const unsigned games = unsigned(state.range(0));
    for (auto _ : state) {
        int controllerCapped = 0, rulesCapped = 0;
        for (unsigned seed = 1; seed <= games; ++seed) {
            controllerCapped += PlayThroughController(kGameTypeClassic, seed, false).over ? 0 : 1;
            rulesCapped += RulesOnlyGameReachesTheLimit(seed) ? 1 : 0;
        }
        state.counters["controller_at_turn_limit"] = double(controllerCapped) / games;
        state.counters["rules_only_at_turn_limit"] = double(rulesCapped) / games;
    }
}
BENCHMARK(BM_GamesToTheEnd)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
