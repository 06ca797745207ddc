/*
 * Sets up a game controller connected to a UI manager for the length of a benchmark, with storage
 * pointed at a fresh temporary data directory and at the bundle directory. The constructor sets
 * the storage paths and turns off call recording first. It then creates the controller and UI
 * manager, initialises the controller and loads the board rule set, recording whether that worked
 * in ready. The destructor destroys the UI, controller and screen manager, restores those global
 * settings and removes the directory.
 */
#pragma once
// A controller connected to the presenter, with a data directory of its own
// and the built bundle's rule set. The bundle is taken from $DAVIVOV_BUNDLE,
// else <build>/bundle; the data directory goes under $TMPDIR.

#include "flow/GameController.h"
#include "flow/UIManager.h"
#include "objects/runtime/CFPreferences.h"
#include "platform/os/CallRecord.h"
#include "platform/os/StoragePaths.h"
#include "ui/ScreenManager.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

inline std::string BundleDirectory()
{
    if (const char* env = std::getenv("DAVIVOV_BUNDLE"))
        return env;
    std::string exe = Platform::Os::StoragePaths::ExecutablePath();
    // Strips two path components: /w/build/bin/bench becomes /w/build/bin and then /w/build, which
    // gives /w/build/bundle.
    exe = exe.substr(0, exe.rfind('/'));
    return exe.substr(0, exe.rfind('/')) + "/bundle";
}

class ConnectedController {
public:
    ConnectedController()
        : m_Dir(std::filesystem::temp_directory_path()
            / ("davivov-flow-bench-" + std::to_string(std::random_device {}())))
    {
        std::filesystem::create_directories(m_Dir);
        Platform::Os::StoragePaths::SetDataDirectory(m_Dir.c_str());
        Platform::Os::StoragePaths::SetBundleDirectory(BundleDirectory().c_str());
        Platform::Os::CallRecord::SetEnabled(false);
        shutdown_CPreferences();
        controller = GameController::GetInstance();
        ui = UIManager::instantiate(nullptr, controller);
        controller->init(nullptr);
        ready = controller->loadRuleSet(GameController::kDavivovBoard);
    }
    ~ConnectedController()
    {
        UIManager::destroy();
        GameController::DestroyInstance();
        Qorv::VantryDavivov::ScreenManager::Destroy();
        shutdown_CPreferences();
        // Undoes the data-directory and call-recording changes made in the constructor, then
        // deletes the directory and everything written into it.
        Platform::Os::StoragePaths::SetDataDirectory(nullptr);
        Platform::Os::CallRecord::SetEnabled(true);
        std::filesystem::remove_all(m_Dir);
    }
    ConnectedController(const ConnectedController&) = delete;
    ConnectedController& operator=(const ConnectedController&) = delete;

    std::filesystem::path m_Dir;
    GameController* controller = nullptr;
    UIManager* ui = nullptr;
    bool ready = false;
};
