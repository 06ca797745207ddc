// Loading the sample bundle's classic board on a headless 1280 x 720
// context: the time of each of the loader's six steps, as counters of one
// run (compare the steps with each other), and the whole load.
#include "../engine/EngineBenchGl.h"
#include "BoardBenchSetup.h"

#include "board/BoardManager.h"
#include "board/scene/SceneManager.h"
#include "engine/txbuffer/TXBufferAllocator.h"
#include "engine/txfile/TXFileManager.h"
#include "engine/txfile/TXResourceManager.h"
#include "engine/txscene/TXSceneGraph.h"
#include "rules/NetGame.h"
#include "shell/catalogue/ResourceManager.h"
#include "shell/content/ContentManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

void BM_BoardLoadingSteps(benchmark::State& state)
{
    // Skips the run before any setup when the shared context has no renderer.
    if (EngineBench::SharedGl().renderer == nullptr) {
        state.SkipWithError("no headless GL");
        return;
    }
    // All setup happens once per run, outside the timed loop.
    ContentManager* content = StartBoardBench();
    tarnex::TXSceneGraph graph;
    graph.init();
    SceneManager scene(&graph);
    NetGame game;
    auto board = std::make_unique<BoardManager>();
    game.setBoardManager(board.get());
    // Without the rule pack, the run is skipped.
    if (!LoadBundleRulePack(*content, *board, game)) {
        state.SkipWithError("the bundle's rule pack did not load");
        return;
    }
    game.setNumPlayers(4);
    game.init();
    game.m_RuleSetName = "Devavor";
    game.m_EnvironmentName = "Kitchen";
    board->init(nullptr, &game, &scene, nullptr);

    // One accumulator per loading step; kLoadingReady serves as the step count, so steps run 0 to
    // kLoadingReady − 1.
    double seconds[BoardManager::kLoadingReady] = {};
    for (auto _ : state) {
        // Each iteration restarts loading, then calls updateLoading once per step and times each
        // call separately with the steady clock.
        board->startGame();
        for (int step = 0; step < BoardManager::kLoadingReady; ++step) {
            const Clock::time_point start = Clock::now();
            board->updateLoading(1.0f / 30);
            seconds[step] += std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    for (int step = 0; step < BoardManager::kLoadingReady; ++step) {
        // kAvgIterations divides each sum by the iteration count; for example, 50 ms for step 0
        // over 5 runs reports 10 ms.
        state.counters["step" + std::to_string(step) + "_ms"]
            = benchmark::Counter(seconds[step] * 1000.0, benchmark::Counter::kAvgIterations);
    }
    // The board goes before the graph it was built on, and then the engine singletons and the
    // catalogue's resources are released.
    board.reset();
    graph.reset();
    tarnex::TXResourceManager::destroy();
    tarnex::TXBufferAllocator::shutdown();
    tarnex::TXFileManager::shutdown();
    Qorv::VantryDavivov::ResourceManager::Get()->ClearResources();
}
// A fixed five loads, since each one is long.
BENCHMARK(BM_BoardLoadingSteps)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
