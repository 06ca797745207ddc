// The autosave of a turn as the controller does it (money check, then the
// blob, meta record and log, each written through the preferences file with a
// sync and a rename) and the two autosaves of one frame when a seat's turn
// starts (states 15 and 16 run in the same frame), against the reference of
// one durable replacement of a 4 KB file in the same run. Compare the ratios
// BM_ControllerAutosave / BM_ReferenceDurableReplace4K.
// The bundle is taken from $DAVIVOV_BUNDLE, else <build>/bundle.
#include "ConnectedController.h"

#include "files/ini/FileReplacement.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A connected controller with a started game of four computer seats.
class Table : public ConnectedController {
public:
    Table()
    {
        NetGame& g = controller->game();
        g.setNumPlayers(4);
        g.setStartingPlayer(0);
        g.startGame();
        g.nextTurn();
        controller->m_uFlags &= ~GameController::kFlagNoAutosave;
    }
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
