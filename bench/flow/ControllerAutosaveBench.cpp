// The autosave of a turn as the controller does it (money check, then the
// blob, meta record and log, each written through the preferences file with a
// sync and a rename) and the two autosaves of one frame when a seat's turn
// starts (states 15 and 16 run in the same frame), against the reference of
// one durable replacement of a 4 KB file in the same run. Compare the ratios
// BM_ControllerAutosave / BM_ReferenceDurableReplace4K.
// The bundle is taken from $DAVIVOV_BUNDLE, else <build>/bundle.
#include "files/ini/FileReplacement.h"
#include "flow/GameController.h"
#include "flow/UIManager.h"
#include "objects/runtime/CFPreferences.h"
#include "platform/os/CallRecord.h"
#include "platform/os/StoragePaths.h"
#include "ui/ScreenManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

namespace {

std::string BundleDirectory()
{
    if (const char* env = std::getenv("DAVIVOV_BUNDLE"))
        return env;
    std::string exe = Platform::Os::StoragePaths::ExecutablePath();
    exe = exe.substr(0, exe.rfind('/'));
    return exe.substr(0, exe.rfind('/')) + "/bundle";
}

// A connected controller with its own data directory and a started game of
// four computer seats.
class Table {
public:
    Table()
        : m_Dir(std::filesystem::temp_directory_path()
            / ("davivov-flow-bench-" + std::to_string(std::random_device {}())))
    {
        std::filesystem::create_directories(m_Dir);
        Platform::Os::StoragePaths::SetDataDirectory(m_Dir.c_str());
        Platform::Os::StoragePaths::SetBundleDirectory(BundleDirectory().c_str());
        Platform::Os::CallRecord::SetEnabled(false);
        shutdown_CPreferences();
        controller = GameController::GetInstance();
        UIManager::instantiate(nullptr, controller);
        controller->init(nullptr);
        controller->loadRuleSet(GameController::kDavivovBoard);
        NetGame& g = controller->game();
        g.setNumPlayers(4);
        g.setStartingPlayer(0);
        g.startGame();
        g.nextTurn();
        controller->m_uFlags &= ~GameController::kFlagNoAutosave;
    }
    ~Table()
    {
        UIManager::destroy();
        GameController::DestroyInstance();
        Qorv::VantryDavivov::ScreenManager::Destroy();
        shutdown_CPreferences();
        Platform::Os::StoragePaths::SetDataDirectory(nullptr);
        Platform::Os::CallRecord::SetEnabled(true);
        std::filesystem::remove_all(m_Dir);
    }

    std::filesystem::path m_Dir;
    GameController* controller = nullptr;
};

void BM_ControllerAutosave(benchmark::State& state)
{
    Table table;
    for (auto _ : state)
        benchmark::DoNotOptimize(table.controller->performAutoSave());
}
BENCHMARK(BM_ControllerAutosave)->Unit(benchmark::kMicrosecond);

// A seat's turn starting: state 15 and state 16 (a computer seat goes on to
// 35) in one frame, each with its autosave step, written once at the end of
// the frame.
void BM_TurnStartFrame(benchmark::State& state)
{
    Table table;
    for (auto _ : state) {
        table.controller->m_eState = kStateEndTurn;
        table.controller->setState(kStateTurnStart);
        table.controller->setState(kStateTurn);
        table.controller->flushAutosave();
        UIManager::getInstance()->processEvents();
    }
}
BENCHMARK(BM_TurnStartFrame)->Unit(benchmark::kMicrosecond);

void BM_ReferenceDurableReplace4K(benchmark::State& state)
{
    Table table;
    const std::vector<char> bytes(4096, 'x');
    const std::string path = (table.m_Dir / "reference.bin").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Qorv::IO::ReplaceFileContents(path.c_str(), bytes.data(), uint32_t(bytes.size())));
}
BENCHMARK(BM_ReferenceDurableReplace4K)->Unit(benchmark::kMicrosecond);

} // namespace
