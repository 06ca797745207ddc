/*
 * Decodes a 4-bit predictive format into 128 samples per channel per call. Each channel block
 * holds four columns of 32 samples. It starts with a 4-byte header per column carrying a filter
 * choice, a shift and two starting samples. Then come 15 rows of 4 bytes, one per column, each
 * byte holding two residual nibbles. DecodeEvent skips whole blocks for a record's start samples,
 * drops the rest of the skip from the first block, and turns a short final block into silence.
 */
#include "audio/core/decoders/Xas1Dec.h"

#include "audio/core/AudioTypes.h"
#include "audio/core/decoders/DecoderKinds.h"

#include <cstring>

namespace Qorv::Audio::Core {

// Rows of two coefficients (a, b), chosen by the header's low nibble; each sample is d +
// a·previous + b·the one before, and row 0 gives no prediction.
const float Xas1Dec::sFilterPairs[4][2] = {
    {0.0f, 0.0f},
    {0.9375f, 0.0f},
    {1.796875f, -0.8125f},
    {1.53125f, -0.859375f},
};

// Entry s is 2^-(31 + s).
const float Xas1Dec::sShiftMulLut[13] = {
    4.656612873077393e-10f,
    2.3283064365386963e-10f,
    1.1641532182693481e-10f,
    5.820766091346741e-11f,
    2.9103830456733704e-11f,
    1.4551915228366852e-11f,
    7.275957614183426e-12f,
    3.637978807091713e-12f,
    1.8189894035458565e-12f,
    9.094947017729282e-13f,
    4.547473508864641e-13f,
    2.2737367544323206e-13f,
    1.1368683772161603e-13f,
};

unsigned Xas1Dec::GetSize(unsigned, unsigned* alignment)
{
    *alignment = 16;
    // There is no per-channel state, so the channel count is ignored.
    return sizeof(Xas1Dec);
}

int Xas1Dec::CreateInstanceEvent(Decoder* memory)
{
    Decoder::Construct<Xas1Dec>(memory);
    // Nothing is allocated, so creation always succeeds.
    return 1;
}

void Xas1Dec::DecodeChannel(const uint8_t* in, float* out)
{
    float a[4], b[4], scale[4];
    for (unsigned c = 0; c < 4; ++c) {
        const uint8_t* h = in + 4 * c;
        // Values outside the tables (predictor 4..15, shift 13..15) use the last entry.
        unsigned k = h[0] & 0x0F;
        unsigned s = h[2] & 0x0F;
        k = k > 3 ? 3 : k;
        s = s > 12 ? 12 : s;
        a[c] = sFilterPairs[k][0];
        b[c] = sFilterPairs[k][1];
        scale[c] = sShiftMulLut[s];
        // Each start sample is a byte plus the top nibble of the byte that also carries the filter
        // or shift choice. h[1] 0x40 with h[0] 0x05 gives 0x4000, so 0.5, and filter 5 is clamped
        // to 3.
        out[32 * c] = float(int16_t(uint16_t(h[1] << 8 | (h[0] & 0xF0)))) * (1.0f / 32768.0f);
        out[32 * c + 1] = float(int16_t(uint16_t(h[3] << 8 | (h[2] & 0xF0)))) * (1.0f / 32768.0f);
    }
    // Each row adds two samples per column, filling indices 2..31 from the two before.
    for (unsigned r = 0; r < 15; ++r) {
        const uint8_t* row = in + 16 + 4 * r;
        for (unsigned c = 0; c < 4; ++c) {
            float* column = out + 32 * c;
            float p1 = column[2 * r + 1];
            float p2 = column[2 * r];
            // The nibble goes to the top of a 32-bit word so its top bit is the sign. Nibble 0x8
            // with shift 0 gives -2^31 · 2^-31 = -1.0.
            float d = float(int32_t(uint32_t(row[c] & 0xF0) << 24)) * scale[c];
            float x = (d + a[c] * p1) + b[c] * p2;
            column[2 * r + 2] = x;
            float d2 = float(int32_t(uint32_t(row[c] & 0x0F) << 28)) * scale[c];
            column[2 * r + 3] = (d2 + a[c] * x) + b[c] * p1;
        }
    }
}

int Xas1Dec::DecodeEvent(Decoder* decoder, SampleBuffer* out, int)
{
    auto* self = static_cast<Xas1Dec*>(decoder);
    DecoderInput& input = self->mInput;
    unsigned channels = self->mChannels;
    unsigned blockBytes = channels * kChannelBlockBytes;
    unsigned m = 0;
    if (input.mRemaining < 1) {
        const DecoderInputBlock* block = DecoderInput::TakeNextBlock(decoder);
        input.Begin(block);
        int start = block->mStartSample > 0 ? block->mStartSample : 0;
        // The start is split into whole blocks to skip and m samples to drop: start 300 gives q 2,
        // m 44.
        unsigned q = unsigned(start) / kBlockSamples;
        m = unsigned(start) - kBlockSamples * q;
        int64_t skip = int64_t(q) * blockBytes;
        skip = skip < input.mBytesLeft ? skip : input.mBytesLeft;
        input.mAddress += uintptr_t(skip);
        input.mBytesLeft -= int32_t(skip);
        input.mRemaining = block->mEndSample - start;
    }
    const uint8_t* data = input.Pin();
    bool whole = input.mBytesLeft >= int32_t(blockBytes);
    for (unsigned c = 0; c < channels; ++c) {
        float* row = out->Channel(c);
        if (!whole) {
            std::memset(row, 0, kBlockSamples * sizeof(float)); // a short block decodes to silence
            continue;
        }
        DecodeChannel(data + c * kChannelBlockBytes, row);
        if (m > 0) {
            // The first m samples are dropped by moving the rest down; kBlockSamples - m are
            // reported.
            std::memmove(row, row + m, (kBlockSamples - m) * sizeof(float));
        }
    }
    input.Unpin();
    // A short block consumes what is left of the record.
    unsigned consumed = whole ? blockBytes : unsigned(input.mBytesLeft);
    input.mAddress += consumed;
    input.mBytesLeft -= int32_t(consumed);
    int produced = int(kBlockSamples - m);
    // mRemaining may go below 1 here, which makes the next call take the next record.
    input.mRemaining -= produced;
    return produced;
}

DecoderDesc* Xas1DecDesc()
{
    // Frame size 128 makes this kind framed; DecodeFramed clips its output to the record's end.
    static DecoderDesc desc {&Xas1Dec::GetSize, &Xas1Dec::CreateInstanceEvent, nullptr,
        &Xas1Dec::DecodeEvent, nullptr, FourCc("Xas1"), 128, 0};
    return &desc;
}

} // namespace Qorv::Audio::Core
