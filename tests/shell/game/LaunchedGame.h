#pragma once
// The application launched as the program launches it, off-screen on a
// virtual clock: the platform shell, the game's start-up hooks and module,
// the built bundle (or a small one of the test's own) and a temporary data
// folder. Frames run one per RunOnce. Skips the test where the host has no
// off-screen GL.

#include "platform/audio/AudioSink.h"
#include "platform/gl/FrameImage.h"
#include "platform/input/ScriptedEventSource.h"
#include "platform/os/CallRecord.h"
#include "platform/os/FrameClock.h"
#include "platform/os/StoragePaths.h"
#include "sdk/KorrinBaseCore.h"
#include "shell/framework/host/ES2Renderer.h"
#include "shell/framework/main/StartupHooks.h"
#include "shell/game/GameApplication.h"
#include "shell/game/app/GameStartupHooks.h"
#include "shell/game/app/VantryAppDelegate.h"
#include "shell/game/app/VantryEAGLView.h"
#include "shell/host/AppDelegate.h"
#include "ui/Lumora2D.h"
#include "ui/ScreenManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace GameTest {

class LaunchedGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        static std::atomic<int> counter {0};
        mData = std::filesystem::temp_directory_path()
            / ("davivov-game-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(mData);
        Platform::Os::StoragePaths::SetBundleDirectory(DAVIVOV_BUNDLE_DIR);
        Platform::Os::StoragePaths::SetDataDirectory(mData.c_str());
        // Quitting ends the services SDK for good; each launch brings a new one.
        KorrinBaseCore::revive();
        Platform::Os::CallRecord::SetEnabled(true);
        Platform::Os::CallRecord::Clear();
        Platform::Audio::SinkSettings sink;
        sink.mKind = Platform::Audio::SinkKind::kOffline;
        Platform::Audio::SelectAudioSink(sink);
        sClock = &mClock;
        VantryAppDelegate::s_pfnAbsoluteTime
            = [] { return double(sClock->NowNanoseconds()) * 1e-9; };
        Qorv::Brisel::SetStartupHooks(Qorv::VantryDavivov::GameStartupHooks());
    }
    void TearDown() override
    {
        mDelegate.reset();
        Qorv::Brisel::SetStartupHooks(nullptr);
        VantryAppDelegate::s_pfnAbsoluteTime = sDefaultClock;
        Qorv::VantryDavivov::Lumora2D::Destroy();
        Qorv::VantryDavivov::ScreenManager::Destroy();
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
        Platform::Os::StoragePaths::SetDataDirectory(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(mData, ignored);
    }

    // Launches with a window of `width` x `height` points; false when the
    // host cannot draw off-screen.
    bool Launch(unsigned width = 1280, unsigned height = 720)
    {
        mOptions.surface = Platform::Gl::SurfaceKind::kHeadless;
        mOptions.width = width;
        mOptions.height = height;
        mOptions.clock = &mClock;
        mOptions.events = &mEvents;
        mDelegate = std::make_unique<Qorv::Brisel::AppDelegate>();
        return mDelegate->didFinishLaunchingWithOptions(mOptions);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            mDelegate->runLoop()->RunOnce();
    }
    // The next frame presented, read back before it goes to the surface
    // (empty when the frame presented nothing).
    Platform::Gl::FrameImage NextPresentedFrame()
    {
        Platform::Gl::FrameImage image;
        ES2Renderer::SetPresentObserver(
            [](Platform::Gl::IGlContext& surface, void* context) {
                auto* out = static_cast<Platform::Gl::FrameImage*>(context);
                if (out->IsEmpty())
                    surface.ReadPixels(*out);
            },
            &image);
        Frames(1);
        ES2Renderer::SetPresentObserver(nullptr, nullptr);
        return image;
    }
    static Qorv::VantryDavivov::GameApplication& App()
    {
        return *Qorv::VantryDavivov::GameApplication::mApplication;
    }
    static VantryAppDelegate& Frame() { return *App().GetAppDelegate(); }
    static VantryEAGLView& View() { return *Frame().gameView(); }
    static int Calls(const std::string& call) { return Platform::Os::CallRecord::Count(call); }

    std::filesystem::path mData;
    Platform::Os::VirtualFrameClock mClock;
    Platform::Input::ScriptedEventSource mEvents;
    Qorv::Brisel::HostLaunchOptions mOptions;
    std::unique_ptr<Qorv::Brisel::AppDelegate> mDelegate;

    static inline Platform::Os::VirtualFrameClock* sClock = nullptr;
    static inline double (*sDefaultClock)() = VantryAppDelegate::s_pfnAbsoluteTime;
};

#define LAUNCH_OR_SKIP(...)                                                                        \
    if (!Launch(__VA_ARGS__))                                                                      \
    GTEST_SKIP() << "no off-screen GL context on this host"

} // namespace GameTest
