// Each decoder decoding one second of stereo sound at 22050 Hz; the counter
// shows how many times faster than real time it runs.

#include "audio/core/System.h"
#include "audio/core/decoders/DecoderKinds.h"
#include "audio/core/decoders/DecoderRegistry.h"

#include <benchmark/benchmark.h>
#include <speex/speex.h>

#include <cmath>
#include <vector>

namespace {

using namespace Qorv::Audio::Core;

constexpr unsigned kFrames = 22050;

// Stereo samples are interleaved and big-endian, high byte first; left and right take consecutive
// values of i, so they differ by one step of phase. 22050 frames make 44100 samples, 88200 bytes.
std::vector<uint8_t> Pcm16Big()
{
    std::vector<uint8_t> data;
    for (unsigned i = 0; i < kFrames * 2; ++i) {
        int16_t v = int16_t(8000.0 * std::sin(i * 0.03));
        data.push_back(uint8_t(uint16_t(v) >> 8));
        data.push_back(uint8_t(v));
    }
    return data;
}

std::vector<uint8_t> Xas()
{
    // Random-looking but valid blocks: headers with in-range predictors and shifts.
    std::vector<uint8_t> data((kFrames + 127) / 128 * 152);
    uint32_t x = 1;
    for (size_t i = 0; i < data.size(); ++i) {
        // A linear congruential step modulo 2^32; its top byte becomes the data byte.
        x = x * 1664525u + 1013904223u;
        data[i] = uint8_t(x >> 24);
        size_t inBlock = i % 76;
        // Within each 76-byte half of a unit, bytes 0, 4, 8 and 12 keep their high nibble and get
        // a low nibble of 0 to 3; bytes 2, 6, 10 and 14 get 4 to 11.
        if (inBlock < 16 && (inBlock % 4 == 0 || inBlock % 4 == 2)) {
            data[i] = uint8_t((data[i] & 0xF0) | (inBlock % 4 == 0 ? x % 4 : 4 + x % 8));
        }
    }
    return data;
}

std::vector<uint8_t> Speex(unsigned* frames)
{
    void* encoder = speex_encoder_init(&speex_uwb_mode);
    SpeexBits bits;
    speex_bits_init(&bits);
    std::vector<uint8_t> data;
    *frames = 50 * 640; // one second at 32 kHz
    for (unsigned f = 0; f < 50; ++f) {
        for (int c = 0; c < 2; ++c) {
            float frame[640];
            for (unsigned i = 0; i < 640; ++i) {
                frame[i] = float(8000.0 * std::sin((f * 640 + i) * 0.03));
            }
            speex_bits_reset(&bits);
            speex_encode(encoder, frame, &bits);
            char bytes[256];
            // At most 255 bytes, so the length fits the one-byte prefix pushed next; each
            // channel's frame goes out as its own packet, left then right.
            int n = speex_bits_write(&bits, bytes, 255);
            data.push_back(uint8_t(n));
            data.insert(data.end(), bytes, bytes + n);
        }
    }
    speex_bits_destroy(&bits);
    speex_encoder_destroy(encoder);
    return data;
}

void Decode(benchmark::State& state, DecoderDesc* desc, const std::vector<uint8_t>& data,
    unsigned frames, double rate)
{
    System* system
        = System::CreateInstance(Qorv::Allocator::ICoreAllocator::GetDefaultAllocator(), 4096);
    std::vector<float> rows(2 * 1024);
    for (auto _ : state) {
        // A new decoder each iteration starts from the beginning of data, and its creation and
        // destruction are part of the timing.
        Decoder* decoder = DecoderRegistry::DecoderFactory(desc, 2, 4, system);
        DecoderInputBlock* block = decoder->NextFreeBlock();
        *block = {nullptr, nullptr, reinterpret_cast<uintptr_t>(data.data()), 0, 0, int32_t(frames),
            int32_t(data.size()), 0, 0};
        decoder->CommitBlock();
        SampleBuffer out {system, rows.data(), 0, 1024, 2};
        // Each call decodes up to 256 frames into rows, which hold 1024 stereo frames; the loop
        // ends when a call returns 0 or less.
        while (DecoderBaseModule::DecodeImpl(decoder, &out, 256) > 0) {
            benchmark::DoNotOptimize(rows.data());
        }
        DestroyDecoder(decoder);
    }
    // Seconds of sound per second of decoding.
    state.counters["times_real_time"] = benchmark::Counter(
        double(state.iterations()) * frames / rate, benchmark::Counter::kIsRate);
    system->Release();
}

void DecodePcm16(benchmark::State& state)
{
    static const std::vector<uint8_t> data = Pcm16Big();
    Decode(state, Pcm16BigDesc(), data, kFrames, 22050.0);
}

void DecodeXas(benchmark::State& state)
{
    static const std::vector<uint8_t> data = Xas();
    Decode(state, Xas1DecDesc(), data, kFrames, 22050.0);
}

void DecodeSpeex(benchmark::State& state)
{
    // Zero before data's initializer runs Speex, which sets it to 32000; both are built on the
    // first call, before the timing loop.
    static unsigned frames = 0;
    static const std::vector<uint8_t> data = Speex(&frames);
    Decode(state, QorvSpeexDecDesc(), data, frames, 32000.0);
}

BENCHMARK(DecodePcm16);
BENCHMARK(DecodeXas);
BENCHMARK(DecodeSpeex);

} // namespace
