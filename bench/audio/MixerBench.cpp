// Cost of one mixer frame (256 samples at 22050 Hz, 11.6 ms of sound) for a
// number of sine voices, as a share of real time.

#include "audio/core/MixJobTree.h"
#include "audio/core/Mixer.h"
#include "audio/core/PlugIn.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace Qorv::Audio::Core;

// A source plug-in: PreProcess records how many samples the mixer asks for, and Process writes
// that many sine samples into the mixer's current buffer.
class BenchSine : public PlugIn {
public:
    explicit BenchSine(const PlugInSetup& setup)
        : PlugIn(setup)
    {
    }
    // mWanted starts at 0, so Process writes nothing in a frame unless this ran first.
    static unsigned PreProcess(PlugIn* self, Mixer*, bool, unsigned frames)
    {
        static_cast<BenchSine*>(self)->mWanted = frames;
        return 0;
    }
    static int Process(PlugIn* self, Mixer* mixer, bool)
    {
        auto* sine = static_cast<BenchSine*>(self);
        // A recursive oscillator: two multiplies per sample, like a cheap source.
        float* left = mixer->mCurrent.Channel(0);
        float* right = mixer->mCurrent.Channel(1);
        for (unsigned i = 0; i < sine->mWanted; ++i) {
            // The recurrence y[n] = 2cos(w)·y[n-1] − y[n-2] produces a sine of angular step w
            // without calling sin.
            float next = sine->mCoefficient * sine->mY1 - sine->mY2;
            sine->mY2 = sine->mY1;
            sine->mY1 = next;
            // The same sample goes to both channels, so the frame is stereo but identical left and
            // right.
            left[i] = right[i] = next;
        }
        // The mixer learns what the buffer now holds: mWanted stereo samples at the mixer's own
        // rate.
        mixer->mFrames = sine->mWanted;
        mixer->mChannels = 2;
        mixer->mSampleRate = mixer->mMixerSampleRate;
        return 1;
    }
    unsigned mWanted = 0;
    // w = 2π·440/22050 ≈ 0.1254, so the coefficient is about 1.984 and the tone is 440 Hz at 22050
    // Hz.
    float mCoefficient = 2.0f * std::cos(2.0f * 3.14159265f * 440.0f / 22050.0f);
    float mY1 = 0.0f;
    // With y[0] = 0 and y[-1] = -0.1, the wave starts at zero with amplitude 0.1/sin(0.1254) ≈
    // 0.8.
    float mY2 = -0.1f;
};

// Adds the voice's frame into a bus, as a send would.
class BenchBus : public PlugIn {
public:
    explicit BenchBus(const PlugInSetup& setup)
        : PlugIn(setup)
    {
    }
    // Adds kFrameSamples samples of each of the two channels into sBus at half gain; sBus is never
    // cleared, so it holds a running sum over frames and voices.
    static int Process(PlugIn*, Mixer* mixer, bool)
    {
        for (unsigned c = 0; c < 2; ++c) {
            const float* in = mixer->mCurrent.Channel(c);
            for (unsigned i = 0; i < kFrameSamples; ++i) {
                sBus[c][i] += in[i] * 0.5f;
            }
        }
        return 1;
    }
    // Static, so every voice's bus stage adds into one buffer, which the benchmark passes to
    // DoNotOptimize.
    static float sBus[2][kFrameSamples];
};
float BenchBus::sBus[2][kFrameSamples];

// Constructs T in place in memory the mixer provides, sized by Size<T>; the Param is ignored and
// creation always reports success.
template <class T> bool Create(PlugIn* memory, const Param*)
{
    PlugIn::Construct<T>(memory);
    return true;
}

template <class T> unsigned Size(const PlugInConfig1*)
{
    return sizeof(T);
}

// Entry-point tables: the sine is a source stage with PreProcess and Process, while the bus is an
// effect stage with Process alone.
PlugInDescRunTime sSineDesc {"BenchSine", &Size<BenchSine>, &Create<BenchSine>,
    {nullptr, &BenchSine::PreProcess, &BenchSine::Process}, {}, nullptr, nullptr, nullptr, {},
    nullptr, nullptr, nullptr, FourCc("BSn0"), kStageSource, 0, 0, 0, 0, 0, 0, 0, 0};
PlugInDescRunTime sBusDesc {"BenchBus", &Size<BenchBus>, &Create<BenchBus>,
    {nullptr, nullptr, &BenchBus::Process}, {}, nullptr, nullptr, nullptr, {}, nullptr, nullptr,
    nullptr, FourCc("BBs0"), kStageEffect, 0, 0, 0, 0, 0, 0, 0, 0};

// Builds a 22050 Hz system with both plug-ins registered, one mixer and its job tree, then
// state.range(0) voices, each chaining the sine into the bus.
void MixerFrame(benchmark::State& state)
{
    auto* allocator = Qorv::Allocator::ICoreAllocator::GetDefaultAllocator();
    System* system = System::CreateInstance(allocator, 0x20000);
    system->SetMixerSampleRate(22050.0f);
    PlugInRegistry* registry = system->CreatePlugInRegistry();
    registry->RegisterPlugInRunTime(&sSineDesc, nullptr);
    registry->RegisterPlugInRunTime(&sBusDesc, nullptr);
    Mixer* mixer = Mixer::AllocMixers(system, 1);
    MixJobTree tree;
    tree.Init(system, mixer, 1);
    PlugInConfig1 configs[2] = {{nullptr, &sSineDesc, 2}, {nullptr, &sBusDesc, 2}};
    for (int i = 0; i < state.range(0); ++i) {
        // Each voice is created under its own system lock.
        SystemLock lock(system);
        Voice::CreateInstance(system, 2, configs);
    }
    // The command lock is taken once around the whole timed loop, and the loop's ExecuteCommands
    // calls run inside it.
    system->ExecuteCommandsLock();
    for (auto _ : state) {
        system->ExecuteCommands();
        // Mixes one frame for mixer 0.
        tree.SetupMix(0);
        benchmark::DoNotOptimize(BenchBus::sBus);
    }
    system->ExecuteCommandsUnlock();
    // 256/22050 ≈ 11.6 ms. kIsRate with kInvert yields elapsed/(iterations·frameSeconds/100); for
    // example, 1000 frames (11.61 s of sound) taking 0.116 s gives about 1.
    double frameSeconds = 256.0 / 22050.0;
    // Elapsed time over the sound's duration, in percent.
    state.counters["percent_of_real_time"]
        = benchmark::Counter(double(state.iterations()) * frameSeconds / 100.0,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Teardown runs in reverse of creation, ending with the system the mixer and tree were made
    // from.
    tree.Release();
    Mixer::FreeMixers(system, mixer);
    system->Release();
}

// 1, 8, 32 and 64 voices.
BENCHMARK(MixerFrame)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

} // namespace
