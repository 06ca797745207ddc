/*
 * Builds sounds by name. Each entry of a lazily built table allocates a Buffer and lays partials,
 * clicks, noise bursts, pads and plucks into it, often through small helpers for chimes, knocks,
 * coins, rattles, chords and chord loops. Render looks a name up, runs its recipe and scales the
 * result to one of two peaks chosen by the name's prefix. It then hands the new Buffer to the
 * caller, who owns it. Every call renders afresh; only the table itself is kept.
 */
#include "Recipes.h"

#include <functional>
#include <map>

namespace SoundGen {

namespace {

// Effects peak at -10 dB of full scale, music at -14 dB: quiet enough to
// repeat all evening.
constexpr double kEffectPeak = 0.32;
constexpr double kMusicPeak = 0.2;

// Every effect comes from this constructor call with 1 and false; only token_walk and Music pass
// true as the third argument.
Buffer* Effect(double seconds)
{
    return new Buffer(seconds, 1, false);
}

// Strikes each note step seconds after the previous one, as partials at 1, 2.76 and 5.4 times its
// frequency with levels of 1, 0.3 and 0.1 × amplitude and smaller fourth arguments. jail_release's
// {76, 81}, from 0.2 with a step of 0.12, strikes at 0.2 and 0.32.
void Chime(Buffer* b, double start, const std::vector<int>& notes, double step, double amplitude)
{
    for (size_t i = 0; i < notes.size(); ++i) {
        double f = Note(notes[i]);
        double t = start + step * double(i);
        b->Partial(t, f, amplitude, 0.35);
        b->Partial(t, f * 2.76, amplitude * 0.3, 0.12);
        b->Partial(t, f * 5.4, amplitude * 0.1, 0.05);
    }
}

// Two clicks 2 ms apart, the second higher and at half level. They use seeds seed and seed + 1, so
// auction_end passes 91 and 93 to keep the seeds distinct.
void WoodKnock(Buffer* b, double start, uint32_t seed)
{
    b->Click(start, 620.0, 1.0, 0.035, seed);
    b->Click(start + 0.002, 1150.0, 0.5, 0.02, seed + 1);
}

// Four partials detuned upward by 1% per index, giving 2350, 3151.2, 4498.2 and 5386.9 Hz. Their
// levels are amplitude divided by 1, 1.5, 2 and 2.5, and their fourth arguments run from 0.18 down
// to 0.09.
void Coins(Buffer* b, double start, double amplitude)
{
    const double partials[4] = {2350.0, 3120.0, 4410.0, 5230.0};
    for (int p = 0; p < 4; ++p) {
        b->Partial(
            start, partials[p] * (1.0 + 0.01 * p), amplitude / (1.0 + p * 0.5), 0.18 - 0.03 * p);
    }
}

// Splits length into equal slots, one per click, and offsets click i within slot i by 0.5 ×
// (Next() + 1) of the slot width. A second Next() per click moves its frequency around 2600.
// Levels fall linearly from 0.5, so 12 clicks end at 0.5 / 12, about 0.042. The clicks use seeds
// seed to seed + clicks - 1.
void Rattle(Buffer* b, double start, double length, int clicks, uint32_t seed)
{
    Noise jitter(seed);
    for (int i = 0; i < clicks; ++i) {
        double t = start + length * (double(i) + 0.5 * (jitter.Next() + 1.0)) / double(clicks);
        b->Click(t, 2600.0 + 600.0 * jitter.Next(), 0.5 * (1.0 - double(i) / clicks), 0.03,
            seed + uint32_t(i));
    }
}

// A loop of chords: pads on every bar, a plucked arpeggio on the beats.
Buffer* Music(double bpm, const std::vector<std::vector<int>>& chords, int bars, uint32_t seed)
{
    // Four beats to the bar: 96 bpm gives 0.625 s beats and 2.5 s bars, so music_gameplay's 16
    // bars last 40 s.
    double beat = 60.0 / bpm;
    double bar = 4.0 * beat;
    auto* b = new Buffer(bar * bars, 2, true);
    Noise variation(seed);
    for (int i = 0; i < bars; ++i) {
        // The chords repeat in order when there are more bars than chords.
        const std::vector<int>& chord = chords[size_t(i) % chords.size()];
        double t = i * bar;
        for (size_t n = 0; n < chord.size(); ++n) {
            // Each pad lasts 95% of its bar. Its last argument rises with the note's place in the
            // chord: 0.3, 0.4, 0.5 and 0.6 for four notes.
            b->Pad(
                t, bar * 0.95, Note(chord[n]), 0.18, 0.3 + 0.4 * double(n) / double(chord.size()));
        }
        // The chord's first note again, an octave down and at a higher level.
        b->Pad(t, bar * 0.95, Note(chord[0] - 12), 0.22, 0.5);
        // Eight plucks on the half beats cycle through the chord, and the last four are an octave
        // up. A three-note chord plays indexes 0, 1, 2, 0, then 1, 2, 0, 1 raised. Even plucks get
        // 0.65 as the last argument, odd ones 0.35, and each is shifted by 0.004 × Next().
        for (int k = 0; k < 8; ++k) {
            int note = chord[size_t(k) % chord.size()] + (k >= 4 ? 12 : 0);
            double jitter = 0.004 * variation.Next();
            b->Pluck(t + k * beat / 2.0 + jitter, Note(note), 0.25, k % 2 ? 0.35 : 0.65);
        }
    }
    return b;
}

// A chord struck at once: each note a bell-like partial with an octave.
void Chord(Buffer* b, double start, const std::vector<int>& notes, double amplitude, double decay)
{
    // Each note also sounds its octave, at a quarter of the amplitude and half the decay.
    for (int note : notes) {
        b->Partial(start, Note(note), amplitude, decay);
        b->Partial(start, Note(note) * 2.0, amplitude * 0.25, decay * 0.5);
    }
}

using Recipe = std::function<Buffer*()>;

const std::map<std::string, Recipe>& Recipes()
{
    // Built on the first call and shared afterwards; each lambda still allocates a new Buffer
    // every time it runs.
    static const std::map<std::string, Recipe> recipes = {
        {"card_flick",
            [] {
                Buffer* b = Effect(0.35);
                b->NoiseBurst(0.0, 0.12, 2800.0, 4200.0, 1.2, 1.0, 11);
                // Starts while the first burst is still running, with its frequency pair falling
                // where the first one's rises.
                b->NoiseBurst(0.07, 0.16, 3600.0, 2400.0, 1.0, 0.6, 12);
                return b;
            }},
        {"coins",
            [] {
                Buffer* b = Effect(0.8);
                Coins(b, 0.0, 0.6);
                Coins(b, 0.07, 0.8);
                Coins(b, 0.15, 1.0);
                return b;
            }},
        {"notes_swish",
            [] {
                Buffer* b = Effect(0.6);
                b->NoiseBurst(0.0, 0.32, 1400.0, 2200.0, 0.9, 1.0, 21);
                b->Partial(0.05, 1250.0, 0.25, 0.1);
                return b;
            }},
        {"dice_roll",
            [] {
                Buffer* b = Effect(0.75);
                b->NoiseBurst(0.0, 0.55, 700.0, 1100.0, 0.8, 0.5, 31);
                // Three clicks at 0.08, 0.29 and 0.46 s, falling in level from 1.0 to 0.45.
                b->Click(0.08, 1800.0, 1.0, 0.02, 32);
                b->Click(0.29, 1650.0, 0.7, 0.02, 33);
                b->Click(0.46, 1900.0, 0.45, 0.02, 34);
                return b;
            }},
        {"dice_settle",
            [] {
                Buffer* b = Effect(0.45);
                b->Click(0.0, 1700.0, 1.0, 0.025, 41);
                b->Click(0.09, 1750.0, 0.55, 0.02, 42);
                b->Click(0.15, 1800.0, 0.3, 0.015, 43);
                return b;
            }},
        {"jail_arrest",
            [] {
                Buffer* b = Effect(0.9);
                // A 62 Hz thud with its octave, then 12 rattle clicks spread over 0.4 s from 0.05
                // s.
                b->Partial(0.0, 62.0, 1.0, 0.18);
                b->Partial(0.0, 124.0, 0.4, 0.08);
                Rattle(b, 0.05, 0.4, 12, 51);
                return b;
            }},
        {"jail_release",
            [] {
                Buffer* b = Effect(0.9);
                Rattle(b, 0.0, 0.2, 6, 61);
                Chime(b, 0.2, {76, 81}, 0.12, 0.6);
                return b;
            }},
        {"purchase",
            [] {
                Buffer* b = Effect(0.9);
                WoodKnock(b, 0.0, 71);
                Chime(b, 0.08, {84, 91}, 0.12, 0.5);
                return b;
            }},
        {"upgrade",
            [] {
                Buffer* b = Effect(1.0);
                WoodKnock(b, 0.0, 81);
                Chime(b, 0.08, {84, 88, 91}, 0.1, 0.45);
                return b;
            }},
        {"select",
            [] {
                Buffer* b = Effect(0.15);
                b->Partial(0.0, 1320.0, 1.0, 0.025);
                b->Partial(0.0, 2640.0, 0.2, 0.01);
                return b;
            }},
        {"bid",
            [] {
                Buffer* b = Effect(0.3);
                b->Partial(0.0, 1760.0, 1.0, 0.03);
                b->Partial(0.06, 2093.0, 0.8, 0.04);
                return b;
            }},
        {"auction_end",
            [] {
                Buffer* b = Effect(1.4);
                WoodKnock(b, 0.0, 91);
                WoodKnock(b, 0.18, 93);
                for (int note : {72, 76, 79}) {
                    // The three notes are struck together at 0.34 s, after the second knock at
                    // 0.18 s.
                    b->Partial(0.34, Note(note), 0.35, 0.45);
                    b->Partial(0.34, Note(note) * 2.0, 0.1, 0.2);
                }
                return b;
            }},
        {"confirm",
            [] {
                Buffer* b = Effect(0.5);
                Chime(b, 0.0, {81, 88}, 0.08, 0.6);
                return b;
            }},
        {"menu_select",
            [] {
                Buffer* b = Effect(0.6);
                b->Pluck(0.0, Note(74), 1.0);
                return b;
            }},
        {"menu_back",
            [] {
                Buffer* b = Effect(0.5);
                // confirm's two notes in reverse order.
                Chime(b, 0.0, {88, 81}, 0.08, 0.6);
                return b;
            }},
        {"slide_in",
            [] {
                Buffer* b = Effect(0.3);
                b->NoiseBurst(0.0, 0.22, 800.0, 3000.0, 1.5, 1.0, 101);
                return b;
            }},
        {"slide_out",
            [] {
                Buffer* b = Effect(0.3);
                // slide_in with its two frequency arguments swapped and its own seed.
                b->NoiseBurst(0.0, 0.22, 3000.0, 800.0, 1.5, 1.0, 111);
                return b;
            }},
        // The playing pieces: a tap for each hop, a soft brushing loop while
        // they walk, a thud when they land, and their win and loss.
        {"token_step",
            [] {
                Buffer* b = Effect(0.2);
                b->Click(0.0, 880.0, 1.0, 0.03, 121);
                b->Click(0.003, 1480.0, 0.35, 0.015, 122);
                return b;
            }},
        {"token_walk",
            [] {
                auto* b = new Buffer(1.3, 1, true);
                b->NoiseBurst(0.0, 0.65, 1800.0, 2300.0, 0.8, 0.4, 131);
                // Starts at 0.65, the first burst's start plus its second argument, and mirrors
                // its frequency pair, so the loop ends at the frequency where it began.
                b->NoiseBurst(0.65, 0.65, 2300.0, 1800.0, 0.8, 0.35, 132);
                return b;
            }},
        {"token_land",
            [] {
                Buffer* b = Effect(0.5);
                b->Partial(0.0, 92.0, 1.0, 0.12);
                b->Click(0.0, 520.0, 0.6, 0.03, 141);
                return b;
            }},
        {"token_win",
            [] {
                Buffer* b = Effect(1.8);
                // Three chords 0.18 s apart step upward, then a fourth at 0.6 s, louder and with a
                // longer decay, ends the phrase.
                Chord(b, 0.0, {72, 76, 79}, 0.35, 0.25);
                Chord(b, 0.18, {74, 77, 81}, 0.35, 0.25);
                Chord(b, 0.36, {76, 79, 84}, 0.35, 0.25);
                Chord(b, 0.6, {79, 84, 88}, 0.4, 0.6);
                return b;
            }},
        {"token_lose",
            [] {
                Buffer* b = Effect(1.2);
                // Four falling notes 0.16 s apart; the last is struck at 0.48 s.
                Chime(b, 0.0, {79, 74, 70, 67}, 0.16, 0.45);
                return b;
            }},
        {"token_level_up",
            [] {
                Buffer* b = Effect(0.9);
                Chime(b, 0.0, {72, 76, 79}, 0.1, 0.5);
                return b;
            }},
        {"token_level_down",
            [] {
                Buffer* b = Effect(0.9);
                // token_level_up's notes in reverse order.
                Chime(b, 0.0, {79, 76, 72}, 0.1, 0.5);
                return b;
            }},
        {"music_gameplay",
            [] {
                return Music(96.0,
                    {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 65}}, 16,
                    201);
            }},
        {"music_tension",
            [] {
                // 112 bpm gives bars of about 2.14 s, so 14 bars last about 30 s.
                return Music(
                    112.0, {{57, 60, 64}, {53, 57, 60}, {50, 53, 57}, {52, 56, 59}}, 14, 211);
            }},
        {"music_trade",
            [] {
                // 88 bpm gives bars of about 2.73 s, so 12 bars last about 32.7 s.
                return Music(88.0,
                    {{62, 66, 69, 73}, {67, 71, 74, 78}, {64, 67, 71, 74}, {69, 73, 76, 79}}, 12,
                    221);
            }},
    };
    return recipes;
}

} // namespace

bool Render(const std::string& recipe, Buffer** out)
{
    // An unknown name returns false and leaves *out unchanged.
    auto it = Recipes().find(recipe);
    if (it == Recipes().end()) {
        return false;
    }
    Buffer* b = it->second();
    // rfind with position 0 tests for a "music" prefix, so only the three music recipes get the
    // lower peak.
    b->Normalise(recipe.rfind("music", 0) == 0 ? kMusicPeak : kEffectPeak);
    *out = b;
    return true;
}

} // namespace SoundGen
