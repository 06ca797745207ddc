// The application as the program runs it, off-screen at 1280x720 on Mesa's
// software rasteriser and a virtual clock: the staged loader's steps (each
// step's time, the three slowest named) and then the frame time of the
// running game (four computer seats at the controller's table), against a
// frame that only clears and presents the same surface.

#include "app/ComputerTable.h"
#include "gfx/gles/OpenGLES20.h"
#include "platform/audio/AudioSink.h"
#include "platform/gl/GlContext.h"
#include "platform/os/CallRecord.h"
#include "platform/os/FrameClock.h"
#include "platform/os/StoragePaths.h"
#include "shell/framework/main/StartupHooks.h"
#include "shell/game/GameApplication.h"
#include "shell/game/app/GameStartupHooks.h"
#include "shell/game/app/VantryAppDelegate.h"
#include "shell/game/app/VantryEAGLView.h"
#include "shell/host/AppDelegate.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned kWidth = 1280;
constexpr unsigned kHeight = 720;
// The number of load steps from kFirstLoadStep up to but not including kLoadedStep; it is the
// length of the array from loadStepSeconds.
constexpr int kLoadSteps = VantryEAGLView::kLoadedStep - VantryEAGLView::kFirstLoadStep;

// The same virtual clock drives the launch options and the app delegate's absolute time.
Platform::Os::VirtualFrameClock sClock;

// One launch for the whole run: the object layer's shutdown is final.
struct Game {
    std::unique_ptr<Qorv::Brisel::AppDelegate> delegate;
    std::unique_ptr<ComputerTable> table;

    // Turns off call recording, points the bundle and data directories, selects a null audio sink
    // and sets the startup hooks before launching headless. If the launch fails, delegate is reset
    // and no table is made, and the benchmarks check delegate.
    Game()
    {
        Platform::Os::CallRecord::SetEnabled(false);
        Platform::Os::StoragePaths::SetBundleDirectory(DAVIVOV_BUNDLE_DIR);
        const std::string data
            = Platform::Os::StoragePaths::TemporaryDirectory() + "/davivov-bench";
        Platform::Os::StoragePaths::SetDataDirectory(data.c_str());
        Platform::Audio::SinkSettings sink;
        sink.mKind = Platform::Audio::SinkKind::kNull;
        Platform::Audio::SelectAudioSink(sink);
        VantryAppDelegate::s_pfnAbsoluteTime
            = [] { return double(sClock.NowNanoseconds()) * 1e-9; };
        Qorv::Brisel::SetStartupHooks(Qorv::VantryDavivov::GameStartupHooks());
        Qorv::Brisel::HostLaunchOptions options;
        options.surface = Platform::Gl::SurfaceKind::kHeadless;
        options.width = kWidth;
        options.height = kHeight;
        options.clock = &sClock;
        delegate = std::make_unique<Qorv::Brisel::AppDelegate>();
        if (!delegate->didFinishLaunchingWithOptions(options)) {
            std::fprintf(stderr, "no headless GL\n");
            delegate.reset();
            return;
        }
        table = std::make_unique<ComputerTable>(HeadlessOptions(), nullptr);
        // The table is registered as an update listener, so it advances with the application's
        // updates.
        Qorv::VantryDavivov::GameApplication::mApplication->AddUpdateListener(table.get());
    }
    // One frame is one pass of the delegate's run loop.
    void Frame() { delegate->runLoop()->RunOnce(); }
    VantryEAGLView* View() const
    {
        return Qorv::VantryDavivov::GameApplication::mApplication->GetAppDelegate()->gameView();
    }
};

Game& TheGame()
{
    // A function-local static, so the game launches once, on first use, and BM_LoaderSteps and
    // BM_GameFrame share it.
    static Game game;
    return game;
}

void BM_LoaderSteps(benchmark::State& state)
{
    Game& game = TheGame();
    if (!game.delegate) {
        state.SkipWithError("no headless GL");
        return;
    }
    for (auto _ : state) {
        // Runs frames until the loader reaches kLoadedStep; with Iterations(1) this loop runs only
        // once.
        while (game.View()->loadStep() != VantryEAGLView::kLoadedStep)
            game.Frame();
    }
    const float* seconds = game.View()->loadStepSeconds();
    std::vector<int> order(kLoadSteps);
    for (int i = 0; i < kLoadSteps; ++i)
        order[i] = i;
    // Sorts the step indices by time, slowest first. The loop below reads order[0] through
    // order[2], so there must be at least three load steps.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return seconds[a] > seconds[b]; });
    double total = 0.0;
    for (int i = 0; i < kLoadSteps; ++i)
        total += seconds[i];
    state.counters["total_ms"] = total * 1e3;
    std::string label = "slowest steps:";
    for (int k = 0; k < 3; ++k) {
        // Adds kFirstLoadStep to turn the array index back into a step number.
        const int step = order[k] + VantryEAGLView::kFirstLoadStep;
        state.counters["step" + std::to_string(k + 1) + "_ms"] = seconds[order[k]] * 1e3;
        label += " " + std::to_string(step) + " ("
            + std::to_string(seconds[order[k]] * 1e3).substr(0, 6) + " ms)";
    }
    state.SetLabel(label);
}
BENCHMARK(BM_LoaderSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

// One frame of the game once the seats play.
void BM_GameFrame(benchmark::State& state)
{
    Game& game = TheGame();
    if (!game.delegate) {
        state.SkipWithError("no headless GL");
        return;
    }
    // Runs frames until the table has started and loading is done, so only frames of the running
    // game are timed; if BM_LoaderSteps ran first, loading is already complete.
    while (!game.table->started() || game.View()->loadStep() != VantryEAGLView::kLoadedStep)
        game.Frame();
    for (auto _ : state)
        game.Frame();
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// The reference: clear and present a surface of the same size.
void BM_ClearAndPresent(benchmark::State& state)
{
    Platform::Gl::GlContextOptions options;
    options.kind = Platform::Gl::SurfaceKind::kHeadless;
    options.width = kWidth;
    options.height = kHeight;
    std::string error;
    auto context = Platform::Gl::CreateGlContext(options, &error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    Qorv::Graphics::OpenGLES20 gl(nullptr, Qorv::Graphics::kGLESVersion20);
    for (auto _ : state) {
        // Each iteration makes the context current, clears the colour and depth buffers and
        // presents.
        context->MakeCurrent();
        gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        context->Present();
    }
}
BENCHMARK(BM_ClearAndPresent)->Unit(benchmark::kMicrosecond);

} // namespace
