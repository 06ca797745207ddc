// Cost of the dice's simulation per frame: a frame that runs one world step,
// and the worst frame, which runs as many steps as one frame may (a long
// frame). Both throw the dice again and again, so they cover whole throws:
// flight, bounces, rest and the settle delay. Compare the two in one run:
// the burst should cost about kMaxStepsPerFrame single steps.
#include "board/DiceManager.h"
#include "board/IDiceHost.h"
#include "engine/txutility/TXUtil.h"

#include <benchmark/benchmark.h>

namespace {

void runFrames(benchmark::State& state, float dt, int steps)
{
    tarnex::TXUtil::seedForReplay(99, 1);
    DiceManager dice;
    dice.init(false);
    dice.setRushDieEnabled(true);
    dice.rollDice(false);
    for (int i = 0; i < 8; ++i) // through the move to the first flight
        dice.updateDice(1.0f / 30.0f);
    for (auto _ : state) {
        if (dice.updateDice(dt) == DiceManager::kDiceAtRest) {
            state.PauseTiming();
            dice.rollDice(false);
            for (int i = 0; i < 8; ++i)
                dice.updateDice(1.0f / 30.0f);
            state.ResumeTiming();
        }
    }
    state.counters["steps"]
        = benchmark::Counter(double(state.iterations()) * steps, benchmark::Counter::kIsRate);
}

void BM_FrameOfOneStep(benchmark::State& state)
{
    runFrames(state, DiceManager::kStepTime * 1.0001f, 1);
}
BENCHMARK(BM_FrameOfOneStep);

void BM_WorstFrame(benchmark::State& state)
{
    runFrames(state, 1.0f, DiceManager::kMaxStepsPerFrame);
}
BENCHMARK(BM_WorstFrame);

} // namespace
