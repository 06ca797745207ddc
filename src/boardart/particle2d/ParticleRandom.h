#pragma once
// The random draws of the 2-D particles. They come from a generator of their
// own, not from the shared one nor from the C library's: the dice draw from
// those, and an effect on screen must not change a seeded game's throws. The
// generator follows the replay seed of tarnex::TXUtil::seedForReplay (it is
// reseeded whenever a new one is set) and the clock until one is. Main
// thread only.

class ParticleRandom {
public:
    // u in [0, 1]: the last of n + 11 draws of a value from 0 to 2^31 - 2 (n
    // drawn from 0 to 9), times 2^-31 in single precision.
    static float unit();
    // base + spread * u - spread / 2: uniform within half the spread either
    // side of the base.
    static float spread(float base, float spread);
};
