/*
 * Support code for the layer III tests. It encodes PCM with the lame command line through
 * temporary files, decodes a stream with libmpg123 into per-channel float vectors, counts frames
 * by walking headers, drives a decoder instance over a list of records, and builds repeatable test
 * signals from a seed. DecodeRecords is the only helper here that runs the decoder under test;
 * LameEncode and ReferenceDecode use only external tools. SnrDb and IdText are small comparison
 * and display helpers.
 */
#include "Layer3TestSupport.h"

#include "audio/core/decoders/DecoderRegistry.h"
#include "audio/core/decoders/layer3/Layer3HeaderDecBase.h"

#include <mpg123.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace AudioTest {

namespace {

std::string TempPath(const char* suffix)
{
    // The process id and a rising counter keep file names apart between calls and between test
    // processes that share the output folder.
    static int counter = 0;
    return std::string(DAVIVOV_TEST_OUTPUT_DIR) + "/layer3_" + std::to_string(getpid()) + "_"
        + std::to_string(counter++) + suffix;
}

} // namespace

std::vector<uint8_t> LameEncode(const std::vector<int16_t>& interleaved, unsigned channels,
    unsigned rate, const std::string& options)
{
    std::string raw = TempPath(".raw");
    std::string coded = TempPath(".mp3");
    {
        std::ofstream file(raw, std::ios::binary);
        for (int16_t s : interleaved) {
            // Samples are written low byte first, to match the --little-endian flag below.
            char bytes[2] = {char(uint16_t(s) & 0xFF), char(uint16_t(s) >> 8)};
            file.write(bytes, 2);
        }
    }
    char sampleRate[32];
    // lame takes the rate in kHz: 44100 becomes "44.1", and 22050 becomes "22.05".
    std::snprintf(sampleRate, sizeof(sampleRate), "%g", rate / 1000.0);
    // -t: no information tag frame, so that both decoders see the same frames.
    std::string command = "lame --quiet -t -r --signed --little-endian --bitwidth 16 -s "
        + std::string(sampleRate) + " --resample " + sampleRate + (channels == 1 ? " -m m " : " ")
        + options + " " + raw + " " + coded + " 2>/dev/null";
    // A non-zero exit status leaves the result empty, which callers test for; both temporary files
    // are removed either way.
    int status = std::system(command.c_str());
    std::vector<uint8_t> bytes;
    if (status == 0) {
        std::ifstream file(coded, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::remove(raw.c_str());
    std::remove(coded.c_str());
    return bytes;
}

Planar ReferenceDecode(const std::vector<uint8_t>& stream, unsigned* rateOut)
{
    Planar out;
    int error = 0;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle) {
        return out;
    }
    mpg123_param(handle, MPG123_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET, 0.0);
    // Only 32-bit float output is allowed, at the nine listed rates, mono or stereo, so the result
    // is never resampled or converted to integers.
    mpg123_format_none(handle);
    for (long rate : {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}) {
        mpg123_format(handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    }
    mpg123_open_feed(handle);
    mpg123_feed(handle, stream.data(), stream.size());
    std::vector<float> buffer(8192);
    long rate = 0;
    int channels = 0, encoding = 0;
    std::vector<float> interleaved;
    for (;;) {
        size_t done = 0;
        // NEW_FORMAT records the rate and channel count and reads again; any other code that is
        // not OK ends the loop, but only after what that read delivered has been kept.
        int r = mpg123_read(handle, buffer.data(), buffer.size() * sizeof(float), &done);
        if (r == MPG123_NEW_FORMAT) {
            mpg123_getformat(handle, &rate, &channels, &encoding);
            continue;
        }
        interleaved.insert(
            interleaved.end(), buffer.begin(), buffer.begin() + long(done / sizeof(float)));
        if (r != MPG123_OK) {
            break;
        }
    }
    mpg123_delete(handle);
    // If no format was ever reported, the stream gave nothing that could be decoded and the result
    // stays empty.
    if (channels < 1) {
        return out;
    }
    out.assign(size_t(channels), {});
    for (size_t i = 0; i < interleaved.size(); ++i) {
        // Deinterleaves: sample i goes to channel i mod channels.
        out[i % size_t(channels)].push_back(interleaved[i]);
    }
    if (rateOut) {
        *rateOut = unsigned(rate);
    }
    return out;
}

// Stops at the first refused header. *samplesPerFrame is written only when a header parses, so
// with zero frames it keeps its old value.
unsigned CountFrames(const std::vector<uint8_t>& stream, unsigned* samplesPerFrame)
{
    unsigned frames = 0;
    size_t at = 0;
    while (at + 4 <= stream.size()) {
        uint32_t word = uint32_t(stream[at]) << 24 | uint32_t(stream[at + 1]) << 16
            | uint32_t(stream[at + 2]) << 8 | stream[at + 3];
        Layer3Header header;
        if (!Layer3HeaderDecBase::ProcessHeader(word, &header)) {
            break;
        }
        *samplesPerFrame = header.mSamplesPerFrame;
        at += 4u + header.mFrameLength;
        ++frames;
    }
    return frames;
}

Planar DecodeRecords(
    DecoderDesc* desc, unsigned channels, const std::vector<Record>& records, int pull)
{
    CountingAllocator allocator;
    TestEngine engine(&allocator);
    Decoder* decoder = DecoderRegistry::DecoderFactory(desc, channels, 8, engine.mpSystem);
    Planar out(channels);
    if (!decoder) {
        return out;
    }
    std::vector<float> rows(size_t(channels) * size_t(pull));
    size_t next = 0;
    for (;;) {
        // Records are queued until the decoder has no free block left, then one decode pass runs,
        // and this repeats.
        while (next < records.size()) {
            DecoderInputBlock* block = decoder->NextFreeBlock();
            if (!block) {
                break;
            }
            const Record& r = records[next++];
            *block = {nullptr, nullptr, reinterpret_cast<uintptr_t>(r.mpData->data()),
                r.mpSeek ? reinterpret_cast<uintptr_t>(r.mpSeek->data()) : 0, r.mStart, r.mEnd,
                int32_t(r.mpData->size()), uint8_t(r.mbContinues ? 1 : 0), 0};
            decoder->CommitBlock();
        }
        SampleBuffer buffer {engine.mpSystem, rows.data(), 0, uint16_t(pull), uint8_t(channels)};
        // The loop ends on the first pass that yields no samples.
        int got = DecoderBaseModule::DecodeImpl(decoder, &buffer, pull);
        if (got <= 0) {
            break;
        }
        for (unsigned c = 0; c < channels; ++c) {
            // The rows are planar with a stride of `pull` per channel, and only the first `got`
            // samples of each row are valid.
            out[c].insert(
                out[c].end(), rows.begin() + long(c) * pull, rows.begin() + long(c) * pull + got);
        }
    }
    DestroyDecoder(decoder);
    return out;
}

namespace {

uint32_t NextRandom(uint32_t& state)
{
    // A linear congruential step taken modulo 2^32 through unsigned wraparound, so the same seed
    // always gives the same sequence.
    state = state * 1664525u + 1013904223u;
    return state;
}

int16_t Clip(double v)
{
    // Clamps to the int16 range before rounding, so out-of-range values saturate instead of
    // wrapping.
    v = v > 32767.0 ? 32767.0 : v < -32768.0 ? -32768.0 : v;
    return int16_t(std::lround(v));
}

} // namespace

std::vector<int16_t> ChirpSignal(unsigned frames, unsigned channels, unsigned rate, uint32_t seed)
{
    std::vector<int16_t> out(size_t(frames) * channels);
    const double pi = 3.14159265358979323846;
    // For example, at 44100 Hz the sweep tops out at 19845 Hz, below the Nyquist limit.
    double top = rate * 0.45;
    for (unsigned i = 0; i < frames; ++i) {
        double t = double(i) / rate;
        // A log sweep from 50 Hz up to `top` over the whole length; each further channel sweeps
        // 10% faster, and its fixed tone is 110 Hz higher. The peak of 0.35 + 0.2 + 0.025 stays
        // below full scale.
        double sweep = 50.0 * std::pow(top / 50.0, double(i) / frames);
        for (unsigned c = 0; c < channels; ++c) {
            double noise = (double(NextRandom(seed) >> 8) / double(1u << 24) - 0.5) * 0.05;
            double v = 0.35 * std::sin(2 * pi * sweep * t * (1.0 + 0.1 * c))
                + 0.2 * std::sin(2 * pi * (220.0 + 110.0 * c) * t) + noise;
            out[size_t(i) * channels + c] = Clip(v * 32767.0);
        }
    }
    return out;
}

std::vector<int16_t> TransientSignal(
    unsigned frames, unsigned channels, unsigned rate, uint32_t seed)
{
    std::vector<int16_t> out(size_t(frames) * channels);
    // Eight bursts per second, each lasting rate/200 samples (5 ms) and decaying with a time
    // constant of rate/1000 samples (1 ms). At 44100 Hz that is a period of 5512 samples and a
    // burst of 220.
    unsigned period = rate / 8;
    for (unsigned i = 0; i < frames; ++i) {
        unsigned phase = i % period;
        double envelope = phase < rate / 200 ? std::exp(-double(phase) / (rate / 1000.0)) : 0.0;
        for (unsigned c = 0; c < channels; ++c) {
            double noise = double(NextRandom(seed) >> 8) / double(1u << 24) - 0.5;
            out[size_t(i) * channels + c] = Clip(noise * 1.6 * envelope * 32767.0);
        }
    }
    return out;
}

std::string IdText(uint32_t id)
{
    // Four characters, from the top byte down.
    return std::string {char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
}

double SnrDb(const std::vector<float>& want, const std::vector<float>& got, size_t from, size_t n)
{
    double signal = 0.0, noise = 0.0;
    for (size_t i = from; i < from + n && i < want.size() && i < got.size(); ++i) {
        signal += double(want[i]) * want[i];
        double d = double(want[i]) - got[i];
        noise += d * d;
    }
    // The noise energy is floored at 1e-30, so identical inputs give a large finite ratio instead
    // of dividing by zero.
    return 10.0 * std::log10(signal / (noise > 1e-30 ? noise : 1e-30));
}

} // namespace AudioTest
