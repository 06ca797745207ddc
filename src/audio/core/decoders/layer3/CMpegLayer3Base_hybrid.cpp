// The hybrid filter bank: 36- and 12-point IMDCTs with the block types'
// windows and the overlap-add, four subbands at a time.
#include "audio/core/decoders/layer3/CMpegLayer3Base.h"

#include "audio/core/decoders/layer3/Layer3Tables.h"

namespace Qorv::Audio::Core {

namespace {

// One lane: 18 values stepping by 4 floats in, 36 windowed values out.
// The input is used as scratch.
void Imdct36X1(float (*in)[4], float (*out)[4], const float* window)
{
    const Layer3Tables& t = Layer3Tables::Get();
    float y[18];
    for (unsigned u = 0; u < 18; ++u) {
        float sum = 0.0f;
        for (unsigned k = 0; k < 18; ++k) {
            sum += in[k][0] * t.mImdct36[u][k];
        }
        y[u] = sum;
    }
    for (unsigned j = 0; j < 9; ++j) {
        out[j][0] = y[j] * window[j];
        out[9 + j][0] = -y[8 - j] * window[9 + j];
        out[18 + j][0] = y[9 + j] * window[18 + j];
        out[27 + j][0] = y[17 - j] * window[27 + j];
    }
}

// One lane of a short block: three 12-point IMDCTs of the interleaved
// windows, overlapped at 6, 12 and 18.
void Imdct12X1(float (*in)[4], float (*out)[4])
{
    const Layer3Tables& t = Layer3Tables::Get();
    for (unsigned i = 0; i < 36; ++i) {
        out[i][0] = 0.0f;
    }
    for (unsigned w = 0; w < 3; ++w) {
        for (unsigned i = 0; i < 12; ++i) {
            float sum = 0.0f;
            for (unsigned k = 0; k < 6; ++k) {
                sum += in[3 * k + w][0] * t.mImdct12[i][k];
            }
            out[6 + 6 * w + i][0] += sum * t.mShortWin[i];
        }
    }
}

// All four lanes of a group through the 36-point path with one window.
void Imdct36X4(float (*in)[4], float (*out)[4], const float* window)
{
    const Layer3Tables& t = Layer3Tables::Get();
    // Input by input, so that the 18 sums run side by side.
    float y[18][4] = {};
    for (unsigned k = 0; k < 18; ++k) {
        for (unsigned u = 0; u < 18; ++u) {
            float c = t.mImdct36[u][k];
            for (unsigned l = 0; l < 4; ++l) {
                y[u][l] += in[k][l] * c;
            }
        }
    }
    for (unsigned j = 0; j < 9; ++j) {
        for (unsigned l = 0; l < 4; ++l) {
            out[j][l] = y[j][l] * window[j];
            out[9 + j][l] = -y[8 - j][l] * window[9 + j];
            out[18 + j][l] = y[9 + j][l] * window[18 + j];
            out[27 + j][l] = y[17 - j][l] * window[27 + j];
        }
    }
}

float (*Lane(float (*group)[4], unsigned lane))[4]
{
    return reinterpret_cast<float(*)[4]>(&group[0][lane]);
}

} // namespace

void OverlapAddX4Implementation(float (*io)[4], float (*block)[4], float (*overlap)[4])
{
    for (unsigned k = 0; k < 18; ++k) {
        for (unsigned l = 0; l < 4; ++l) {
            io[k][l] = block[k][l] + overlap[k][l];
            overlap[k][l] = block[k + 18][l];
        }
    }
}

void CMpegLayer3Base::Hybrid(
    const GranuleInfo* gi, float (*overlap)[8][18][4], float (*lines)[18][4])
{
    const Layer3Tables& t = Layer3Tables::Get();
    alignas(16) float block[36][4];
    unsigned blockType = gi->mWindowSwitching ? gi->mBlockType & 3 : 0;
    bool mixed = gi->mWindowSwitching && gi->mMixed;
    for (unsigned g = 0; g < 8; ++g) {
        if (g == 0 && mixed) {
            for (unsigned l = 0; l < 4; ++l) {
                if (l < 2) {
                    Imdct36X1(Lane(lines[0], l), Lane(block, l), t.mWin[0]);
                } else {
                    Imdct12X1(Lane(lines[0], l), Lane(block, l));
                }
            }
        } else if (blockType == 2) {
            for (unsigned l = 0; l < 4; ++l) {
                Imdct12X1(Lane(lines[g], l), Lane(block, l));
            }
        } else {
            Imdct36X4(lines[g], block, t.mWin[blockType]);
        }
        OverlapAddX4Implementation(lines[g], block, (*overlap)[g]);
    }
}

} // namespace Qorv::Audio::Core
