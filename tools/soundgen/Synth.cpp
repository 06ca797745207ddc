/*
 * Renders sound events into an interleaved sample buffer at kRate and turns it into 16-bit
 * samples. Partial, Pad, Pluck, NoiseBurst and Click each compute one sample per frame and pass it
 * through AddPanned into Buffer::Add, which either wraps the frame index or drops frames that fall
 * outside the buffer. Noise and BandPass hold per-event state and are created fresh in each call,
 * so the same seed always gives the same sound. Normalise and then Interleaved are the last steps
 * before writing.
 */
#include "Synth.h"

#include <cmath>

namespace SoundGen {

double Noise::Next()
{
    // A linear congruential step; the arithmetic wraps modulo 2^32 because mState is unsigned
    // 32-bit.
    mState = mState * 1664525u + 1013904223u;
    // The top 24 bits, divided by 2^23, give 0 to just under 2, so the result lies in [-1, 1).
    return double(mState >> 8) / double(1u << 23) - 1.0;
}

void BandPass::Set(double centre, double q)
{
    // w is the centre frequency in radians per sample, and alpha narrows as q grows. Every
    // coefficient is divided by a0, so Run needs no division. The b1 term is zero, so Run has no
    // x1 product.
    double w = 2.0 * M_PI * centre / kRate;
    double alpha = std::sin(w) / (2.0 * q);
    double a0 = 1.0 + alpha;
    mB0 = alpha / a0;
    mB2 = -alpha / a0;
    mA1 = -2.0 * std::cos(w) / a0;
    mA2 = (1.0 - alpha) / a0;
}

// Direct-form difference equation. The history is shifted oldest first (x2 takes x1 before x1 is
// overwritten); the opposite order would lose a sample. Calling Set between calls changes the
// coefficients but keeps this history.
double BandPass::Run(double x)
{
    double y = mB0 * x + mB2 * mX2 - mA1 * mY1 - mA2 * mY2;
    mX2 = mX1;
    mX1 = x;
    mY2 = mY1;
    mY1 = y;
    return y;
}

// Frames are round(seconds * kRate) and are stored frame-major. For example, 1.5 s of stereo gives
// 33075 frames and 66150 samples.
Buffer::Buffer(double seconds, unsigned channels, bool wrap)
    : mChannels(channels)
    , mbWrap(wrap)
    , mSamples(size_t(std::lround(seconds * kRate)) * channels, 0.0)
{
}

void Buffer::Add(unsigned channel, long index, double value)
{
    long frames = Frames();
    if (mbWrap) {
        // A double modulo so that negative indices wrap too. With 100 frames, index -3 becomes 97
        // and index 103 becomes 3.
        index = ((index % frames) + frames) % frames;
    } else if (index < 0 || index >= frames) {
        return;
    }
    // The channel is reduced modulo the channel count, so channel 1 of a mono buffer lands on
    // channel 0.
    mSamples[size_t(index) * mChannels + channel % mChannels] += value;
}

namespace {

// Mono ignores pan. Stereo uses equal-power gains: pan 0 is fully left, pan 1 fully right, and pan
// 0.5 gives about 0.707 on each side.
void AddPanned(Buffer& b, long index, double value, double pan)
{
    if (b.Channels() == 1) {
        b.Add(0, index, value);
        return;
    }
    b.Add(0, index, value * std::cos(pan * M_PI / 2.0));
    b.Add(1, index, value * std::sin(pan * M_PI / 2.0));
}

} // namespace

void Buffer::Partial(double start, double frequency, double amplitude, double decay, double pan)
{
    long first = std::lround(start * kRate);
    // Seven time constants leave about e^-7 (under 0.1%) of the level, so the cut at the end is
    // inaudible.
    long length = long(decay * 7.0 * kRate);
    for (long i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        // A 40-sample linear ramp, so the sine does not start with a click.
        double attack = i < 40 ? double(i) / 40.0 : 1.0;
        AddPanned(*this, first + i,
            amplitude * attack * std::exp(-t / decay) * std::sin(2.0 * M_PI * frequency * t), pan);
    }
}

void Buffer::Pad(double start, double length, double frequency, double amplitude, double pan)
{
    long first = std::lround(start * kRate);
    double release = 1.2;
    // The sound runs 1.2 s past `length`. The release time constant is 0.3 s, so the tail spans
    // four time constants.
    long total = long((length + release) * kRate);
    for (long i = 0; i < total; ++i) {
        double t = double(i) / kRate;
        double env = t < 0.6 ? t / 0.6 : 1.0;
        if (t > length) {
            env *= std::exp(-(t - length) / (release / 4.0));
        }
        // A soft tone: the fundamental, a quieter octave and a slow shimmer.
        double tone = std::sin(2.0 * M_PI * frequency * t)
            + 0.3 * std::sin(2.0 * M_PI * 2.0 * frequency * t + 0.5)
            + 0.12 * std::sin(2.0 * M_PI * 3.003 * frequency * t);
        AddPanned(*this, first + i,
            amplitude * env * tone * (1.0 + 0.1 * std::sin(2.0 * M_PI * 0.3 * t)), pan);
    }
}

void Buffer::Pluck(double start, double frequency, double amplitude, double pan)
{
    for (int h = 1; h <= 6; ++h) {
        // Each harmonic h is sharpened by 0.07% per step. Its level is amplitude / (0.6h² + 0.4)
        // and its decay is 0.9 / (0.6 + 0.4h) s: h=1 gets the full amplitude and 0.9 s, h=6 gets
        // about 1/22 of it and 0.3 s.
        Partial(start, frequency * h * (1.0 + 0.0007 * h), amplitude / (h * h * 0.6 + 0.4),
            0.9 / (0.6 + 0.4 * h), pan);
    }
}

void Buffer::NoiseBurst(
    double start, double length, double from, double to, double q, double amplitude, uint32_t seed)
{
    Noise noise(seed);
    BandPass filter;
    long first = std::lround(start * kRate);
    long total = long(length * kRate);
    for (long i = 0; i < total; ++i) {
        double u = double(i) / double(total);
        // The centre moves linearly with progress u and is set again every sample. The filter's
        // history carries over, so the sweep stays continuous.
        filter.Set(from + (to - from) * u, q);
        // The level rises over the first 15% of the length, then decays to about e^-4.25 (≈1.4%)
        // by the end.
        double env = u < 0.15 ? u / 0.15 : std::exp(-(u - 0.15) * 5.0);
        AddPanned(*this, first + i, amplitude * env * filter.Run(noise.Next()), 0.5);
    }
}

void Buffer::Click(double start, double frequency, double amplitude, double decay, uint32_t seed)
{
    Noise noise(seed);
    BandPass filter;
    filter.Set(frequency, 4.0);
    long first = std::lround(start * kRate);
    long total = long(decay * 6.0 * kRate);
    for (long i = 0; i < total; ++i) {
        // Only the first 44 samples (about 2 ms) excite the filter. After that the output is the
        // resonance ringing down at the filter centre.
        double excite = i < 44 ? noise.Next() : 0.0;
        double ring = filter.Run(excite * 6.0);
        AddPanned(*this, first + i, amplitude * ring * std::exp(-double(i) / (decay * kRate)), 0.5);
    }
}

void Buffer::Normalise(double peak)
{
    // Starting above zero keeps a silent buffer silent instead of dividing by zero. One factor
    // scales every channel, so the stereo balance is kept.
    double largest = 1e-9;
    for (double s : mSamples) {
        largest = std::fabs(s) > largest ? std::fabs(s) : largest;
    }
    for (double& s : mSamples) {
        s *= peak / largest;
    }
}

std::vector<int16_t> Buffer::Interleaved() const
{
    std::vector<int16_t> out(mSamples.size());
    for (size_t i = 0; i < mSamples.size(); ++i) {
        double v = mSamples[i] * 32767.0;
        // The value is clamped before conversion, so samples beyond full scale saturate instead of
        // wrapping around in int16_t.
        v = v > 32767.0 ? 32767.0 : v < -32768.0 ? -32768.0 : v;
        out[i] = int16_t(std::lround(v));
    }
    return out;
}

double Note(int midi)
{
    // Note 69 gives 440 Hz, and each semitone multiplies by 2^(1/12). For example, note 60 gives
    // about 261.63 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

} // namespace SoundGen
