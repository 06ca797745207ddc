/*
 * Computes a panning gain matrix, one row per input and one column per output, from emitters on or
 * inside a unit circle of speakers. SpeakerConfig places the speakers as unit vectors and must run
 * before ComputeLevels. EmitterConfig turns azimuth, distance, spread and rotation into one
 * clamped emitter per positioned input. ComputeLevels adds an interior term, which spreads power
 * by distance, and a perimeter term, which pans between neighbouring speakers. It then normalizes
 * and scales each row and fills the LFE column and the LFE input row.
 */
#include "audio/core/kernels/Pan2DKernel.h"

#include <cmath>
#include <cstring>

namespace Qorv::Audio::Core {

namespace {

constexpr float kDegrees = 0.017453292f; // speakers and mono emitters
constexpr float kDegreesMulti = 0.017453294f; // multichannel emitters
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

void Unit(float* v, float angle)
{
    v[0] = std::cos(angle);
    v[1] = std::sin(angle);
}

// Pulls an emitter outside the circle back onto it and stores its squared radius; anything within
// 0.999 snaps to 1, which zeroes the interior term.
void FinishEmitter(Pan2DKernel::Emitter& e)
{
    float r2 = e.x * e.x + e.y * e.y;
    if (r2 > 1.0f) {
        float r = std::sqrt(r2);
        e.x /= r;
        e.y /= r;
        r2 = 1.0f;
    } else if (r2 > 0.999f) {
        r2 = 1.0f;
    }
    e.r2 = r2;
}

} // namespace

void Pan2DKernel::SpeakerConfig(int outputs, float frontAngle, float rearAngle, float farRearAngle)
{
    mOutputs = outputs;
    mFront = frontAngle * kDegrees;
    mRear = rearAngle * kDegrees;
    mFarRear = farRearAngle * kDegrees;
    std::memset(mSpeakers, 0, sizeof(mSpeakers));
    // The centre at index 1 points straight ahead at (1, 0), and positive angles and y lie to the
    // left.
    if (outputs >= 6) {
        mFL = 0, mFR = 2, mRL = 3, mRR = 4;
        mSpeakers[1][0] = 1.0f;
    } else {
        mFL = 0, mFR = 1, mRL = 2, mRR = 3;
    }
    Unit(mSpeakers[mFL], mFront);
    Unit(mSpeakers[mFR], -mFront);
    Unit(mSpeakers[mRL], mRear);
    Unit(mSpeakers[mRR], -mRear);
    if (outputs == 8) {
        Unit(mSpeakers[5], mFarRear);
        Unit(mSpeakers[6], -mFarRear);
    }
    // FL + FR point forward with this length; the perimeter term uses it to move their shared gain
    // into the centre.
    mTwoCosFront = 2.0f * std::cos(mFront);
}

void Pan2DKernel::EmitterConfig(Emitter* emitters, int inputs, float azimuth, float distance,
    float spread, float rotation, float frontAngle, float rearAngle, float farRearAngle)
{
    if (inputs == 1) {
        float k0 = -azimuth * kDegrees;
        Emitter& e = emitters[0];
        e.x = distance * std::cos(k0);
        e.y = distance * std::sin(k0);
        // A mono emitter at zero or negative distance has its angle turned by pi.
        e.angle = distance > 0.0f ? k0 : k0 + kPi;
        FinishEmitter(e);
        return;
    }
    // Any other input count leaves the emitters untouched.
    if (inputs != 2 && inputs != 4 && inputs != 6 && inputs != 8) {
        return;
    }
    float k0 = -azimuth * kDegreesMulti;
    // Rotation turns the channel layout around the emitter centre; the centre itself stays at the
    // azimuth.
    float k = k0 - rotation * kDegreesMulti;
    float f = frontAngle * kDegreesMulti;
    float r = rearAngle * kDegreesMulti;
    float b = farRearAngle * kDegreesMulti;
    float cx = distance * std::cos(k0);
    float cy = distance * std::sin(k0);
    float angles[7];
    int count = 0;
    // Angles follow FL C FR SL SR BL BR with no LFE emitter; for example, stereo with distance 0,
    // spread 1 and front 30 puts emitters on the circle at +30 and -30 degrees.
    if (inputs == 2) {
        angles[0] = k + f, angles[1] = k - f, count = 2;
    } else if (inputs == 4) {
        angles[0] = k + f, angles[1] = k - f, angles[2] = k + r, angles[3] = k - r, count = 4;
    } else {
        angles[0] = k + f, angles[1] = k, angles[2] = k - f, angles[3] = k + r, angles[4] = k - r,
        count = 5;
        if (inputs == 8) {
            angles[5] = k + b, angles[6] = k - b, count = 7;
        }
    }
    for (int i = 0; i < count; ++i) {
        Emitter& e = emitters[i];
        e.x = cx + spread * std::cos(angles[i]);
        e.y = cy + spread * std::sin(angles[i]);
        e.angle = std::atan2(e.y, e.x);
        FinishEmitter(e);
    }
}

// Solves ga A + gb B = (x, y) by Cramer's rule and scales the pair to unit power; speakers at +30
// and -30 degrees with target (1, 0) give 0.577 each, then 0.707 each.
void Pan2DKernel::PairGains(int a, int b, float x, float y, float* ga, float* gb) const
{
    const float* A = mSpeakers[a];
    const float* B = mSpeakers[b];
    float det = A[0] * B[1] - A[1] * B[0];
    float g1 = (x * B[1] - y * B[0]) / det;
    float g2 = (A[0] * y - A[1] * x) / det;
    float norm = std::sqrt(g1 * g1 + g2 * g2);
    *ga = norm > 0.0f ? g1 / norm : 0.0f;
    *gb = norm > 0.0f ? g2 / norm : 0.0f;
}

void Pan2DKernel::ComputeInteriorTerm(const Emitter& e, float centre, float* row) const
{
    int speakers = mOutputs;
    for (int s = 0; s < speakers; ++s) {
        row[s] = 0.0f;
    }
    if (e.r2 >= 1.0f) {
        return;
    }
    float w[8] = {};
    for (int s = 0; s < speakers; ++s) {
        if (mOutputs >= 6 && s == mOutputs - 1) {
            continue; // the LFE has no position
        }
        float dx = mSpeakers[s][0] - e.x;
        float dy = mSpeakers[s][1] - e.y;
        // Distances inside the circle are at most 2, so the weights run from 0 to 1.
        w[s] = 1.0f - std::sqrt(dx * dx + dy * dy) / 2.0f;
    }
    // u is the front share of power, from 0 at x = -1 to 1 at x = 1; tiny shares snap to 0.
    float u = 0.5f + 0.5f * e.x;
    u = std::fabs(u) < 5e-4f ? 0.0f : u;
    float v = 1.0f - u;
    v = std::fabs(v) < 5e-4f ? 0.0f : v;
    float c = HasCentre() ? centre * w[1] : 0.0f;
    float frontSum = w[mFL] * w[mFL] + w[mFR] * w[mFR] + c * c;
    // The front gains' squares sum to u and the rear ones to v; for a quad emitter at the origin,
    // u = v = 0.5, every weight is 0.5 and every gain is 0.5.
    float a = frontSum > 0.0f ? std::sqrt(u / frontSum) : 0.0f;
    row[mFL] = w[mFL] * a;
    row[mFR] = w[mFR] * a;
    if (HasCentre()) {
        row[1] = c * a;
    }
    if (mOutputs >= 4) {
        float rearSum = w[mRL] * w[mRL] + w[mRR] * w[mRR];
        if (mOutputs == 8) {
            rearSum += w[5] * w[5] + w[6] * w[6];
        }
        float vv = rearSum > 0.0f ? std::sqrt(v / rearSum) : 0.0f;
        row[mRL] = w[mRL] * vv;
        row[mRR] = w[mRR] * vv;
        if (mOutputs == 8) {
            row[5] = w[5] * vv;
            row[6] = w[6] * vv;
        }
    }
    // This fades the interior term to zero as the emitter nears the circle.
    float scale = std::sqrt(1.0f - e.r2 * e.r2);
    for (int s = 0; s < speakers; ++s) {
        row[s] *= scale;
    }
}

void Pan2DKernel::ComputePerimeterTerm(const Emitter& e, float centre, float* row) const
{
    // b is the angle wrapped into [-front, 2 pi - front), so b < front means the arc between the
    // front pair.
    float turn = (mFront + e.angle) / kTwoPi;
    float b = (turn - std::floor(turn)) * kTwoPi - mFront;
    float x = std::cos(e.angle);
    float y = std::sin(e.angle);
    float ga = 0.0f, gb = 0.0f;
    if (b < mFront) {
        PairGains(mFL, mFR, x, y, &ga, &gb);
        float gc = 0.0f;
        if (HasCentre()) {
            // The gain the front pair shares moves to the centre, scaled by 2 cos(front); a centre
            // value of 0 leaves the pair unchanged.
            float m = centre * (ga < gb ? ga : gb);
            ga -= m;
            gb -= m;
            gc = mTwoCosFront * m;
        }
        float norm = std::sqrt(ga * ga + gb * gb + gc * gc);
        norm = norm > 0.0f ? norm : 1.0f;
        row[mFL] += e.r2 * ga / norm;
        row[mFR] += e.r2 * gb / norm;
        if (HasCentre()) {
            row[1] += e.r2 * gc / norm;
        }
        return;
    }
    int a, c;
    // The arcs run anticlockwise: FL-RL, then for 8 outputs RL-BL, BL-BR and BR-RR, then RR-FR;
    // with fewer outputs the back arc is RL-RR.
    if (b < mRear) {
        a = mFL, c = mRL;
    } else if (mOutputs == 8 && b < mFarRear) {
        a = mRL, c = 5;
    } else if (mOutputs == 8 && b < kTwoPi - mFarRear) {
        a = 5, c = 6;
    } else if (b >= kTwoPi - mRear) {
        a = mRR, c = mFR;
    } else if (mOutputs == 8) {
        a = 6, c = mRR;
    } else {
        a = mRL, c = mRR;
    }
    PairGains(a, c, x, y, &ga, &gb);
    row[a] += e.r2 * ga;
    row[c] += e.r2 * gb;
}

void Pan2DKernel::ComputePerimeterTermStereo(const Emitter& e, float* row) const
{
    // With a wide front pair the pan is linear in y and overwrites the interior term; y = 1 sends
    // everything to output 0.
    if (mFront > 1.308997f) {
        row[0] = 0.5f + 0.5f * e.y;
        row[1] = 1.0f - row[0];
        return;
    }
    float turn = (mFront + e.angle) / kTwoPi;
    float b = (turn - std::floor(turn)) * kTwoPi - mFront;
    float direction = b;
    // Directions past the front arc fold inside it toward straight ahead; with front 30 and b at
    // 105 degrees, t = 0.5 and the direction is 15 degrees.
    if (b > mFront) {
        float t = e.angle <= kPi ? (b - mFront) / (kPi - mFront)
                                 : (kTwoPi - b - mFront) / (kPi - mFront);
        direction = mFront * (1.0f - t);
    }
    float ga, gb;
    PairGains(0, 1, std::cos(direction), std::sin(direction), &ga, &gb);
    row[0] += e.r2 * ga;
    row[1] += e.r2 * gb;
}

void Pan2DKernel::NormalizeLevels(float gain, float norm, float* row, float r2, int speakers)
{
    float a = gain * norm;
    // Inside the circle the summed row is first brought to unit power, while perimeter-only rows
    // are already at unit power; an all-zero row is scaled without division.
    if (r2 < 1.0f) {
        float sum = 0.0f;
        for (int s = 0; s < speakers; ++s) {
            sum += row[s] * row[s];
        }
        a = sum > 0.0f ? a / std::sqrt(sum) : a;
    }
    for (int s = 0; s < speakers; ++s) {
        row[s] *= a;
    }
}

void Pan2DKernel::ComputeLevels(const Emitter* emitters, int inputs, float gain, float centre,
    float lfeSend, float lfeInput, float norm, Levels* levels) const
{
    // An LFE input (the last of six or more) gets no positioned row, and the LFE speaker is
    // excluded from normalization.
    int rows = inputs > 5 ? inputs - 1 : inputs;
    int speakers = mOutputs >= 6 ? mOutputs - 1 : mOutputs;
    for (int i = 0; i < rows && i < 8; ++i) {
        float* row = (*levels)[i];
        ComputeInteriorTerm(emitters[i], centre, row);
        if (mOutputs == 2) {
            ComputePerimeterTermStereo(emitters[i], row);
        } else {
            ComputePerimeterTerm(emitters[i], centre, row);
        }
        NormalizeLevels(gain, norm, row, emitters[i].r2, speakers);
    }
    if (mOutputs < 6) {
        return;
    }
    int lfe = mOutputs - 1;
    // Each row below `inputs` sends lfeSend squared x norm to the LFE, and the rows beyond are
    // cleared.
    for (int i = 0; i < 8; ++i) {
        (*levels)[i][lfe] = (lfeSend > 0.0f && i < inputs) ? lfeSend * lfeSend * norm : 0.0f;
    }
    // This runs after the column is written, so the LFE input row sends only lfeInput, and only to
    // the LFE.
    if (inputs == 6 || inputs == 8) {
        int lfeRow = inputs - 1;
        for (int s = 0; s < 8; ++s) {
            (*levels)[lfeRow][s] = 0.0f;
        }
        (*levels)[lfeRow][lfe] = lfeInput;
    }
}

} // namespace Qorv::Audio::Core
