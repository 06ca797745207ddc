#pragma once
// The layer III constants computed from their formulas, built once on first
// use (the mixer thread never builds them: creating a decoder does).

#include <cstdint>

namespace Qorv::Audio::Core {

struct Layer3Tables {
    // tan(i x pi / 12), entry 6 the float nearest 1e11.
    float mTan12[16];
    // Row 0: 2^(-i/4); row 1: 2^(-i/2).
    float mIo[2][32];
    // The standard's 36-point windows of block types 0..3 (row 2 unused).
    float mWin[4][36];
    // sin(pi/12 (i + 1/2)), the 12-point window.
    float mShortWin[12];
    // cos(pi/72 (2i + 19)(2k + 1)) for the outputs i = 0..8 and 18..26
    // (the others follow by symmetry), k = 0..17.
    float mImdct36[18][18];
    // cos(pi/24 (2i + 7)(2k + 1)), i = 0..11, k = 0..5.
    float mImdct12[12][6];
    // Alias-reduction butterflies.
    float mCs[8];
    float mCa[8];
    // |x|^(4/3) for x = 0..31.
    float mPow43[32];
    // 2^(q/4) for q = kPowerLow .. kPowerLow + 1279, the requantization steps.
    static constexpr int kPowerLow = -1024;
    float mQuarterPower[1280];
    // The synthesis window with the matrixing's signs folded in, by pairs of
    // slots: output j (0..16) takes D[64i + j] of even ages and D[64i + 32 + j]
    // of odd ages; output 32 - m (m = 1..15) the same entries of 32 - m, kept
    // in the "Back" rows at m.
    float mWinEven[8][32];
    float mWinOdd[8][32];
    float mWinEvenBack[8][16];
    float mWinOddBack[8][16];
    // The fast 32-point cosine transform: 1 / (2 cos((2k + 1) pi / 2N)) for N = 32, 16, 8, 4, 2.
    float mDctScale32[16];
    float mDctScale16[8];
    float mDctScale8[4];
    float mDctScale4[2];
    float mDctScale2[1];

    static const Layer3Tables& Get();
};

} // namespace Qorv::Audio::Core
