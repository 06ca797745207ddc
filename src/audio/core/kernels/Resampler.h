#pragma once
// Interpolating sample-rate converters and the de-click ramp.
//
// Positions are input sample indices; the fraction word keeps the fraction
// of a sample in its upper 16 bits (the lower 16 are ignored and written as
// 0); the step is input samples per output sample in 16.16 fixed point. The
// interpolation weight is fraction x 1.5258e-5 in single precision.

#include <cstdint>

namespace Qorv::Audio::Core {

class Mixer;
struct SampleBuffer;

// Reads in[position] and in[position + 1] per output.
void LinearInterpolate(unsigned count, const float* in, float* out, unsigned* position,
    unsigned* fraction, unsigned step);
// Catmull-Rom over in[position - 1] .. in[position + 2] per output.
void CubicInterpolate(unsigned count, const float* in, float* out, unsigned* position,
    unsigned* fraction, unsigned step);

// Converts one channel's frame; the history count and fraction are written
// only for the last channel, so every channel starts from the same state.
// Answers the input samples held as history.
unsigned ResampleChannel(const float* source, float* out, float* work, float* history,
    unsigned channel, unsigned channels, unsigned frameLength, unsigned outputCount,
    unsigned histStride, unsigned char* historyCount, unsigned char startOffset, unsigned step,
    unsigned* fraction, bool linear);

// Converts the mixer's 256-sample frame for all channels (at most 8). The
// outputs come from the frame scratch; `scratchInfo` receives their block's
// start and end (words 0 and 4) so that the caller can release it. Without
// resampling the outputs alias the frame and 256 is returned.
unsigned OutputResample(Mixer* mixer, float** outputs, void* scratchInfo, SampleBuffer* frame,
    unsigned channels, bool resample, unsigned outputCapacity, unsigned char& historyCount,
    unsigned char histStride, unsigned char lookAhead, unsigned step, unsigned& fraction,
    float* history, bool linear, unsigned char startOffset);

// Adds pending[c] x (16 - k) / 17 to sample k < 16 of each channel and clears pending.
void DeClick(SampleBuffer* buffer, float* pending, unsigned channels, unsigned extra);

} // namespace Qorv::Audio::Core
