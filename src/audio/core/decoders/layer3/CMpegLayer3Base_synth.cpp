// The polyphase synthesis filter bank. Each time slot's 32 subband values
// go through a fast 32-point cosine transform A[m] = sum_k S[k] cos(m (2k + 1)
// pi / 64); the standard's 64-value matrixing output V is A read forwards or
// backwards with signs (V[i] = A[16 + i] for i <= 16, -A[48 - i] up to 47,
// -A[i - 48] above). The windowing takes the slots of even age in their
// upper half and those of odd age in their lower half, so the history keeps
// both halves of the last 16 slots, and output j and output 32 - j are summed
// together from the same forward reads.
#include "audio/core/decoders/layer3/CMpegLayer3Base.h"

#include "audio/core/decoders/layer3/Layer3Tables.h"

namespace Qorv::Audio::Core {

namespace {

template <unsigned N> const float* DctScale(const Layer3Tables& t)
{
    if constexpr (N == 32) {
        return t.mDctScale32;
    } else if constexpr (N == 16) {
        return t.mDctScale16;
    } else if constexpr (N == 8) {
        return t.mDctScale8;
    } else if constexpr (N == 4) {
        return t.mDctScale4;
    } else {
        return t.mDctScale2;
    }
}

// out[m] = sum_k in[k] cos(pi m (2k + 1) / 2N), split into even and odd halves.
template <unsigned N>
[[gnu::always_inline]] inline void Dct(const float* in, float* out, const Layer3Tables& t)
{
    if constexpr (N == 1) {
        out[0] = in[0];
    } else {
        const float* scale = DctScale<N>(t);
        float g[N / 2], h[N / 2], ge[N / 2], ho[N / 2];
        for (unsigned k = 0; k < N / 2; ++k) {
            g[k] = in[k] + in[N - 1 - k];
            h[k] = (in[k] - in[N - 1 - k]) * scale[k];
        }
        Dct<N / 2>(g, ge, t);
        Dct<N / 2>(h, ho, t);
        for (unsigned m = 0; m < N / 2; ++m) {
            out[2 * m] = ge[m];
            out[2 * m + 1] = ho[m] + (m + 1 < N / 2 ? ho[m + 1] : 0.0f);
        }
    }
}

} // namespace

void CMpegLayer3Base::PolySynth(
    float* history, float* out, float* in, float* scratch, unsigned int& phase)
{
    const Layer3Tables& t = Layer3Tables::Get();
    auto* groups = reinterpret_cast<float(*)[18][4]>(in);
    for (unsigned g = 0; g < 8; ++g) {
        for (unsigned k = 1; k < 18; k += 2) {
            groups[g][k][1] = -groups[g][k][1];
            groups[g][k][3] = -groups[g][k][3];
        }
    }
    for (unsigned g = 0; g < 8; ++g) {
        for (unsigned k = 0; k < 18; ++k) {
            for (unsigned l = 0; l < 4; ++l) {
                scratch[32 * k + 4 * g + l] = groups[g][k][l];
            }
        }
    }
    // Two banks of 16 rows of 18 floats: bank 0 row r holds A[16 + m] and
    // bank 1 row r holds A[16 - m] (m = 0..15, and A[0] at 16), so that both
    // halves of every output read their rows forwards.
    float* upper = history;
    float* lower = history + kHistoryBank;
    unsigned ph = phase & 15;
    for (unsigned slot = 0; slot < 18; ++slot) {
        ph = (ph - 1) & 15;
        float a[32];
        Dct<32>(scratch + 32 * slot, a, t);
        float* up = upper + kHistoryRow * ph;
        float* low = lower + kHistoryRow * ph;
        for (unsigned m = 0; m < 16; ++m) {
            up[m] = a[16 + m];
            low[m] = a[16 - m];
        }
        low[16] = a[0];
        float front[16] = {}, back[16] = {};
        float middle = 0.0f;
        for (unsigned i = 0; i < 8; ++i) {
            const float* even = upper + kHistoryRow * ((ph + 2 * i) & 15);
            const float* odd = lower + kHistoryRow * ((ph + 2 * i + 1) & 15);
            const float* we = t.mWinEven[i];
            const float* wo = t.mWinOdd[i];
            const float* weBack = t.mWinEvenBack[i];
            const float* woBack = t.mWinOddBack[i];
            for (unsigned m = 0; m < 16; ++m) {
                front[m] += we[m] * even[m] + wo[m] * odd[m];
                back[m] += weBack[m] * even[m] + woBack[m] * odd[m];
            }
            middle += wo[16] * odd[16];
        }
        float* o = out + 32 * slot;
        for (unsigned m = 0; m < 16; ++m) {
            o[m] = front[m];
        }
        o[16] = middle;
        for (unsigned m = 1; m < 16; ++m) {
            o[32 - m] = back[m];
        }
    }
    phase = ph;
}

} // namespace Qorv::Audio::Core
