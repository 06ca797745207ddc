/*
 * Runs the application through the platform shell's app delegate. It sets the game's start-up
 * hooks and picks a headless or automatic GL surface. When the run is off-screen (asked for, or no
 * display variable set), a virtual frame clock drives both the launch options and the delegate's
 * absolute-time function. The table from MakeTable listens for the game application's updates
 * while delegate.Run() loops. Afterwards tracing and hooks are torn down and the clock pointer is
 * cleared.
 */
#include "app/GameRun.h"

#include "app/ComputerTable.h"
#include "engine/txutility/TXUtil.h"
#include "platform/audio/AudioSink.h"
#include "platform/gl/GlContext.h"
#include "platform/os/CallRecord.h"
#include "platform/os/Environment.h"
#include "platform/os/FrameClock.h"
#include "shell/framework/main/StartupHooks.h"
#include "shell/framework/trace/LogFormatter.h"
#include "shell/game/GameApplication.h"
#include "shell/game/app/GameStartupHooks.h"
#include "shell/game/app/VantryAppDelegate.h"
#include "shell/host/AppDelegate.h"

#include <memory>

namespace {

// Off-screen frames follow a virtual clock: each frame is 1/30 s of game
// time, drawn as fast as the machine can.
Platform::Os::IFrameClock* sClock = nullptr;

// Converts the virtual clock's nanoseconds to seconds, so 1500000000 ns gives 1.5; sClock must
// already be set, which RunGame does before installing this function.
double ClockSeconds()
{
    return double(sClock->NowNanoseconds()) * 1e-9;
}

// Where a display is there the GL service makes a window.
bool HasDisplay()
{
    // Only a non-empty value counts, so DISPLAY set to "" is treated as no display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = Platform::Os::Environment::Get(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

void SelectAudioOutput(bool window)
{
    Platform::Audio::SinkSettings sink;
    // Sound goes through SDL only when a window exists; off-screen runs use the null sink.
    sink.mKind = window ? Platform::Audio::SinkKind::kSdl : Platform::Audio::SinkKind::kNull;
    Platform::Audio::SelectAudioSink(sink);
}

} // namespace

int RunGame(const GameRunOptions& options, std::FILE* out)
{
    // The stand-ins' call records are for tests; a whole game would pile
    // them up.
    Platform::Os::CallRecord::SetEnabled(false);
    tarnex::TXUtil::seedForReplay(options.game.seed, int(options.game.seed));
    // Set before the delegate launches and cleared only after tracing has shut down.
    Qorv::Brisel::SetStartupHooks(Qorv::VantryDavivov::GameStartupHooks());

    Qorv::Brisel::HostLaunchOptions launch;
    launch.surface = options.headless ? Platform::Gl::SurfaceKind::kHeadless
                                      : Platform::Gl::SurfaceKind::kAuto;
    // Made even for windowed runs so it outlives the delegate, which may hold its pointer through
    // launch.clock.
    auto virtualClock = std::make_unique<Platform::Os::VirtualFrameClock>();
    // A windowed request with no display also runs off-screen: the surface stays kAuto but frames
    // follow the virtual clock.
    const bool offScreen = options.headless || !HasDisplay();
    if (offScreen) {
        launch.clock = virtualClock.get();
        sClock = virtualClock.get();
        VantryAppDelegate::s_pfnAbsoluteTime = ClockSeconds;
    }
    SelectAudioOutput(!offScreen);
    launch.framesDirectory = options.framesDirectory;
    launch.frameInterval = options.frameInterval;
    launch.frameLimit = options.frameCount;
    std::unique_ptr<ComputerTable> table = MakeTable(options.game, options.lan, out);
    // Stays 1 only on the early return; otherwise the delegate's run loop supplies the exit code.
    int code = 1;
    {
        Qorv::Brisel::AppDelegate delegate;
        if (!delegate.didFinishLaunchingWithOptions(launch)) {
            std::fprintf(stderr, "davivov: no window or off-screen GL context could be made\n");
            return 1;
        }
        // The table is updated only when a game application exists.
        if (auto* application = Qorv::VantryDavivov::GameApplication::mApplication)
            application->AddUpdateListener(table.get());
        code = delegate.Run();
    }
    Qorv::Brisel::ShutdownTraceSystem();
    Qorv::Brisel::SetStartupHooks(nullptr);
    sClock = nullptr;
    // If the table never finished and no frame limit ended the run, it stopped early, for example
    // through a closed window; this is reported, but the exit code is left unchanged.
    if (!table->finished() && options.frameCount == 0)
        std::fprintf(stderr, "davivov: the game ended before it was over\n");
    return code;
}
