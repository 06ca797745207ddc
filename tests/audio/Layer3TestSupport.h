#pragma once
// Helpers of the layer III tests: streams made at test time by the lame
// encoder, the reference decoding of libmpg123, and our decoders driven
// through the decoder framework.

#include "AudioTestSupport.h"
#include "audio/core/decoders/Decoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace AudioTest {

// Planar float channels.
using Planar = std::vector<std::vector<float>>;

// Encodes interleaved 16-bit samples with lame and the given options;
// empty when lame is missing or fails.
std::vector<uint8_t> LameEncode(const std::vector<int16_t>& interleaved, unsigned channels,
    unsigned rate, const std::string& options);
// libmpg123's float decoding of a whole stream (gapless trimming off).
Planar ReferenceDecode(const std::vector<uint8_t>& stream, unsigned* rate = nullptr);

// Walks the frame headers from the first byte: frames and samples per frame.
unsigned CountFrames(const std::vector<uint8_t>& stream, unsigned* samplesPerFrame);

// Decodes `records` (each {bytes, end sample, start sample, continues}) with
// one instance of the kind, pulling in pieces of `pull` samples.
struct Record {
    const std::vector<uint8_t>* mpData;
    int mEnd;
    int mStart = 0;
    bool mbContinues = false;
    const std::vector<uint8_t>* mpSeek = nullptr;
};
Planar DecodeRecords(
    DecoderDesc* desc, unsigned channels, const std::vector<Record>& records, int pull = 256);

// Interleaved 16-bit test signals.
std::vector<int16_t> ChirpSignal(unsigned frames, unsigned channels, unsigned rate, uint32_t seed);
std::vector<int16_t> TransientSignal(
    unsigned frames, unsigned channels, unsigned rate, uint32_t seed);

// The four characters of a kind's id.
std::string IdText(uint32_t id);

// Signal-to-noise ratio in dB of `got` against `want` over [from, from + n).
double SnrDb(const std::vector<float>& want, const std::vector<float>& got, size_t from, size_t n);

} // namespace AudioTest
