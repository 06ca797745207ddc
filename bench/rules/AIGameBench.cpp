// Whole headless games of four computer seats per second, against the
// scripted-seat game of the scenario tests as the reference of the same run
// (compare BM_ComputerGame/<type> with BM_ScriptedGame/<type>), and the
// slowest single DoTurn, MakeAuctionBid and AskApproveTrade call seen over a
// series of games (counters in microseconds of processor time).
// The bundle is taken from $DAVIVOV_BUNDLE, else <build>/bundle.
#include "../ThreadCpuClock.h"

#include "board/BoardManager.h"
#include "platform/os/StoragePaths.h"
#include "rules/AIGameDriver.h"
#include "rules/AIPlayer.h"
#include "rules/NetGame.h"
#include "rules/RulePackHeader.h"
#include "rules/ScriptedGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Qorv::VantryDavivov::AIGameDriver;
using Qorv::VantryDavivov::AIPlayer;
using Clock = ThreadCpuClock;

// Returns $DAVIVOV_BUNDLE when it is set; otherwise it strips two path components from the
// executable path: /x/build/bench/tool becomes /x/build/bench, then /x/build, and "/bundle" is
// appended.
std::string bundleDirectory()
{
    if (const char* env = std::getenv("DAVIVOV_BUNDLE"))
        return env;
    std::string exe = Platform::Os::StoragePaths::ExecutablePath();
    exe = exe.substr(0, exe.rfind('/')); // .../bench
    return exe.substr(0, exe.rfind('/')) + "/bundle";
}

const std::vector<char>& pack()
{
    // The static initializer reads the pack once per process and sets the bundle directory before
    // that read. A missing file gives an empty vector, and Table treats that as failure.
    static const std::vector<char> bytes = [] {
        Platform::Os::StoragePaths::SetBundleDirectory(bundleDirectory().c_str());
        std::ifstream in(
            bundleDirectory() + "/ResourceFolder/BoardElements/Devavor/pack.bin", std::ios::binary);
        return std::vector<char>(
            std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// One board and one game wired together, with the rule pack loaded into both; ok stays false when
// the pack is empty or loadRulePack fails.
struct Table {
    BoardManager board;
    NetGame game;
    bool ok = false;
    Table()
    {
        // The board is attached to the game before the rule pack is loaded into the two of them.
        game.setBoardManager(&board);
        RulePackHeader header;
        ok = !pack().empty() && loadRulePack(pack().data(), pack().size(), header, board, game);
    }
};

// Every seed comes from one counter, so runs repeat: seed 1 gives cSeed 18 and auctionMode 2, seed
// 2 gives 31 and 3, and seed 3 gives 44 and 1.
AIGameDriver::Config configFor(int type, unsigned seed)
{
    AIGameDriver::Config c;
    c.gameType = type;
    c.mtSeed = seed;
    c.cSeed = int(seed * 13 + 5);
    c.auctionMode = int(seed % 3) + 1; // sealed, rising, runner-up
    return c;
}

void BM_ComputerGame(benchmark::State& state)
{
    const int type = int(state.range(0));
    unsigned seed = 1;
    long turns = 0, stalled = 0, capped = 0;
    // Each iteration loads a fresh table and plays one whole game with the next seed, so the
    // timing includes loading the rule pack.
    for (auto _ : state) {
        Table t;
        if (!t.ok) {
            state.SkipWithError("bundle rule pack missing");
            return;
        }
        AIGameDriver d(t.game);
        d.start(configFor(type, seed++));
        turns += d.run();
        stalled += d.isStalled() ? 1 : 0;
        capped += d.reachedTurnCap() ? 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
    // turns/game and no_winner are averages per game over all iterations; stalled is a plain count
    // of stalled games.
    state.counters["turns/game"] = double(turns) / double(state.iterations());
    state.counters["stalled"] = double(stalled);
    state.counters["no_winner"] = double(capped) / double(state.iterations());
}
BENCHMARK(BM_ComputerGame)->Arg(0)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_ScriptedGame(benchmark::State& state)
{
    const int type = int(state.range(0));
    unsigned seed = 1;
    for (auto _ : state) {
        Table t;
        if (!t.ok) {
            state.SkipWithError("bundle rule pack missing");
            return;
        }
        // The scripted game fixes four seats and derives its seeds the same way, but it sets no
        // auction mode.
        ScriptedGame run(t.game);
        ScriptedGame::Config c;
        c.seats = 4;
        c.gameType = type;
        c.mtSeed = seed;
        c.cSeed = int(seed++ * 13 + 5);
        run.start(c);
        run.run();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScriptedGame)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

// Opens a trade of one square each between the seat on turn and the next
// seat still playing and times that seat's answer; the trade is then dropped.
double timeTradeAnswer(NetGame& g)
{
    // Searches forward from seat a, wrapping around, for the first seat that is not bankrupt; with
    // four seats and a = 3 it tries 0, 1, then 2. When no seat is found, or initTrade refuses, the
    // result is 0, which cannot raise a maximum.
    const short a = g.getCurrentPlayerID();
    short b = -1;
    for (short i = 1; i < g.getNumPlayers() && b < 0; ++i) {
        const short s = short((a + i) % g.getNumPlayers());
        if (!g.getPlayer(s)->isBankrupt())
            b = s;
    }
    if (b < 0 || !g.initTrade(a, b))
        return 0.0;
    // Flags every square owned by either seat that has no houses on it.
    for (short sq = 0; sq < g.getBoardSize(); ++sq) {
        const short o = g.getPropertyOwner(sq);
        if ((o == a || o == b) && g.getPropertyHouses(sq) == 0)
            g.flagPropertyForTrade(sq, true);
    }
    // Only the answer is timed, on the thread's CPU clock. The trade is cancelled afterwards so
    // that the game goes on from the state it was in.
    const Clock::time_point t0 = Clock::now();
    benchmark::DoNotOptimize(g.seat(b).AskApproveTrade());
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    g.cancelTrade();
    return us;
}

void BM_SlowestDecisions(benchmark::State& state)
{
    // Indexed by decision kind: 0 for DoTurn, 1 for MakeAuctionBid, 2 for the trade answers timed
    // through onTurnEnd.
    double slowest[3] = {0, 0, 0};
    unsigned seed = 1;
    for (auto _ : state) {
        for (int type : {0, 3, 4}) {
            Table t;
            if (!t.ok) {
                state.SkipWithError("bundle rule pack missing");
                return;
            }
            AIGameDriver d(t.game);
            Clock::time_point began;
            // Called once before a decision, with after false, which stamps the start time, and
            // once after it, which measures the time and keeps the maximum for that kind.
            d.onDecision = [&](int kind, short, bool after) {
                if (!after) {
                    began = Clock::now();
                    return;
                }
                const double us
                    = std::chrono::duration<double, std::micro>(Clock::now() - began).count();
                slowest[kind] = std::max(slowest[kind], us);
            };
            d.onTurnEnd = [&](AIGameDriver& run) {
                // On every seventh turn, a trade answer is also timed against the game's current
                // state.
                if (run.turns() % 7 == 0)
                    slowest[2] = std::max(slowest[2], timeTradeAnswer(run.game()));
            };
            d.start(configFor(type, seed++));
            d.run();
        }
    }
    state.counters["max_DoTurn_us"] = slowest[0];
    state.counters["max_MakeAuctionBid_us"] = slowest[1];
    state.counters["max_AskApproveTrade_us"] = slowest[2];
}
// Twenty iterations, each playing one game of each of the three types.
BENCHMARK(BM_SlowestDecisions)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
