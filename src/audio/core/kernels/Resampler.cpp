/*
 * Converts the mixer's frames to another rate by linear or cubic interpolation, and keeps a tail
 * of input samples for each channel from one frame to the next. OutputResample reserves output and
 * work space from the mixer's scratch and works out how many outputs the frame can give. It then
 * calls ResampleChannel for each channel, which joins that channel's tail to the new frame, runs
 * an interpolator and saves the new tail. The interpolators step through the input with Advance,
 * and the shared history count and fraction change only after the last channel.
 */
#include "audio/core/kernels/Resampler.h"

#include "audio/core/Mixer.h"
#include "audio/core/SampleBuffer.h"

#include <cstring>

namespace Qorv::Audio::Core {

namespace {

constexpr float kFractionScale = 1.5258e-5f;

inline float Weight(unsigned fraction)
{
    // Only the upper 16 bits count: a fraction word of 0x80000000 gives 32768 x 1.5258e-5, about
    // 0.49997.
    return float(fraction >> 16) * kFractionScale;
}

inline void Advance(unsigned& position, unsigned& fraction, unsigned step)
{
    // Adds the step to the 16-bit fraction and carries whole samples into the position. A fraction
    // of 0xC000 plus a step of 0x18000 (1.5) gives 0x24000, so the position moves by 2 and 0x4000
    // stays as the fraction.
    unsigned f = (fraction >> 16) + step;
    position += f >> 16;
    fraction = (f & 0xFFFF) << 16;
}

inline float Linear(const float* in, unsigned position, unsigned fraction)
{
    float a = in[position];
    float b = in[position + 1];
    return a + Weight(fraction) * (b - a);
}

inline float Cubic(const float* in, unsigned position, unsigned fraction)
{
    // Reads one sample before in[position], so at position 0 the caller's buffer must have a
    // readable sample just before in.
    float y0 = in[int(position) - 1];
    float y1 = in[position];
    float y2 = in[position + 1];
    float y3 = in[position + 2];
    float t = Weight(fraction);
    float c1 = 0.5f * (y2 - y0);
    float c2 = 0.5f * (2.0f * y0 - 5.0f * y1 + 4.0f * y2 - y3);
    float c3 = 0.5f * (3.0f * (y1 - y2) - y0 + y3);
    return y1 + t * (c1 + t * (c2 + t * c3));
}

} // namespace

void LinearInterpolate(unsigned count, const float* in, float* out, unsigned* position,
    unsigned* fraction, unsigned step)
{
    unsigned p = *position;
    unsigned f = *fraction & 0xFFFF0000u;
    unsigned i = 0;
    // Eight at a time, then one at a time; both paths give the same values.
    for (; i + 8 <= count; i += 8) {
        for (unsigned k = 0; k < 8; ++k) {
            out[i + k] = Linear(in, p, f);
            Advance(p, f, step);
        }
    }
    for (; i < count; ++i) {
        out[i] = Linear(in, p, f);
        Advance(p, f, step);
    }
    *position = p;
    *fraction = f;
}

void CubicInterpolate(unsigned count, const float* in, float* out, unsigned* position,
    unsigned* fraction, unsigned step)
{
    unsigned p = *position;
    unsigned f = *fraction & 0xFFFF0000u;
    unsigned i = 0;
    for (; i + 4 <= count; i += 4) {
        for (unsigned k = 0; k < 4; ++k) {
            out[i + k] = Cubic(in, p, f);
            Advance(p, f, step);
        }
    }
    for (; i < count; ++i) {
        out[i] = Cubic(in, p, f);
        Advance(p, f, step);
    }
    *position = p;
    *fraction = f;
}

unsigned ResampleChannel(const float* source, float* out, float* work, float* history,
    unsigned channel, unsigned channels, unsigned frameLength, unsigned outputCount,
    unsigned histStride, unsigned char* historyCount, unsigned char startOffset, unsigned step,
    unsigned* fraction, bool linear)
{
    unsigned held = *historyCount;
    float* channelHistory = history + histStride * channel;
    // History and frame are laid end to end in work so that the interpolator can read across the
    // frame boundary; work must hold held + frameLength floats.
    std::memcpy(work, channelHistory, held * sizeof(float));
    std::memcpy(work + held, source, frameLength * sizeof(float));
    unsigned position = 0;
    // The stored fraction is only 16 bits; shifting it up forms the fraction word the
    // interpolators expect, and it is shifted back down after them.
    unsigned word = *fraction << 16;
    if (linear) {
        LinearInterpolate(outputCount, work + startOffset, out, &position, &word, step);
    } else {
        CubicInterpolate(outputCount, work + startOffset, out, &position, &word, step);
    }
    unsigned total = held + frameLength;
    // Samples at and after the final read position are kept, capped at histStride. With 3 held, a
    // 256-sample frame and a final position of 257, total is 259 and the last 2 samples are kept.
    unsigned keep = position < total ? total - position : 0;
    keep = keep > histStride ? histStride : keep;
    std::memcpy(channelHistory, work + total - keep, keep * sizeof(float));
    if (channel == channels - 1) {
        *historyCount = (unsigned char)keep;
        *fraction = word >> 16;
    }
    return keep;
}

unsigned OutputResample(Mixer* mixer, float** outputs, void* scratchInfo, SampleBuffer* frame,
    unsigned channels, bool resample, unsigned outputCapacity, unsigned char& historyCount,
    unsigned char histStride, unsigned char lookAhead, unsigned step, unsigned& fraction,
    float* history, bool linear, unsigned char startOffset)
{
    if (!resample) {
        for (unsigned c = 0; c < channels; ++c) {
            outputs[c] = frame->Channel(c);
        }
        return 256;
    }
    auto** info = static_cast<uint8_t**>(scratchInfo);
    auto* block = static_cast<float*>(mixer->TakeScratch(channels * outputCapacity * 4));
    info[0] = reinterpret_cast<uint8_t*>(block);
    info[4] = mixer->GetScratchTop();
    uint8_t* workTop = mixer->GetScratchTop();
    // 4 x histStride + 1024 bytes is histStride + 256 floats, room for the history and the frame
    // that ResampleChannel copies in.
    auto* work = static_cast<float*>(mixer->TakeScratch(4 * histStride + 1024));
    if (!block || !work) {
        // On failure the scratch top goes back to the block's start if the block was taken, which
        // undoes both reservations.
        mixer->SetScratchTop(info[0] ? info[0] : workTop);
        return 0;
    }
    for (unsigned c = 0; c < channels; ++c) {
        outputs[c] = block + c * outputCapacity;
    }
    // Input samples left after the look-ahead. With 4 held, a look-ahead of 3, fraction 0 and step
    // 0x10000, available is 257 and n = (257 x 65536 + 0xFFFF) / 65536 = 257; a negative count or
    // a zero step gives no outputs.
    int available = int(historyCount) - int(lookAhead) + 256;
    unsigned n = 0;
    if (available >= 0 && step > 0) {
        n = unsigned(((uint64_t(unsigned(available)) << 16) - fraction + 0xFFFF) / step);
    }
    n = n > outputCapacity ? outputCapacity : n;
    for (unsigned c = 0; c < channels; ++c) {
        ResampleChannel(frame->Channel(c), outputs[c], work, history, c, channels, 256, n,
            histStride, &historyCount, startOffset, step, &fraction, linear);
    }
    // Frees only the work area; the output block stays reserved until the caller frees it through
    // scratchInfo.
    mixer->SetScratchTop(workTop);
    return n;
}

void DeClick(SampleBuffer* buffer, float* pending, unsigned channels, unsigned)
{
    for (unsigned c = 0; c < channels; ++c) {
        float* samples = buffer->Channel(c);
        for (unsigned k = 0; k < 16; ++k) {
            samples[k] += pending[c] * (float(16 - k) / 17.0f);
        }
        pending[c] = 0.0f;
    }
}

} // namespace Qorv::Audio::Core
