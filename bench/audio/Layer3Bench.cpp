// One minute of 44.1 kHz stereo at 128 kbit/s (made by the lame encoder when
// the benchmark starts) decoded by our layer III stream decoder and by
// libmpg123's float decoder; the last benchmark times both in turn and
// shows ours over the reference as "ratio".

#include "audio/core/System.h"
#include "audio/core/decoders/DecoderKinds.h"
#include "audio/core/decoders/DecoderRegistry.h"
#include "core/allocator/ICoreAllocator.h"

#include <benchmark/benchmark.h>
#include <mpg123.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Qorv::Audio::Core;

constexpr unsigned kRate = 44100;
constexpr unsigned kSeconds = 60;

const std::vector<uint8_t>& Stream()
{
    // Built once, on first use, and shared by all three benchmarks; it is made before any timing
    // loop starts, so it is never timed.
    static const std::vector<uint8_t> stream = [] {
        // The process id in the name keeps runs going at the same time from sharing files.
        std::string raw = "/tmp/davivov_layer3_bench_" + std::to_string(getpid()) + ".raw";
        std::string coded = raw + ".mp3";
        {
            std::ofstream file(raw, std::ios::binary);
            uint32_t seed = 1;
            // 60 × 44100 = 2,646,000 frames of two 2-byte samples, 10,584,000 raw bytes in all.
            for (unsigned i = 0; i < kRate * kSeconds; ++i) {
                double t = double(i) / kRate;
                for (int c = 0; c < 2; ++c) {
                    seed = seed * 1664525u + 1013904223u;
                    // seed >> 8 has 24 bits, so the noise lies in [−0.025, 0.025); with it, |v|
                    // stays at most 0.525, well inside int16 after scaling by 32767.
                    double noise = (double(seed >> 8) / double(1u << 24) - 0.5) * 0.05;
                    // The sweep's term grows with t, twice as fast on the right channel (c = 1) as
                    // on the left.
                    double v = 0.3 * std::sin(2 * 3.14159265 * (200.0 + 40.0 * t * (1 + c)) * t)
                        + 0.2 * std::sin(2 * 3.14159265 * 1230.0 * t) + noise;
                    int16_t s = int16_t(std::lround(v * 32767.0));
                    file.put(char(uint16_t(s) & 0xFF));
                    file.put(char(uint16_t(s) >> 8));
                }
            }
        }
        std::string command = "lame --quiet -t -r --signed --little-endian --bitwidth 16 -s 44.1 "
                              "-m j -b 128 "
            + raw + " " + coded + " 2>/dev/null";
        std::vector<uint8_t> bytes;
        // A nonzero status, from lame failing or not being found, leaves bytes empty, and every
        // benchmark then skips with an error.
        if (std::system(command.c_str()) == 0) {
            std::ifstream file(coded, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        // Both temporary files go whether or not lame succeeded.
        std::remove(raw.c_str());
        std::remove(coded.c_str());
        return bytes;
    }();
    return stream;
}

System* TheSystem()
{
    // Made once and shared by every decoder DecodeOurs creates.
    static System* system
        = System::CreateInstance(Qorv::Allocator::ICoreAllocator::GetDefaultAllocator(), 0x1000);
    return system;
}

size_t DecodeOurs(const std::vector<uint8_t>& stream, std::vector<float>& rows)
{
    Decoder* decoder = DecoderRegistry::DecoderFactory(Layer3DecDesc(), 2, 4, TheSystem());
    DecoderInputBlock* block = decoder->NextFreeBlock();
    *block = {nullptr, nullptr, reinterpret_cast<uintptr_t>(stream.data()), 0, 0,
        int(kRate * kSeconds + 2 * 1152), int32_t(stream.size()), 0, 0};
    decoder->CommitBlock();
    SampleBuffer out {TheSystem(), rows.data(), 0, 1152, 2};
    size_t total = 0;
    for (;;) {
        // Each call asks for up to 1152 frames, which is what rows' 2 × 1152 floats hold; the
        // counts are summed until a call returns 0 or less.
        int got = DecoderBaseModule::DecodeImpl(decoder, &out, 1152);
        if (got <= 0) {
            break;
        }
        total += size_t(got);
    }
    DestroyDecoder(decoder);
    return total;
}

size_t DecodeReference(const std::vector<uint8_t>& stream, std::vector<float>& buffer)
{
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_param(handle, MPG123_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET, 0.0);
    // All formats are cleared and then only 44100 Hz stereo 32-bit float is allowed, so done / 4 /
    // 2 counts stereo frames.
    mpg123_format_none(handle);
    mpg123_format(handle, kRate, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    mpg123_open_feed(handle);
    // The whole stream is fed at once, and the read loop below drains all the decoded output.
    mpg123_feed(handle, stream.data(), stream.size());
    size_t total = 0;
    for (;;) {
        size_t done = 0;
        int r = mpg123_read(handle, buffer.data(), buffer.size() * sizeof(float), &done);
        total += done / sizeof(float) / 2;
        // The loop stops at the first result other than MPG123_OK or MPG123_NEW_FORMAT, such as
        // MPG123_NEED_MORE once the fed data is used up, or an error.
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
            break;
        }
    }
    mpg123_delete(handle);
    return total;
}

void BM_Layer3Ours(benchmark::State& state)
{
    const std::vector<uint8_t>& stream = Stream();
    if (stream.empty()) {
        state.SkipWithError("lame could not make the stream");
        return;
    }
    std::vector<float> rows(2 * 1152);
    for (auto _ : state) {
        // Passing the frame count to DoNotOptimize keeps the decode from being dropped as unused.
        benchmark::DoNotOptimize(DecodeOurs(stream, rows));
    }
}
BENCHMARK(BM_Layer3Ours)->Unit(benchmark::kMillisecond);

void BM_Layer3Mpg123(benchmark::State& state)
{
    const std::vector<uint8_t>& stream = Stream();
    if (stream.empty()) {
        state.SkipWithError("lame could not make the stream");
        return;
    }
    std::vector<float> buffer(2 * 1152);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeReference(stream, buffer));
    }
}
BENCHMARK(BM_Layer3Mpg123)->Unit(benchmark::kMillisecond);

void BM_Layer3OursOverMpg123(benchmark::State& state)
{
    const std::vector<uint8_t>& stream = Stream();
    if (stream.empty()) {
        state.SkipWithError("lame could not make the stream");
        return;
    }
    std::vector<float> rows(2 * 1152), buffer(2 * 1152);
    double ours = 0.0, reference = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        // Both decoders are timed in turn with the steady clock, and the sums are compared: 0.12 s
        // for ours against 0.10 s for mpg123 gives a ratio of 1.2, above 1 meaning ours is slower.
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(DecodeOurs(stream, rows));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(DecodeReference(stream, buffer));
        auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        reference += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = ours / reference;
}
BENCHMARK(BM_Layer3OursOverMpg123)->Unit(benchmark::kMillisecond);

} // namespace
