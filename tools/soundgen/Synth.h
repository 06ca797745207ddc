#pragma once
// Small building blocks of the sound generator: noise, partials with
// exponential decays, a band-pass filter and a voice buffer that wraps
// around for seamless loops.

#include <cstdint>
#include <vector>

namespace SoundGen {

constexpr double kRate = 22050.0;

// Deterministic noise in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed)
        : mState(seed)
    {
    }
    double Next();

private:
    uint32_t mState;
};

// A second-order band-pass (constant skirt gain) with a settable centre.
class BandPass {
public:
    void Set(double centre, double q);
    double Run(double x);

private:
    double mB0 = 0, mB2 = 0, mA1 = 0, mA2 = 0;
    double mX1 = 0, mX2 = 0, mY1 = 0, mY2 = 0;
};

// Samples of one channel or two; events add into it, wrapping at the end
// when `wrap` is set so that a loop is seamless.
class Buffer {
public:
    Buffer(double seconds, unsigned channels, bool wrap);
    void Add(unsigned channel, long index, double value);
    // A struck partial: sin at `frequency`, decaying by 1/e in `decay` seconds.
    void Partial(double start, double frequency, double amplitude, double decay, double pan = 0.5);
    // A tone with a slow attack and release (the pad).
    void Pad(double start, double length, double frequency, double amplitude, double pan);
    // A plucked string: decaying harmonics.
    void Pluck(double start, double frequency, double amplitude, double pan = 0.5);
    // Band-passed noise under an attack/decay envelope, its centre moving
    // from `from` to `to` Hz.
    void NoiseBurst(double start, double length, double from, double to, double q, double amplitude,
        uint32_t seed);
    // A short click ringing at `frequency` (dice, knocks).
    void Click(double start, double frequency, double amplitude, double decay, uint32_t seed);
    // Scales so that the peak is `peak` (of full scale).
    void Normalise(double peak);
    std::vector<int16_t> Interleaved() const;
    unsigned Channels() const { return mChannels; }
    long Frames() const { return long(mSamples.size() / mChannels); }

private:
    unsigned mChannels;
    bool mbWrap;
    std::vector<double> mSamples;
};

// Equal-tempered frequency of a MIDI note number.
double Note(int midi);

} // namespace SoundGen
