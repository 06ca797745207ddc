/*
 * Encodes audio into 76-byte XAS channel blocks. Encode slices the interleaved input into
 * 128-frame blocks and passes each channel, normalised to floats, to EncodeChannelBlock. That
 * splits the block into four 32-sample columns. For each column, TryColumn rebuilds samples 2 to
 * 31 from the two header samples as quantised, under every predictor pair and shift. The candidate
 * with the lowest error is packed into the column header and the nibble rows.
 */
#include "XasEncoder.h"

#include <cmath>
#include <cstring>

namespace SoundAsset {

namespace {

// Coefficients a and b of each predictor index: the prediction is a × the previous sample + b ×
// the one before, and index 0 predicts silence.
const float kFilterPairs[4][2]
    = {{0.0f, 0.0f}, {0.9375f, 0.0f}, {1.796875f, -0.8125f}, {1.53125f, -0.859375f}};

// Scales a nibble shifted to the top of a 32-bit word: n × 2^28 × 2^-(31 + s) equals n × 2^-(3 +
// s), which is the step TryColumn divides by.
float ShiftScale(unsigned s)
{
    return std::ldexp(1.0f, -int(31 + s));
}

// The header keeps the top 12 bits of a 16-bit sample.
int16_t Quantize12(float sample)
{
    long v = std::lround(double(sample) * 32768.0);
    // Rounds to the nearest multiple of 16, halves up, which frees the low 4 bits for the
    // predictor or shift. 0.5 gives 16384; full scale 1.0 gives 32768 and is clamped to 32752, the
    // largest multiple of 16 below 32768.
    v = (v + 8) & ~15L;
    v = v > 32752 ? 32752 : v < -32768 ? -32768 : v;
    return int16_t(v);
}

struct ColumnCode {
    float mError;
    unsigned mPredictor;
    unsigned mShift;
    // Signed 4-bit codes for samples 2 to 31, each kept as its low nibble, so -1 is stored as
    // 0x0F.
    uint8_t mNibbles[30];
};

// Codes samples 2..31 of one column as the decoder would reconstruct them.
ColumnCode TryColumn(const float* target, float first, float second, unsigned k, unsigned s)
{
    ColumnCode code {0.0f, k, s, {}};
    float a = kFilterPairs[k][0];
    float b = kFilterPairs[k][1];
    float scale = ShiftScale(s);
    float step = std::ldexp(1.0f, -int(3 + s));
    float p2 = first;
    float p1 = second;
    for (unsigned i = 2; i < 32; ++i) {
        float prediction = a * p1 + b * p2;
        // n is the residual in steps, clamped to the signed 4-bit range -8..7; with s = 0 the step
        // is 0.125.
        long n = std::lround(double(target[i] - prediction) / double(step));
        n = n > 7 ? 7 : n < -8 ? -8 : n;
        float d = float(int32_t(uint32_t(n) << 28)) * scale;
        // The rebuilt value becomes the history, not the target, so quantisation error carries
        // forward as it does when the column is decoded.
        float x = (d + a * p1) + b * p2;
        code.mError += (x - target[i]) * (x - target[i]);
        code.mNibbles[i - 2] = uint8_t(n & 0x0F);
        p2 = p1;
        p1 = x;
    }
    return code;
}

} // namespace

void XasEncoder::EncodeChannelBlock(const float* samples, uint8_t* out)
{
    std::memset(out, 0, kChannelBlockBytes);
    for (unsigned c = 0; c < 4; ++c) {
        const float* column = samples + 32 * c;
        int16_t q0 = Quantize12(column[0]);
        int16_t q1 = Quantize12(column[1]);
        // The columns start from the quantised first two samples, because only those reach the
        // header.
        float first = float(q0) / 32768.0f;
        float second = float(q1) / 32768.0f;
        // 52 candidates are tried per column. Seeding with (0, 0) and comparing with a strict <
        // means a tie keeps the earliest candidate: the lowest predictor, then the lowest shift.
        ColumnCode best = TryColumn(column, first, second, 0, 0);
        for (unsigned k = 0; k < 4; ++k) {
            for (unsigned s = 0; s <= 12; ++s) {
                ColumnCode code = TryColumn(column, first, second, k, s);
                if (code.mError < best.mError) {
                    best = code;
                }
            }
        }
        // Each column header has 4 bytes: the first sample's low byte carrying the predictor in
        // its low nibble, then that sample's high byte, then the same pair for the second sample
        // with the shift.
        uint8_t* header = out + 4 * c;
        header[0] = uint8_t((uint16_t(q0) & 0xF0) | best.mPredictor);
        header[1] = uint8_t(uint16_t(q0) >> 8);
        header[2] = uint8_t((uint16_t(q1) & 0xF0) | best.mShift);
        header[3] = uint8_t(uint16_t(q1) >> 8);
        // Byte 16 + 4r + c holds sample 2r + 2 in its high nibble and sample 2r + 3 in its low
        // one. So 15 rows cover samples 2 to 31, and the 16 header bytes plus 60 row bytes make
        // 76.
        for (unsigned r = 0; r < 15; ++r) {
            out[16 + 4 * r + c] = uint8_t(best.mNibbles[2 * r] << 4 | best.mNibbles[2 * r + 1]);
        }
    }
}

void XasEncoder::Encode(
    const int16_t* interleaved, unsigned frames, unsigned channels, std::vector<uint8_t>& out)
{
    float block[kBlockSamples];
    // Output runs block by block, with each channel in turn inside a block. 300 stereo frames make
    // 3 blocks, 6 channel blocks and 456 bytes, with frames 300 to 383 as silence. Zero frames
    // append nothing.
    for (unsigned start = 0; start < frames; start += kBlockSamples) {
        for (unsigned ch = 0; ch < channels; ++ch) {
            for (unsigned i = 0; i < kBlockSamples; ++i) {
                unsigned frame = start + i;
                block[i] = frame < frames
                    ? float(interleaved[size_t(frame) * channels + ch]) / 32768.0f
                    : 0.0f;
            }
            size_t at = out.size();
            out.resize(at + kChannelBlockBytes);
            EncodeChannelBlock(block, out.data() + at);
        }
    }
}

} // namespace SoundAsset
