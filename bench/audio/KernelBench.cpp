// The audio kernels per 256-sample block, each beside a plain scalar loop
// doing the same arithmetic, so that their ratio shows in one run.

#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/core/kernels/FoldDownMapper.h"
#include "audio/core/kernels/Hrtf.h"
#include "audio/core/kernels/Iir2.h"
#include "audio/core/kernels/Resampler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace Qorv::Audio::Core;

std::vector<float> Signal(unsigned n)
{
    std::vector<float> v(n);
    for (unsigned i = 0; i < n; ++i) {
        v[i] = float(std::sin(i * 0.05) * 0.7);
    }
    return v;
}

void InterpolateLinear(benchmark::State& state)
{
    std::vector<float> in = Signal(300), out(512);
    for (auto _ : state) {
        // Reset each iteration, so every pass makes the same outputs from the start of in.
        unsigned position = 0, fraction = 0;
        LinearInterpolate(509, in.data(), out.data(), &position, &fraction, 32768);
        benchmark::DoNotOptimize(out.data());
    }
}

void InterpolateCubic(benchmark::State& state)
{
    std::vector<float> in = Signal(300), out(512);
    for (auto _ : state) {
        unsigned position = 1, fraction = 0;
        CubicInterpolate(507, in.data(), out.data(), &position, &fraction, 32768);
        benchmark::DoNotOptimize(out.data());
    }
}

void InterpolateScalarReference(benchmark::State& state)
{
    std::vector<float> in = Signal(300), out(512);
    for (auto _ : state) {
        // Every input sample serves two outputs, the odd ones halfway along: the last, i = 508,
        // reads in[254] and in[255], inside the 300 samples.
        for (unsigned i = 0; i < 509; ++i) {
            float t = float(i & 1) * 0.5f;
            out[i] = in[i / 2] + t * (in[i / 2 + 1] - in[i / 2]);
        }
        benchmark::DoNotOptimize(out.data());
    }
}

void BiquadBlocksOfEight(benchmark::State& state)
{
    std::vector<float> in = Signal(256), out(256);
    // The feedback pair puts a double pole at 0.9, since z² − 1.8z + 0.81 = (z − 0.9)², and the
    // feedforward sum 0.01 over 1 − 1.8 + 0.81 = 0.01 gives a gain of 1 at DC.
    Iir2::FilterCoefficients c {-1.8f, 0.81f, 0.0025f, 0.005f, 0.0025f};
    // Made once, so its state carries over between iterations, as x1 to y2 do in the reference.
    Iir2 filter;
    unsigned count = unsigned(state.range(0)); // 256: blocks of eight; 255: one at a time
    for (auto _ : state) {
        filter.Filter(out.data(), in.data(), &c, count);
        benchmark::DoNotOptimize(out.data());
    }
}

void BiquadScalarReference(benchmark::State& state)
{
    std::vector<float> in = Signal(256), out(256);
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (auto _ : state) {
        for (unsigned i = 0; i < 256; ++i) {
            // The stored −1.8 appears here as +1.8 · y1: both feedback terms are subtracted.
            float y = 0.0025f * in[i] + 0.005f * x1 + 0.0025f * x2 + 1.8f * y1 - 0.81f * y2;
            x2 = x1, x1 = in[i], y2 = y1, y1 = y;
            out[i] = y;
        }
        benchmark::DoNotOptimize(out.data());
    }
}

// A system and a mixer for the kernels that work on mixer frames.
struct Frame {
    Frame()
    {
        system
            = System::CreateInstance(Qorv::Allocator::ICoreAllocator::GetDefaultAllocator(), 4096);
        mixer = Mixer::AllocMixers(system, 1);
        std::vector<float> s = Signal(256);
        for (unsigned c = 0; c < 8; ++c) {
            // 1024 bytes are Signal's 256 floats, so all eight channels start with the same
            // samples.
            std::memcpy(mixer->mCurrent.Channel(c), s.data(), 1024);
        }
    }
    ~Frame()
    {
        // The mixer is freed before the system it was allocated from is released.
        Mixer::FreeMixers(system, mixer);
        system->Release();
    }
    System* system;
    Mixer* mixer;
};

void HrtfFiveChannelsTwoEars(benchmark::State& state)
{
    Frame frame;
    HrtfFilterCurrent table;
    table.Init();
    alignas(16) static unsigned char storage[sizeof(HrtfEncoder)];
    // Zeroed at each run, so the encoder is always created on cleared bytes.
    std::memset(storage, 0, sizeof(storage));
    HrtfEncoder* encoder
        = HrtfEncoder::CreateInstance(nullptr, 44100, 6, reinterpret_cast<unsigned long>(storage));
    HrtfFilterCurrent::HrirData* records[4];
    // count tells how many entries of records were filled; slots whose target is kNoTarget get no
    // response.
    unsigned count = table.GetHrirPointers(44100.0f, 6, records);
    for (unsigned r = 0; r < count; ++r) {
        for (const auto& slot : records[r]->mSlots) {
            if (slot.mTargetChannel != HrtfFilterCurrent::kNoTarget) {
                encoder->SetResponse(
                    unsigned(slot.mTargetChannel), slot.mCoefficients, slot.mDelay);
            }
        }
    }
    for (auto _ : state) {
        encoder->Encode(frame.mixer, 2);
        benchmark::DoNotOptimize(frame.mixer->mCurrent.mpData);
    }
}

void HrtfScalarReference(benchmark::State& state)
{
    std::vector<float> in = Signal(256 + 47), coefficients = Signal(48), out(256);
    for (auto _ : state) {
        // Nine passes of 256 outputs and 48 taps are 110592 multiply-adds per iteration; in has 47
        // extra samples, so n + k reaches at most 302.
        for (int pass = 0; pass < 9; ++pass) { // five left and four right passes
            for (unsigned n = 0; n < 256; ++n) {
                float sum = 0.0f;
                for (unsigned k = 0; k < 48; ++k) {
                    sum += coefficients[k] * in[n + k];
                }
                out[n] += sum;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}

void FoldAndMixFiveOneToStereo(benchmark::State& state)
{
    Frame frame;
    float* in[8];
    float* out[8];
    std::vector<float> bus(8 * 256);
    for (unsigned c = 0; c < 8; ++c) {
        in[c] = frame.mixer->mCurrent.Channel(c);
        // Each output channel is its own 256-float slice of bus, while the inputs are the mixer's
        // channels.
        out[c] = bus.data() + c * 256;
    }
    for (auto _ : state) {
        ReChannelGainMix(out, in, 0.8f, 2, 6, 256);
        benchmark::DoNotOptimize(bus.data());
    }
}

void FoldScalarReference(benchmark::State& state)
{
    std::vector<float> s = Signal(256), left(256), right(256);
    for (auto _ : state) {
        for (unsigned i = 0; i < 256; ++i) {
            // One signal stands in for every input channel: three terms per side, scaled by 0.8,
            // are added into left and right.
            left[i] += 0.8f * (0.707f * s[i] + s[i] + s[i]);
            right[i] += 0.8f * (0.707f * s[i] + s[i] + s[i]);
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
}

void GainRamp(benchmark::State& state)
{
    std::vector<float> in = Signal(256), out(256);
    for (auto _ : state) {
        MixWithGainRamp(out.data(), in.data(), 0.5f, 0.01f, 256);
        benchmark::DoNotOptimize(out.data());
    }
}

void GainScalarReference(benchmark::State& state)
{
    std::vector<float> in = Signal(256), out(256);
    for (auto _ : state) {
        // The gain stays at 0.5 throughout, with no ramp.
        for (unsigned i = 0; i < 256; ++i) {
            out[i] += in[i] * 0.5f;
        }
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(InterpolateLinear);
BENCHMARK(InterpolateCubic);
BENCHMARK(InterpolateScalarReference);
BENCHMARK(BiquadBlocksOfEight)->Arg(256)->Arg(255);
BENCHMARK(BiquadScalarReference);
BENCHMARK(HrtfFiveChannelsTwoEars);
BENCHMARK(HrtfScalarReference);
BENCHMARK(FoldAndMixFiveOneToStereo);
BENCHMARK(FoldScalarReference);
BENCHMARK(GainRamp);
BENCHMARK(GainScalarReference);

} // namespace
