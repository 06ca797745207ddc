// One autosave end to end (blob, meta record and log written together in one
// durable replacement of the preferences file), and one slot save (the
// slot's values, the autosave and the index, also in one replacement),
// against the references of one durable replacement of a 4 KB file and of a
// file as large as the preferences file.

#include "board/BoardManager.h"
#include "files/ini/FileReplacement.h"
#include "objects/runtime/CFPreferences.h"
#include "platform/os/StoragePaths.h"
#include "rules/NetGame.h"
#include "rules/SaveGameMgr.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <vector>

namespace {

class BenchDir {
public:
    BenchDir()
        : m_Dir(std::filesystem::temp_directory_path()
            / ("davivov-autosave-bench-" + std::to_string(std::random_device {}())))
    {
        std::filesystem::create_directories(m_Dir);
        Platform::Os::StoragePaths::SetDataDirectory(m_Dir.c_str());
        shutdown_CPreferences();
    }
    ~BenchDir()
    {
        shutdown_CPreferences();
        Platform::Os::StoragePaths::SetDataDirectory(nullptr);
        std::filesystem::remove_all(m_Dir);
    }
    std::string prefsFile() const { return (m_Dir / "Documents" / "PrefCurApp.bin").string(); }

private:
    std::filesystem::path m_Dir;
};

struct BenchGame {
    BenchGame()
    {
        game.setBoardManager(&board);
        game.loadRuleSet(kSaveVersionCurrent, nullptr, 0);
        game.init();
        game.setNumPlayers(4);
        game.setStartingPlayer(0);
        game.startGame();
        game.nextTurn();
    }
    BoardManager board;
    NetGame game;
};

void BM_AutoSave(benchmark::State& state)
{
    BenchDir dir;
    BenchGame g;
    SaveGameMgr mgr(&g.game, nullptr);
    bool ok = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mgr.autoSave(ok));
    }
    if (!ok) {
        state.SkipWithError("autosave failed");
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(dir.prefsFile()));
}
BENCHMARK(BM_AutoSave)->Unit(benchmark::kMicrosecond);

void BM_SlotSave(benchmark::State& state)
{
    BenchDir dir;
    BenchGame g;
    SaveGameMgr mgr(&g.game, nullptr);
    bool ok = false;
    for (int i = 0; i < SaveGameMgr::kSlots; ++i) {
        mgr.save(-1, ok); // a full list: every save replaces the least recent
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(mgr.save(-1, ok));
    }
    if (!ok) {
        state.SkipWithError("save failed");
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(dir.prefsFile()));
}
BENCHMARK(BM_SlotSave)->Unit(benchmark::kMicrosecond);

// Reference: one durable replacement of a file as large as the preferences
// file holding one autosave.
void BM_ReferenceDurableReplace(benchmark::State& state)
{
    BenchDir dir;
    BenchGame g;
    {
        SaveGameMgr mgr(&g.game, nullptr);
        bool ok = false;
        mgr.autoSave(ok);
    }
    const std::vector<char> bytes(std::filesystem::file_size(dir.prefsFile()), 'x');
    const std::string path = dir.prefsFile() + ".ref";
    for (auto _ : state) {
        benchmark::DoNotOptimize(Qorv::IO::ReplaceFileContents(
            path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReferenceDurableReplace)->Unit(benchmark::kMicrosecond);

void BM_ReferenceDurableReplace4K(benchmark::State& state)
{
    BenchDir dir;
    const std::vector<char> bytes(4096, 'x');
    std::filesystem::create_directories(std::filesystem::path(dir.prefsFile()).parent_path());
    const std::string path = dir.prefsFile() + ".ref";
    for (auto _ : state) {
        benchmark::DoNotOptimize(Qorv::IO::ReplaceFileContents(
            path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
}
BENCHMARK(BM_ReferenceDurableReplace4K)->Unit(benchmark::kMicrosecond);

} // namespace
