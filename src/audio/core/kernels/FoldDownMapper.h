#pragma once
// Channel mapping and gain kernels on planar float buffers: table-driven
// fold-down and up-mix, the output stage's channel adaptation and silencing,
// the 64-sample gain ramp used when mixing into a bus, the fade curves of the
// gain fader and a plain in-place gain.
//
// Channel orders: 1 mono; 2 L R; 4 FL FR RL RR; 6 FL C FR SL SR LFE;
// 8 FL C FR SL SR BL BR LFE.

#include <cstdint>

namespace Qorv::Audio::Core {

class Mixer;
class System;

// One map entry: bits 7..5 output channel, 4..2 input channel, 1..0 gain index.
using FoldDownMap = uint8_t;

// An inclusive range of map entries; 255 in both marks an unsupported pair.
struct FoldDownGroup {
    uint8_t mFirst;
    uint8_t mLast;
};

class FoldDownMapper {
public:
    static const float sFoldDownGains[3];
    // Indexed [input channels - 1][output channels - 1].
    static const FoldDownGroup sFoldDownGroupsSpeaker[8][8];
    static const FoldDownMap sFoldDownMapsSpeaker[58];
    static const FoldDownGroup sFoldDownGroups[8][8];
    static const FoldDownMap sFoldDownMaps[92];

    // Applies one group: the first entry naming an output writes it, later
    // ones add; outputs below `outChannels` that no entry names are cleared.
    static void Fold(float** out, float** in, float gain, unsigned outChannels, unsigned samples,
        const FoldDownGroup* group, const FoldDownMap* map);
};

enum OutputSilencedState : int {
    kOutputSilent = 0,
    kOutputFadingOut = 1,
    kOutputFadingIn = 3,
};

// Writes `out` from `in` through the general set (or a plain copy / drop for
// other counts).
void ReChannelGainWrite(float** out, float** in, float gain, unsigned outChannels,
    unsigned inChannels, unsigned samples);
// Adds the mapped input into `out`; defined for 1, 2, 4, 6 and 8 channels.
void ReChannelGainMix(float** out, float** in, float gain, unsigned outChannels,
    unsigned inChannels, unsigned samples);
// Adapts the mixer's current frame to the device channel count (current to
// spare, then swap).
void OutputReChannel(Mixer* mixer, unsigned mixChannels, unsigned deviceChannels, System* system);
// Silences or fades the current frame (current to spare, then swap).
void OutputSilencedProcessing(
    unsigned channels, OutputSilencedState state, Mixer* mixer, System* system);
// out += in x gain, the gain stepping by `delta` over the first 64 samples.
void MixWithGainRamp(float* out, const float* in, float gain, float delta, unsigned samples);
// `count` gains of a fade from `from` to `to` over `length` samples, from
// fade position `offset` (negative: a delay). Both return 1.
int GainVectorLinearPower(float* out, int count, float from, float to, int offset, int length);
int GainVectorSine(float* out, int count, float from, float to, int offset, int length);
void ScaleSamples(float* samples, float gain, int count);

} // namespace Qorv::Audio::Core
