/*
 * Channel remapping for the mixer. A FoldDownMap entry packs an output channel, an input channel
 * and a gain index. A FoldDownGroup names an inclusive range of entries for one input and output
 * count, with {255, 255} where a table has none. Fold applies a group. ReChannelGainWrite and
 * ReChannelGainMix use the general tables, while OutputReChannel folds a 256-sample mix block
 * through the speaker tables. The file also holds the fade, gain-ramp and gain-curve kernels.
 */
#include "audio/core/kernels/FoldDownMapper.h"

#include "audio/core/Mixer.h"

#include <cmath>
#include <cstring>

namespace Qorv::Audio::Core {

namespace {

// Output in bits 5-7, input in bits 2-4, gain in bits 0-1: E(1, 3, G5) is 32+12+2 = 46.
constexpr FoldDownMap E(unsigned out, unsigned in, unsigned gain)
{
    return FoldDownMap((out << 5) | (in << 2) | gain);
}

constexpr unsigned G1 = 0; // 1.0
constexpr unsigned G7 = 1; // 0.707
constexpr unsigned G5 = 2; // 0.5

constexpr FoldDownGroup kNone {255, 255};

} // namespace

const float FoldDownMapper::sFoldDownGains[3] = {1.0f, 0.707f, 0.5f};

// The tables keep one line per channel pair.
// clang-format off
const FoldDownMap FoldDownMapper::sFoldDownMapsSpeaker[58] = {
    // 0: 2 -> 1
    E(0, 0, G7), E(0, 1, G7),
    // 2: 4 -> 1
    E(0, 0, G7), E(0, 1, G7), E(0, 2, G5), E(0, 3, G5),
    // 6: 4 -> 2
    E(0, 0, G7), E(0, 2, G5), E(1, 1, G7), E(1, 3, G5),
    // 10: 6 -> 1
    E(0, 0, G7), E(0, 1, G7), E(0, 2, G7), E(0, 3, G5), E(0, 4, G5),
    // 15: 6 -> 2
    E(0, 0, G7), E(0, 1, G5), E(0, 3, G5), E(1, 2, G7), E(1, 1, G5), E(1, 4, G5),
    // 21: 6 -> 4
    E(0, 1, G7), E(0, 0, G1), E(2, 3, G1), E(1, 1, G7), E(1, 2, G1), E(3, 4, G1),
    // 27: 8 -> 1
    E(0, 0, G7), E(0, 1, G7), E(0, 2, G7), E(0, 3, G5), E(0, 4, G5), E(0, 5, G5), E(0, 6, G5),
    // 34: 8 -> 2
    E(0, 0, G7), E(0, 1, G5), E(0, 3, G5), E(0, 5, G5), E(1, 2, G7), E(1, 1, G5), E(1, 4, G5), E(1, 6, G5),
    // 42: 8 -> 4
    E(0, 1, G7), E(0, 0, G1), E(2, 3, G1), E(2, 5, G1), E(1, 1, G7), E(1, 2, G1), E(3, 4, G1), E(3, 6, G1),
    // 50: 8 -> 6
    E(1, 1, G1), E(0, 0, G1), E(3, 3, G1), E(3, 5, G1), E(2, 2, G1), E(4, 4, G1), E(4, 6, G1), E(5, 7, G1),
};

// Indexed [inputs-1][outputs-1]; filled only where 2, 4, 6 or 8 inputs fold down to fewer of 1, 2,
// 4 or 6 outputs.
const FoldDownGroup FoldDownMapper::sFoldDownGroupsSpeaker[8][8] = {
    {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    {{0, 1}, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    {{2, 5}, {6, 9}, kNone, kNone, kNone, kNone, kNone, kNone},
    {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    {{10, 14}, {15, 20}, kNone, {21, 26}, kNone, kNone, kNone, kNone},
    {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    {{27, 33}, {34, 41}, kNone, {42, 49}, kNone, {50, 57}, kNone, kNone},
};

const FoldDownMap FoldDownMapper::sFoldDownMaps[92] = {
    // 0: identity, shared by 1 -> 1 up to 8 -> 8
    E(0, 0, G1), E(1, 1, G1), E(2, 2, G1), E(3, 3, G1), E(4, 4, G1), E(5, 5, G1), E(6, 6, G1), E(7, 7, G1),
    // 8: 1 -> 2; 10: 1 -> 4; 12: 1 -> 6; 13: 1 -> 8
    E(0, 0, G7), E(1, 0, G7), E(0, 0, G7), E(1, 0, G7), E(1, 0, G1), E(1, 0, G1),
    // 14: 2 -> 1; 16: 2 -> 4; 18: 2 -> 6; 20: 2 -> 8
    E(0, 0, G1), E(0, 1, G1), E(0, 0, G1), E(1, 1, G1), E(0, 0, G1), E(2, 1, G1), E(0, 0, G1), E(2, 1, G1),
    // 22: 4 -> 1; 26: 4 -> 2
    E(0, 0, G1), E(0, 1, G1), E(0, 2, G1), E(0, 3, G1), E(0, 0, G1), E(1, 1, G1), E(0, 2, G1), E(1, 3, G1),
    // 30: 4 -> 6; 34: 4 -> 8
    E(0, 0, G1), E(2, 1, G1), E(3, 2, G1), E(4, 3, G1), E(0, 0, G1), E(2, 1, G1), E(3, 2, G1), E(4, 3, G1),
    // 38: 6 -> 1
    E(0, 1, G1), E(0, 2, G1), E(0, 4, G1), E(0, 3, G1), E(0, 0, G1),
    // 43: 6 -> 2
    E(0, 1, G7), E(0, 0, G1), E(0, 3, G1), E(1, 1, G7), E(1, 2, G1), E(1, 4, G1),
    // 49: 6 -> 4
    E(0, 1, G7), E(0, 0, G1), E(2, 3, G1), E(1, 1, G7), E(1, 2, G1), E(3, 4, G1),
    // 55: 6 -> 8
    E(1, 1, G1), E(0, 0, G1), E(3, 3, G1), E(2, 2, G1), E(4, 4, G1), E(7, 5, G1),
    // 61: 8 -> 1
    E(0, 1, G1), E(0, 0, G1), E(0, 3, G1), E(0, 5, G1), E(0, 2, G1), E(0, 4, G1), E(0, 6, G1),
    // 68: 8 -> 2
    E(0, 1, G7), E(0, 0, G1), E(0, 3, G1), E(0, 5, G1), E(1, 1, G7), E(1, 2, G1), E(1, 4, G1), E(1, 6, G1),
    // 76: 8 -> 4
    E(0, 1, G7), E(0, 0, G1), E(2, 3, G1), E(2, 5, G1), E(1, 1, G7), E(1, 2, G1), E(3, 4, G1), E(3, 6, G1),
    // 84: 8 -> 6
    E(1, 1, G1), E(0, 0, G1), E(3, 3, G1), E(3, 5, G1), E(2, 2, G1), E(4, 4, G1), E(4, 6, G1), E(5, 7, G1),
};

// Covers every pair of the counts 1, 2, 4, 6 and 8; equal counts share the identity entries, so 4
// -> 4 is {0, 3}.
const FoldDownGroup FoldDownMapper::sFoldDownGroups[8][8] = {
    {{0, 0}, {8, 9}, kNone, {10, 11}, kNone, {12, 12}, kNone, {13, 13}},
    {{14, 15}, {0, 1}, kNone, {16, 17}, kNone, {18, 19}, kNone, {20, 21}},
    {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    {{22, 25}, {26, 29}, kNone, {0, 3}, kNone, {30, 33}, kNone, {34, 37}},
    {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    {{38, 42}, {43, 48}, kNone, {49, 54}, kNone, {0, 5}, kNone, {55, 60}},
    {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    {{61, 67}, {68, 75}, kNone, {76, 83}, kNone, {84, 91}, kNone, {0, 7}},
};
// clang-format on

void FoldDownMapper::Fold(float** out, float** in, float gain, unsigned outChannels,
    unsigned samples, const FoldDownGroup* group, const FoldDownMap* map)
{
    // Bit o is set once output o has been written.
    uint8_t named = 0;
    if (group->mFirst != 255) {
        for (unsigned e = group->mFirst; e <= group->mLast; ++e) {
            unsigned o = map[e] >> 5;
            unsigned i = (map[e] >> 2) & 7;
            float f = gain * sFoldDownGains[map[e] & 3];
            float* dst = out[o];
            const float* src = in[i];
            // The first entry for an output overwrites it, so old buffer contents never leak;
            // later entries add. Group {14, 15} gives out0 = in0, then out0 += in1.
            if (!(named & (1u << o))) {
                named |= uint8_t(1u << o);
                if (f == 1.0f) {
                    std::memmove(dst, src, samples * sizeof(float));
                } else {
                    for (unsigned k = 0; k < samples; ++k) {
                        dst[k] = f * src[k];
                    }
                }
            } else {
                for (unsigned k = 0; k < samples; ++k) {
                    dst[k] += f * src[k];
                }
            }
        }
    }
    // Outputs no entry touched are zeroed, so an empty group silences all of them.
    for (unsigned o = 0; o < outChannels && o < 8; ++o) {
        if (!(named & (1u << o))) {
            std::memset(out[o], 0, samples * sizeof(float));
        }
    }
}

namespace {

bool MappedCount(unsigned n)
{
    return n == 1 || n == 2 || n == 4 || n == 6 || n == 8;
}

void ScaledCopy(float* out, const float* in, float gain, unsigned samples)
{
    if (gain == 1.0f) {
        std::memmove(out, in, samples * sizeof(float));
        return;
    }
    for (unsigned k = 0; k < samples; ++k) {
        out[k] = gain * in[k];
    }
}

} // namespace

void ReChannelGainWrite(float** out, float** in, float gain, unsigned outChannels,
    unsigned inChannels, unsigned samples)
{
    // Counts of 1, 2, 4, 6 or 8 always have a group in the general table.
    if (MappedCount(outChannels) && MappedCount(inChannels)) {
        FoldDownMapper::Fold(out, in, gain, outChannels, samples,
            &FoldDownMapper::sFoldDownGroups[inChannels - 1][outChannels - 1],
            FoldDownMapper::sFoldDownMaps);
        return;
    }
    // Other counts copy the shared channels with gain and zero the rest: 3 in and 5 out copies
    // 0..2 and zeroes 3 and 4.
    unsigned common = inChannels < outChannels ? inChannels : outChannels;
    for (unsigned c = 0; c < common; ++c) {
        ScaledCopy(out[c], in[c], gain, samples);
    }
    for (unsigned c = common; c < outChannels; ++c) {
        std::memset(out[c], 0, samples * sizeof(float));
    }
}

void ReChannelGainMix(float** out, float** in, float gain, unsigned outChannels,
    unsigned inChannels, unsigned samples)
{
    // Mixing adds into `out` and does nothing for counts without a table.
    if (!MappedCount(outChannels) || !MappedCount(inChannels)) {
        return;
    }
    const FoldDownGroup& group = FoldDownMapper::sFoldDownGroups[inChannels - 1][outChannels - 1];
    for (unsigned e = group.mFirst; e <= group.mLast; ++e) {
        FoldDownMap entry = FoldDownMapper::sFoldDownMaps[e];
        float f = gain * FoldDownMapper::sFoldDownGains[entry & 3];
        float* dst = out[entry >> 5];
        const float* src = in[(entry >> 2) & 7];
        for (unsigned k = 0; k < samples; ++k) {
            dst[k] += f * src[k];
        }
    }
}

void OutputReChannel(Mixer* mixer, unsigned mixChannels, unsigned deviceChannels, System*)
{
    float* in[8];
    float* out[8];
    for (unsigned c = 0; c < 8; ++c) {
        in[c] = mixer->mCurrent.Channel(c);
        out[c] = mixer->mSpare.Channel(c);
    }
    // Fewer mix than device channels are up-mixed at unity gain through the general tables; only
    // the listed counts are folded down through the speaker tables.
    if (mixChannels < deviceChannels) {
        ReChannelGainWrite(out, in, 1.0f, deviceChannels, mixChannels, 256);
    } else if ((deviceChannels == 1 || deviceChannels == 2 || deviceChannels == 4
                   || deviceChannels == 6)
        && (mixChannels == 2 || mixChannels == 4 || mixChannels == 6 || mixChannels == 8)) {
        FoldDownMapper::Fold(out, in, 1.0f, deviceChannels, 256,
            &FoldDownMapper::sFoldDownGroupsSpeaker[mixChannels - 1][deviceChannels - 1],
            FoldDownMapper::sFoldDownMapsSpeaker);
    }
    // The swap makes the spare buffer the mixer's current one.
    mixer->SwapBuffers();
}

void OutputSilencedProcessing(unsigned channels, OutputSilencedState state, Mixer* mixer, System*)
{
    for (unsigned c = 0; c < channels; ++c) {
        const float* in = mixer->mCurrent.Channel(c);
        float* out = mixer->mSpare.Channel(c);
        if (state == kOutputSilent) {
            std::memset(out, 0, 256 * sizeof(float));
            continue;
        }
        // Only the first 64 of 256 samples fade, in steps of 1/64. A fade out scales by 1, 63/64 …
        // 1/64 and then zeroes the rest. Any state other than silent or fading out takes the
        // fade-in path, from 0 up to 63/64, then copies.
        bool fadeOut = state == kOutputFadingOut;
        float g = fadeOut ? 1.0f : 0.0f;
        float step = fadeOut ? -0.015625f : 0.015625f;
        for (unsigned k = 0; k < 64; ++k) {
            out[k] = in[k] * g;
            g += step;
        }
        for (unsigned k = 64; k < 256; ++k) {
            out[k] = fadeOut ? 0.0f : in[k];
        }
    }
    mixer->SwapBuffers();
}

void MixWithGainRamp(float* out, const float* in, float gain, float delta, unsigned samples)
{
    float g = gain;
    unsigned k = 0;
    // A nonzero delta ramps at most the first 64 samples, then holds the gain reached: gain 0 with
    // delta 1/64 holds 1.0 from sample 64.
    if (delta != 0.0f) {
        for (; k < 64 && k < samples; ++k) {
            out[k] += in[k] * g;
            g += delta;
        }
    }
    for (; k < samples; ++k) {
        out[k] += in[k] * g;
    }
}

namespace {

// Shared frame of the two fade curves; `curve(i)` gives the rising shape
// in 0..1 at fade position i.
template <class Curve>
int GainVector(float* out, int count, float from, float to, int offset, int length, Curve curve)
{
    int k = 0;
    int position = offset;
    // A negative offset holds `from` for at most 255 samples and then starts the fade at position
    // 0; a positive offset starts partway through it.
    if (offset < 0) {
        int delay = -offset < 255 ? -offset : 255;
        for (; k < delay && k < count; ++k) {
            out[k] = from;
        }
        position = 0;
    }
    for (; k < count; ++k, ++position) {
        // Past the fade the value holds at `to`; a zero length gives `to` at once without dividing
        // by zero.
        if (position >= length) {
            out[k] = to;
        } else if (to >= from) {
            out[k] = float(double(from) + double(to - from) * curve(position + 1, length));
        } else {
            out[k] = float(double(to) - double(to - from) * curve(length - (position + 1), length));
        }
    }
    return 1;
}

} // namespace

int GainVectorLinearPower(float* out, int count, float from, float to, int offset, int length)
{
    // The rising shape is sqrt(n/len): from 0 to 1 over 4 samples gives 0.5, 0.707, 0.866, 1.0.
    return GainVector(out, count, from, to, offset, length,
        [](int n, int len) { return std::sqrt(double(n)) / std::sqrt(double(len)); });
}

int GainVectorSine(float* out, int count, float from, float to, int offset, int length)
{
    // The rising shape is sin(n·π/(2·len)): over 2 samples it gives 0.707, then 1.0.
    return GainVector(out, count, from, to, offset, length, [](int n, int len) {
        float argument = float(n) * 3.1415927f / (2.0f * float(len));
        return std::sin(double(argument));
    });
}

void ScaleSamples(float* samples, float gain, int count)
{
    for (int i = 0; i < count; ++i) {
        samples[i] *= gain;
    }
}

} // namespace Qorv::Audio::Core
