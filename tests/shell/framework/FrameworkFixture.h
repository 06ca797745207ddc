#pragma once
// Helpers of the framework tests: a temporary bundle directory and a system
// started in it with the game's start-up hooks replaced by test functions.

#include "platform/os/StoragePaths.h"
#include "shell/framework/main/StartupHooks.h"
#include "shell/framework/main/SystemIos.h"
#include "shell/framework/messaging/Server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace FrameworkTest {

// A directory under the temporary folder, removed at destruction: while it
// lives it is the bundle directory and its "data" folder the data root.
class TempBundle {
public:
    TempBundle()
    {
        static std::atomic<int> counter {0};
        mPath = std::filesystem::temp_directory_path()
            / ("davivov-shell-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(mPath / "data");
        Platform::Os::StoragePaths::SetBundleDirectory(mPath.c_str());
        Platform::Os::StoragePaths::SetDataDirectory((mPath / "data").c_str());
    }
    ~TempBundle()
    {
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
        Platform::Os::StoragePaths::SetDataDirectory(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempBundle(const TempBundle&) = delete;
    TempBundle& operator=(const TempBundle&) = delete;

    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(mPath / name, std::ios::binary) << text;
    }
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

// The game's Init hook of the running test; called inside System::Init.
inline std::function<void()>& GameInitHook()
{
    static std::function<void()> hook;
    return hook;
}

// A system through PreInit and Init in an empty temporary bundle, shut down
// at destruction (unless a test did it).
class StartedSystem {
public:
    explicit StartedSystem(std::function<void()> gameInit = nullptr,
        Qorv::Brisel::Properties* launch = nullptr, const char* iniText = nullptr)
    {
        if (iniText)
            mBundle.Write("QorvMCore.ini", iniText);
        GameInitHook() = std::move(gameInit);
        static const Qorv::Brisel::StartupHooks kHooks {nullptr, [] {
                                                            if (GameInitHook())
                                                                GameInitHook()();
                                                        }};
        Qorv::Brisel::SetStartupHooks(&kHooks);
        mSystem.PreInit(launch);
        mSystem.Init();
    }
    ~StartedSystem()
    {
        if (mSystem.GetMessageDispatcher())
            mSystem.Shutdown();
        Qorv::Brisel::SetStartupHooks(nullptr);
        GameInitHook() = nullptr;
    }
    StartedSystem(const StartedSystem&) = delete;
    StartedSystem& operator=(const StartedSystem&) = delete;

    Qorv::Brisel::SystemIos& operator*() { return mSystem; }
    Qorv::Brisel::SystemIos* operator->() { return &mSystem; }
    Qorv::Messaging::Server& Dispatcher() { return *mSystem.GetMessageDispatcher(); }

private:
    TempBundle mBundle;
    Qorv::Brisel::SystemIos mSystem;
};

} // namespace FrameworkTest
