/*
 * Computes the Layer3Tables entries from their formulas, and the synthesis window and alias
 * entries from Layer3Data. Build fills one value and Get keeps it in a function-local static, so
 * it is built on the first Get call only.
 */
#include "audio/core/decoders/layer3/Layer3Tables.h"

#include "audio/core/decoders/layer3/Layer3Data.h"

#include <cmath>

namespace Qorv::Audio::Core {

namespace {

void BuildWindows(Layer3Tables& t)
{
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < 36; ++i) {
        double normal = std::sin(pi / 36 * (i + 0.5));
        t.mWin[0][i] = float(normal);
        t.mWin[2][i] = 0.0f;
        // Start window: normal rising half, flat, the short window's falling half, zero.
        double start = i < 18 ? normal
            : i < 24          ? 1.0
            : i < 30          ? std::sin(pi / 12 * (i - 18 + 0.5))
                              : 0.0;
        t.mWin[1][i] = float(start);
        // Stop window: the start window reversed in time.
        double stop = i < 6 ? 0.0
            : i < 12        ? std::sin(pi / 12 * (i - 6 + 0.5))
            : i < 18        ? 1.0
                            : normal;
        t.mWin[3][i] = float(stop);
    }
    for (int i = 0; i < 12; ++i) {
        t.mShortWin[i] = float(std::sin(pi / 12 * (i + 0.5)));
    }
    for (int i = 0; i < 18; ++i) {
        // Rows 0..8 hold outputs 0..8 and rows 9..17 hold outputs 18..26.
        int out = i < 9 ? i : i + 9;
        for (int k = 0; k < 18; ++k) {
            t.mImdct36[i][k] = float(std::cos(pi / 72 * (2 * out + 19) * (2 * k + 1)));
        }
    }
    for (int i = 0; i < 12; ++i) {
        for (int k = 0; k < 6; ++k) {
            t.mImdct12[i][k] = float(std::cos(pi / 24 * (2 * i + 7) * (2 * k + 1)));
        }
    }
}

void BuildSynthesis(Layer3Tables& t)
{
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 32; ++j) {
            double even = Layer3Data::kWindow[64 * i + j] / 65536.0;
            double odd = Layer3Data::kWindow[64 * i + 32 + j] / 65536.0;
            // The signs of the folded matrixing (see PolySynth).
            t.mWinEven[i][j] = float(j <= 16 ? even : -even);
            t.mWinOdd[i][j] = float(-odd);
        }
        for (int m = 0; m < 16; ++m) {
            // Back entry m is output 32 - m; entry 0 stays zero because output 0 comes from the
            // front rows.
            t.mWinEvenBack[i][m] = m == 0 ? 0.0f : t.mWinEven[i][32 - m];
            t.mWinOddBack[i][m] = m == 0 ? 0.0f : t.mWinOdd[i][32 - m];
        }
    }
    float* scales[] = {t.mDctScale32, t.mDctScale16, t.mDctScale8, t.mDctScale4, t.mDctScale2};
    for (int level = 0, n = 32; level < 5; ++level, n /= 2) {
        for (int k = 0; k < n / 2; ++k) {
            // Example: N = 2, k = 0 gives 1 / (2 cos(pi / 4)), about 0.7071.
            scales[level][k] = float(1.0 / (2.0 * std::cos((2 * k + 1) * pi / (2 * n))));
        }
    }
}

Layer3Tables Build()
{
    Layer3Tables t {};
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < 16; ++i) {
        // tan(pi / 2) has no finite value, so entry 6 takes 1e11.
        t.mTan12[i] = i == 6 ? 1e11f : float(std::tan(i * pi / 12));
    }
    for (int i = 0; i < 32; ++i) {
        t.mIo[0][i] = float(std::pow(2.0, -i / 4.0));
        t.mIo[1][i] = float(std::pow(2.0, -i / 2.0));
        t.mPow43[i] = float(std::pow(double(i), 4.0 / 3.0));
    }
    for (int i = 0; i < 8; ++i) {
        double c = Layer3Data::kAliasCoefficients[i];
        // Alias-reduction butterfly: cs = 1 / sqrt(1 + c^2) and ca = c / sqrt(1 + c^2), so cs^2 +
        // ca^2 = 1.
        t.mCs[i] = float(1.0 / std::sqrt(1.0 + c * c));
        t.mCa[i] = float(c / std::sqrt(1.0 + c * c));
    }
    for (int i = 0; i < 1280; ++i) {
        // Index i holds 2^((i - 1024) / 4); index 1024 is 1.0 and index 1028 is 2.0.
        t.mQuarterPower[i] = float(std::pow(2.0, (i + Layer3Tables::kPowerLow) / 4.0));
    }
    BuildWindows(t);
    BuildSynthesis(t);
    return t;
}

} // namespace

const Layer3Tables& Layer3Tables::Get()
{
    // A function-local static is initialized once, even when several callers arrive first at the
    // same time.
    static const Layer3Tables sTables = Build();
    return sTables;
}

} // namespace Qorv::Audio::Core
