/*
 * Builds a synthetic table of left-ear responses and renders a speaker mix into two ear signals
 * with it. HrtfFilterCurrent::Init fills 21 records: seven angles at each of three rates.
 * GetHrirPointers picks the records for a layout and writes their target channels into them.
 * HrtfEncoder::CreateInstance sizes the encoder and SetResponse loads each channel's taps and
 * delay. Encode then delays each channel, filters it through FirHrtf::FilterHrtf into the spare
 * buffer's ear channels and swaps buffers; both the FIR and delay histories carry the previous
 * 256-sample frame between calls.
 */
#include "audio/core/kernels/Hrtf.h"

#include "audio/core/Mixer.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Qorv::Audio::Core {

namespace {

// Init stores record angles in this order within each rate block, and GetHrirPointers finds
// records by exact match against these values.
const float kAngles[7] = {0.0f, 30.0f, 45.0f, 90.0f, 105.0f, 135.0f, 150.0f};
// Block b uses kBlockTaps[b] taps at kBlockRates[b]; the same rate thresholds choose the block in
// GetHrirPointers and the tap count in CreateInstance.
const int kBlockTaps[3] = {48, 32, 24};
const float kBlockRates[3] = {44100.0f, 32000.0f, 22050.0f};

// Spherical head: radius 8.75 cm, speed of sound 343 m/s.
constexpr double kHeadRadius = 0.0875;
constexpr double kSoundSpeed = 343.0;
constexpr double kBaseDelaySeconds = 0.00085;

// Left-ear response for a speaker at `degrees` (positive to the left).
void MakeResponse(double degrees, int taps, double rate, HrtfFilterCurrent::Response& out)
{
    double phi = degrees * M_PI / 180.0;
    double lateral = std::asin(std::sin(phi)); // the rear folds onto the front
    // At 90 degrees this is 0.0875 / 343 x (1.571 + 1), about 0.656 ms.
    double itd = kHeadRadius / kSoundSpeed * (lateral + std::sin(lateral));
    // Half the difference is taken from a fixed base, so the near (positive-angle) side comes
    // earlier: at 44.1 kHz, 0 degrees gives 37.5 samples, +90 about 23.0 and -90 about 52.0.
    out.mDelay = float((kBaseDelaySeconds - itd / 2.0) * rate);
    // Shadow 0 at the near side, 1 at the far side.
    double shadow = (1.0 - std::sin(phi)) / 2.0;
    // As a fraction of Nyquist (w below) this runs from 0.9 at +90 degrees down to 0.24 at -90.
    double cutoff = (0.45 - 0.33 * shadow) * rate;
    if (std::cos(phi) < 0.0) {
        cutoff *= 0.8; // the pinna darkens sounds from behind
    }
    // Up to 9 dB of attenuation on the far side, a factor of about 0.355 at shadow 1.
    double gain = std::pow(10.0, -9.0 * shadow / 20.0);
    double response[HrtfFilterCurrent::kMaxTaps] = {};
    double sum = 0.0;
    const double centre = 2.0;
    for (int n = 0; n < taps; ++n) {
        double x = n - centre;
        double w = 2.0 * cutoff / rate;
        double sinc = x == 0.0 ? w : std::sin(M_PI * w * x) / (M_PI * x);
        double window = 0.5 + 0.5 * std::cos(M_PI * double(n) / double(taps));
        response[n] = sinc * window * std::exp(-double(n) / (0.25 * taps));
        sum += response[n];
    }
    std::memset(out.mCoefficients, 0, sizeof(out.mCoefficients));
    // Dividing by the sum makes the taps add up to `gain`. Reversing puts response[0] on the
    // newest sample in FilterHrtf's oldest-first convolution.
    for (int n = 0; n < taps; ++n) {
        out.mCoefficients[taps - 1 - n] = float(response[n] / sum * gain);
    }
    out.mTargetChannel = HrtfFilterCurrent::kNoTarget;
}

} // namespace

void HrtfFilterCurrent::Init()
{
    for (int block = 0; block < 3; ++block) {
        for (int a = 0; a < 7; ++a) {
            // The index is block x 7 + angle index; for example, 32 kHz at 90 degrees is record
            // 10.
            HrirData& record = mRecords[block * 7 + a];
            record.mAngle = kAngles[a];
            record.mResponses = a == 0 ? 1 : 2;
            record.mTaps = kBlockTaps[block];
            MakeResponse(kAngles[a], record.mTaps, kBlockRates[block], record.mSlots[0]);
            // Straight ahead needs one response, so its second slot is zeroed and left without a
            // target.
            if (a == 0) {
                std::memset(&record.mSlots[1], 0, sizeof(Response));
                record.mSlots[1].mTargetChannel = kNoTarget;
            } else {
                MakeResponse(-kAngles[a], record.mTaps, kBlockRates[block], record.mSlots[1]);
            }
        }
    }
    const float layout[8] = {90.0f, 45.0f, 45.0f, 30.0f, 135.0f, 135.0f, 105.0f, 150.0f};
    std::memcpy(mLayoutAngles, layout, sizeof(layout));
}

unsigned HrtfFilterCurrent::GetHrirPointers(float rate, unsigned channels, HrirData** records)
{
    // Rates of 44100 and above use block 0, rates from 32000 use block 1, and anything lower uses
    // block 2.
    int block = rate >= 44100.0f ? 0 : rate >= 32000.0f ? 1 : 2;
    struct Pick {
        float mAngle;
        int mA;
        int mB;
    };
    // Each pick names a record angle and the channels its A (left) and B (right) slots serve; in
    // k8, 30 degrees feeds FL 0 and FR 2, and 0 degrees feeds the centre 1 alone.
    static const Pick k8[] = {{0, 1, kNoTarget}, {30, 0, 2}, {105, 3, 4}, {150, 5, 6}};
    static const Pick k6[] = {{0, 1, kNoTarget}, {45, 0, 2}, {135, 3, 4}};
    static const Pick k4[] = {{45, 0, 2}, {135, 3, 4}};
    static const Pick k2[] = {{90, 0, 2}};
    const Pick* picks = nullptr;
    unsigned count = 0;
    // Fewer than 2 channels leave count at 0 and `records` unwritten.
    if (channels >= 8) {
        picks = k8, count = 4;
    } else if (channels >= 6) {
        picks = k6, count = 3;
    } else if (channels >= 4) {
        picks = k4, count = 2;
    } else if (channels >= 2) {
        picks = k2, count = 1;
    }
    for (unsigned i = 0; i < count; ++i) {
        HrirData* record = nullptr;
        for (int r = 0; r < 7; ++r) {
            if (mRecords[block * 7 + r].mAngle == picks[i].mAngle) {
                record = &mRecords[block * 7 + r];
            }
        }
        // The targets are written into the shared records, so a later call for another layout
        // overwrites them.
        record->mSlots[0].mTargetChannel = picks[i].mA;
        record->mSlots[1].mTargetChannel = picks[i].mB;
        records[i] = record;
    }
    return count;
}

void FirHrtf::Init(unsigned taps, unsigned channels)
{
    mDataOffset = 8;
    // The history holds taps - 1 samples, so taps must not exceed kMaxTaps.
    mHistoryLength = uint16_t(taps - 1);
    mBytesPerChannel = uint16_t((taps - 1) * 4);
    mChannels = uint8_t(channels);
    std::memset(mHistory, 0, sizeof(mHistory));
}

void FirHrtf::FilterHrtf(
    Mixer* scratch, const float* coefficients, const float* input, float* output, unsigned channel)
{
    unsigned held = mHistoryLength;
    // Scratch is used as a stack: the top is saved here and restored at the end, which releases
    // the work buffer.
    uint8_t* top = scratch->GetScratchTop();
    auto* work = static_cast<float*>(scratch->TakeScratch((held + 256) * sizeof(float)));
    // Without scratch, nothing is added and the history does not advance.
    if (!work) {
        return;
    }
    std::memcpy(work, mHistory[channel], held * sizeof(float));
    // The history comes first, so the output for input n takes input n at tap taps - 1 and older
    // samples at lower taps.
    std::memcpy(work + held, input, 256 * sizeof(float));
    unsigned taps = held + 1;
    for (unsigned n = 0; n < 256; n += 4) {
        // Four outputs at a time.
        float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
        for (unsigned k = 0; k < taps; ++k) {
            float c = coefficients[k];
            s0 += c * work[n + k];
            s1 += c * work[n + k + 1];
            s2 += c * work[n + k + 2];
            s3 += c * work[n + k + 3];
        }
        output[n] += s0;
        output[n + 1] += s1;
        output[n + 2] += s2;
        output[n + 3] += s3;
    }
    // Keeps the block's last taps - 1 inputs for the next call; with 48 taps that is inputs 209 to
    // 255.
    std::memcpy(mHistory[channel], input + 256 - held, held * sizeof(float));
    scratch->SetScratchTop(top);
}

HrtfEncoder* HrtfEncoder::CreateInstance(
    void*, unsigned rate, unsigned channels, unsigned long block)
{
    // The encoder is built in place at the address passed as an integer.
    auto* encoder = new (reinterpret_cast<void*>(block)) HrtfEncoder();
    encoder->mInputChannels = channels > FirHrtf::kMaxChannels ? FirHrtf::kMaxChannels : channels;
    unsigned b = encoder->mInputChannels;
    // Six or more channels are taken to end with an LFE, which is not rendered: 6 channels render
    // 5 and 8 render 7.
    encoder->mRendered = b > 5 ? b - 1 : b;
    encoder->mTaps = rate >= 44100 ? 48 : rate >= 32000 ? 32 : 24;
    // In surround the right side skips the centre, which the left pass copies across; 8 channels
    // give 7 left passes and 6 right passes.
    encoder->mLeftPasses = b < 6 ? b : b - 1;
    encoder->mRightPasses = b < 6 ? b : b - 2;
    encoder->mLeft.Init(encoder->mTaps, encoder->mLeftPasses);
    encoder->mRight.Init(encoder->mTaps, encoder->mRightPasses);
    return encoder;
}

void HrtfEncoder::SetResponse(unsigned channel, const float* coefficients, float delay)
{
    if (channel >= FirHrtf::kMaxChannels) {
        return;
    }
    std::memcpy(mCoefficients[channel], coefficients, mTaps * sizeof(float));
    // For example, 23.03 becomes 23 and 51.95 becomes 52; clamping to 0..96 keeps Delayed inside
    // its history.
    int rounded = int(delay < 0.0f ? delay - 0.5f : delay + 0.5f);
    mDelay[channel] = rounded < 0 ? 0 : rounded > int(kHistory) ? int(kHistory) : rounded;
}

void HrtfEncoder::Delayed(unsigned channel, unsigned d, const float* frame, float* out) const
{
    std::memcpy(out, mHistory[channel] + kHistory - d, d * sizeof(float));
    std::memcpy(out + d, frame, (256 - d) * sizeof(float));
}

void HrtfEncoder::Encode(Mixer* mixer, unsigned deviceChannels)
{
    unsigned b = mInputChannels;
    // A single channel is not rendered; the buffers are only swapped.
    if (b <= 1) {
        mixer->SwapBuffers();
        return;
    }
    float* left = mixer->mSpare.Channel(0);
    // On 6- and 8-channel devices the right ear goes to channel 2 (FR), otherwise to channel 1.
    float* right = mixer->mSpare.Channel(deviceChannels < 6 ? 1 : 2);
    std::memset(left, 0, 256 * sizeof(float));
    std::memset(right, 0, 256 * sizeof(float));
    float delayed[256];
    bool surround = b >= 6;
    // Left pass: the centre first (shared by both ears), then the others.
    for (unsigned pass = 0; pass < mRendered; ++pass) {
        // Surround passes run the centre 1 first, then FL 0, then channels 2 onward.
        unsigned g = surround ? (pass == 0 ? 1 : pass == 1 ? 0 : pass) : pass;
        Delayed(g, unsigned(mDelay[g]), mixer->mCurrent.Channel(g), delayed);
        mLeft.FilterHrtf(mixer, mCoefficients[g], delayed, left, g);
        if (surround && pass == 0) {
            // At this point the left ear holds only the centre, so copying it seeds the right ear
            // and both ears get the centre alike.
            std::memcpy(right, left, 256 * sizeof(float));
        }
    }
    static const unsigned kSurroundRight[6] = {0, 2, 3, 4, 5, 6};
    for (unsigned pass = 0; pass < mRightPasses; ++pass) {
        unsigned h = surround ? kSurroundRight[pass] : pass;
        // The mirror swaps partners: 0 and 1, 2 and 3 for up to four channels; in surround FL 0
        // with FR 2, 3 with 4, and 5 with 6.
        unsigned m = h ^ 1;
        if (surround) {
            m = h == 0 ? 2 : h == 2 ? 0 : (h == 3 || h == 5) ? h + 1 : h - 1;
        }
        // h's own samples, delayed and filtered as its mirror channel.
        Delayed(h, unsigned(mDelay[m]), mixer->mCurrent.Channel(h), delayed);
        // The right pass keys its FIR history by pass index, not by channel.
        mRight.FilterHrtf(mixer, mCoefficients[m], delayed, right, pass);
    }
    float scale = b <= 3 ? 0.5f : b <= 5 ? 0.464f : b <= 7 ? 0.525f : 0.485f;
    for (unsigned k = 0; k < 256; ++k) {
        left[k] *= scale;
        right[k] *= scale;
    }
    // The delay history is replaced only after both passes, because every Delayed call this frame
    // must read the previous frame's tail.
    for (unsigned g = 0; g < mRendered; ++g) {
        std::memcpy(
            mHistory[g], mixer->mCurrent.Channel(g) + 256 - kHistory, kHistory * sizeof(float));
    }
    static const unsigned kClear4[] = {2, 3};
    static const unsigned kClear6[] = {1, 3, 4, 5};
    static const unsigned kClear8[] = {1, 3, 4, 5, 6, 7};
    const unsigned* clear = deviceChannels >= 8 ? kClear8 : deviceChannels >= 6 ? kClear6 : kClear4;
    unsigned clearCount = deviceChannels >= 8 ? 6
        : deviceChannels >= 6                 ? 4
        : deviceChannels >= 4                 ? 2
                                              : 0;
    // These lists never include the ear channels; devices with fewer than 4 channels clear
    // nothing.
    for (unsigned i = 0; i < clearCount; ++i) {
        std::memset(mixer->mSpare.Channel(clear[i]), 0, 256 * sizeof(float));
    }
    mixer->SwapBuffers();
}

} // namespace Qorv::Audio::Core
