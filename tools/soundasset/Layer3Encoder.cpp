/*
 * Encodes interleaved 16-bit PCM into layer-3 blocks, one per 576-sample granule and one sub-block
 * per pair of channels. Encode pads each channel with kLeadIn zeros and extends it to whole
 * blocks. Per block it runs each channel's ChannelAnalysis (polyphase subbands, a 36-point MDCT
 * and alias reduction), which keeps filter memory between calls and so must receive granules in
 * time order. Quantize binary-searches the global gain and prices every attempt with PlanHuffman.
 * WriteSideInfo and WriteHuffman then emit the chosen plan through a BitWriter, and each sub-block
 * gets one of three heads.
 */
#include "Layer3Encoder.h"

#include "BitWriter.h"

#include "audio/core/decoders/layer3/Layer3Data.h"

#include <algorithm>
#include <cmath>

namespace SoundAsset {

namespace {

namespace Data = Qorv::Audio::Core::Layer3Data;

// Zeros ahead of the input, so that the filter banks' delay (analysis and
// synthesis together) plus these make the decoder's 1105-sample drop.
constexpr unsigned kLeadIn = 48;
constexpr double kPi = 3.14159265358979323846;

// One entry per supported sample rate. mVersion and mRateBits go straight into the block head, and
// mSfIndex selects the scale-factor band table in Data::kLongBands.
struct RateCode {
    unsigned mRate;
    unsigned mVersion; // as in the granule head: 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    unsigned mRateBits;
    unsigned mSfIndex;
};

// Encode scans every entry and keeps the one whose rate matches. The rates are distinct, so at
// most one matches, and an unknown rate leaves the pointer null.
const RateCode kRates[9] = {{44100, 3, 0, 0}, {48000, 3, 1, 1}, {32000, 3, 2, 2}, {22050, 2, 0, 3},
    {24000, 2, 1, 4}, {16000, 2, 2, 5}, {11025, 0, 0, 6}, {12000, 0, 1, 7}, {8000, 0, 2, 8}};

// The constant tables of the encoder.
struct Tables {
    float mAnalysis[512]; // the analysis window: D / 32
    float mMatrix[32][64]; // cos((2k + 1)(i - 16) pi / 64)
    float mMdct[18][36]; // window x cos(pi/72 (2n + 19)(2k + 1)) x scale
    // Butterfly coefficients for alias reduction, derived from each alias coefficient c as
    // 1/sqrt(1+c²) and c/sqrt(1+c²).
    float mCs[8], mCa[8];

    Tables()
    {
        for (int i = 0; i < 512; ++i) {
            mAnalysis[i] = float(Data::kWindow[i] / 65536.0 / 32.0);
        }
        for (int k = 0; k < 32; ++k) {
            for (int i = 0; i < 64; ++i) {
                mMatrix[k][i] = float(std::cos((2 * k + 1) * (i - 16) * kPi / 64));
            }
        }
        for (int k = 0; k < 18; ++k) {
            for (int n = 0; n < 36; ++n) {
                double window = std::sin(kPi / 36 * (n + 0.5));
                // A sine window over all 36 inputs, so that each output line covers the previous
                // 18 slots and the current 18 slots of its subband.
                mMdct[k][n] = float(window * std::cos(kPi / 72 * (2 * n + 19) * (2 * k + 1)) / 9.0);
            }
        }
        for (int i = 0; i < 8; ++i) {
            double c = Data::kAliasCoefficients[i];
            mCs[i] = float(1.0 / std::sqrt(1.0 + c * c));
            mCa[i] = float(c / std::sqrt(1.0 + c * c));
        }
    }
};

const Tables& GetTables()
{
    // A function-local static is built once, on first use, and C++ makes that first initialization
    // thread-safe.
    static const Tables sTables;
    return sTables;
}

// One channel's filter banks: the polyphase analysis and the MDCT memory.
struct ChannelAnalysis {
    // A FIFO of the last 512 input samples, with the newest at index 0.
    float mX[512] = {};
    float mPrevious[32][18] = {}; // the last granule's subband samples

    // 32 new samples in time order into 32 subband values.
    void Subbands(const float* in, float* out)
    {
        const Tables& t = GetTables();
        // Moves the older 480 samples up by 32 places and drops the oldest 32. copy_backward is
        // needed because the destination overlaps the source on its right.
        std::copy_backward(mX, mX + 480, mX + 512);
        for (int i = 0; i < 32; ++i) {
            // The 32 new samples are stored in reverse, so the latest one lands at mX[0].
            mX[i] = in[31 - i];
        }
        float y[64];
        // Windowing: each of the 64 partial sums takes 8 taps, spaced 64 apart in the buffer. For
        // example, y[0] uses taps 0, 64, 128 and so on up to 448.
        for (int i = 0; i < 64; ++i) {
            float sum = 0.0f;
            for (int j = 0; j < 8; ++j) {
                sum += t.mAnalysis[i + 64 * j] * mX[i + 64 * j];
            }
            y[i] = sum;
        }
        // Matrixing: the cosine table folds the 64 partial sums into the 32 subband values.
        for (int k = 0; k < 32; ++k) {
            float sum = 0.0f;
            for (int i = 0; i < 64; ++i) {
                sum += t.mMatrix[k][i] * y[i];
            }
            out[k] = sum;
        }
    }

    // 576 samples into 576 spectral lines (long blocks, alias-reduced).
    void Granule(const float* in, float* lines)
    {
        const Tables& t = GetTables();
        float current[32][18];
        // 18 slots of 32 samples consume exactly one granule of 576 input samples.
        for (int slot = 0; slot < 18; ++slot) {
            float s[32];
            Subbands(in + 32 * slot, s);
            for (int sb = 0; sb < 32; ++sb) {
                // The decoder's frequency inversion, undone ahead of it.
                current[sb][slot] = (sb & 1) && (slot & 1) ? -s[sb] : s[sb];
            }
        }
        // The MDCT overlaps by half. On a channel's first granule, mPrevious is still all zeros.
        for (int sb = 0; sb < 32; ++sb) {
            float z[36];
            std::copy(mPrevious[sb], mPrevious[sb] + 18, z);
            std::copy(current[sb], current[sb] + 18, z + 18);
            for (int k = 0; k < 18; ++k) {
                float sum = 0.0f;
                for (int n = 0; n < 36; ++n) {
                    sum += t.mMdct[k][n] * z[n];
                }
                lines[18 * sb + k] = sum;
            }
            // The saved slots feed the next call, so a channel's granules must be passed in order
            // and never skipped.
            std::copy(current[sb], current[sb] + 18, mPrevious[sb]);
        }
        for (int sb = 1; sb < 32; ++sb) {
            for (int i = 0; i < 8; ++i) {
                float a = lines[18 * sb - 1 - i];
                float b = lines[18 * sb + i];
                lines[18 * sb - 1 - i] = a * t.mCs[i] + b * t.mCa[i];
                lines[18 * sb + i] = b * t.mCs[i] - a * t.mCa[i];
            }
        }
    }
};

// Large enough that one unfit pair outweighs any real cost. PlanHuffman's prefix sums cap at 2^30
// so that adding it cannot wrap.
constexpr unsigned kNoFit = 1u << 20;

// Bits of pair (x, y) in table t, kNoFit when the table cannot code it.
unsigned PairBits(unsigned t, unsigned x, unsigned y)
{
    const Data::PairTable& table = Data::kPairTables[t];
    unsigned linbits = table.mLinbits;
    unsigned cx = x, cy = y, extra = 0;
    if (linbits) {
        // With escape bits, a value may reach 15 plus the largest linbits-bit number. For example,
        // linbits 4 gives 15 + 16 − 1 = 30.
        unsigned limit = 15 + (1u << linbits) - 1;
        if (x > limit || y > limit) {
            return kNoFit;
        }
        // An escaped value is coded as 15 in the table and carries x − 15 in linbits extra bits.
        extra += x >= 15 ? linbits : 0;
        extra += y >= 15 ? linbits : 0;
        cx = std::min(x, 15u);
        cy = std::min(y, 15u);
    } else if (x >= table.mSize || y >= table.mSize) {
        return kNoFit;
    }
    const Data::Code& code = Data::kPairCodes[t][cx * 16 + cy];
    // The code length, plus the escape bits, plus one sign bit for each nonzero value. For
    // example, (0, 3) costs the code length plus 1.
    return code.mLength + extra + (x != 0) + (y != 0);
}

bool UsableTable(unsigned t)
{
    // Table 0 is priced separately by PlanHuffman, and a table with no lookup cannot be used for
    // coding.
    return t != 0 && Data::kPairTables[t].mpLookup != nullptr;
}

// mValues are the signed quantized lines. The default gain of 210 gives Quantize a scale of
// exactly 1. mBig counts pairs but mCount1End counts lines, and mBits is the total of all Huffman
// bits.
struct GranuleCode {
    int mValues[576] = {};
    unsigned mGain = 210;
    unsigned mBig = 0; // pairs
    unsigned mTable[3] = {0, 0, 0};
    unsigned mRegion0 = 0, mRegion1 = 0;
    unsigned mCount1Table = 0;
    unsigned mCount1End = 0; // lines
    unsigned mBits = 0;
};

// Chooses regions and tables for the quantized values; fills the bit count.
void PlanHuffman(GranuleCode& g, unsigned sfIndex)
{
    const uint16_t* bands = Data::kLongBands[sfIndex];
    unsigned end = 576;
    // Trims trailing zeros, then rounds up to an even count. For example, if the last nonzero is
    // at index 100, end becomes 101 and then 102.
    while (end > 0 && g.mValues[end - 1] == 0) {
        --end;
    }
    end += end & 1;
    unsigned big = end;
    // Lowers the pair region by whole quads, from the top, while all four values have magnitude 0
    // or 1. big stays even, and end − big stays a multiple of 4.
    while (big >= 4 && big - 4 < 576) {
        bool small = true;
        for (unsigned i = big - 4; i < big; ++i) {
            small = small && std::abs(g.mValues[i]) <= 1;
        }
        if (!small) {
            break;
        }
        big -= 4;
    }
    g.mBig = big / 2;
    g.mCount1End = end;
    while ((g.mCount1End - big) % 4 != 0) {
        g.mCount1End++;
    }
    // Prefix costs over the pairs of the tables worth trying: table 0, the
    // tables without linbits and, of each linbits family, the first whose
    // escape reaches the largest value.
    unsigned largest = 0;
    // The largest magnitude in the pair region decides which escape table of each family is tried.
    for (unsigned i = 0; i < big; ++i) {
        largest = std::max(largest, unsigned(std::abs(g.mValues[i])));
    }
    std::vector<unsigned> candidates = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15};
    for (unsigned family : {16u, 24u}) {
        unsigned t = family;
        // Takes the first table in the family whose escape limit covers the largest value. If none
        // does before family + 7, that table is still tried and its cost shows as unfit.
        while (t < family + 7 && 15 + (1u << Data::kPairTables[t].mLinbits) - 1 < largest) {
            ++t;
        }
        candidates.push_back(t);
    }
    // prefix[t][p] is the cost of the first p pairs in table t, for up to 288 pairs. Only
    // candidate rows are filled, and regionCost reads only those. thread_local keeps the buffer
    // per thread and reuses it between calls.
    static thread_local unsigned prefix[32][289];
    for (unsigned t : candidates) {
        prefix[t][0] = 0;
        for (unsigned p = 0; p < g.mBig; ++p) {
            unsigned x = unsigned(std::abs(g.mValues[2 * p]));
            unsigned y = unsigned(std::abs(g.mValues[2 * p + 1]));
            unsigned bits = t == 0 ? (x || y ? kNoFit : 0)
                : UsableTable(t)   ? PairBits(t, x, y)
                                   : kNoFit;
            prefix[t][p + 1] = std::min(prefix[t][p] + bits, 1u << 30);
        }
    }
    // Returns the cheapest candidate for pairs [a, b). Ties keep the earlier candidate, so an
    // empty range picks table 0 at cost 0.
    auto regionCost = [&](unsigned a, unsigned b, unsigned* table) {
        unsigned best = 1u << 30;
        *table = 0;
        for (unsigned t : candidates) {
            unsigned cost = prefix[t][b] - prefix[t][a];
            if (cost < best) {
                best = cost;
                *table = t;
            }
        }
        return best;
    };
    unsigned bestBits = 1u << 31;
    // Tries all 16 × 8 splits. Region 0 ends where band r0+1 starts, and region 1 ends where band
    // r0+r1+2 starts. Both ends are halved into pairs and capped at band 22 and at mBig. For
    // example, r0 = r1 = 0 gives b1 = bands[1]/2 and b2 = bands[2]/2.
    for (unsigned r0 = 0; r0 < 16; ++r0) {
        for (unsigned r1 = 0; r1 < 8; ++r1) {
            unsigned b1 = std::min<unsigned>(bands[std::min(r0 + 1, 22u)] / 2, g.mBig);
            unsigned b2 = std::min<unsigned>(bands[std::min(r0 + r1 + 2, 22u)] / 2, g.mBig);
            unsigned t[3];
            unsigned bits = regionCost(0, b1, &t[0]) + regionCost(b1, b2, &t[1])
                + regionCost(b2, g.mBig, &t[2]);
            if (bits < bestBits) {
                bestBits = bits;
                g.mRegion0 = r0;
                g.mRegion1 = r1;
                std::copy(t, t + 3, g.mTable);
            }
        }
    }
    // Each quad's four magnitudes, each 0 or 1, form a 4-bit index with the first line as the top
    // bit, plus one sign bit for every nonzero value.
    unsigned quadBits[2] = {0, 0};
    for (unsigned i = big; i < g.mCount1End; i += 4) {
        unsigned v = 0, signs = 0;
        for (unsigned j = 0; j < 4; ++j) {
            unsigned a = i + j < 576 ? unsigned(std::abs(g.mValues[i + j])) : 0;
            v = v << 1 | a;
            signs += a;
        }
        quadBits[0] += Data::kQuadCodes[0][v].mLength + signs;
        quadBits[1] += Data::kQuadCodes[1][v].mLength + signs;
    }
    // Picks the cheaper quad table; on a tie, table 0 wins.
    g.mCount1Table = quadBits[1] < quadBits[0] ? 1 : 0;
    // The sum must fit the 12-bit field that WriteSideInfo writes. Encode's budget cap of 4095
    // aims at that limit.
    g.mBits = bestBits + quadBits[g.mCount1Table];
}

void WriteHuffman(BitWriter& w, const GranuleCode& g, unsigned sfIndex)
{
    const uint16_t* bands = Data::kLongBands[sfIndex];
    // These boundaries must be computed exactly as PlanHuffman computed them, or the data would
    // not match the tables it chose.
    unsigned b1 = std::min<unsigned>(bands[std::min(g.mRegion0 + 1, 22u)] / 2, g.mBig);
    unsigned b2 = std::min<unsigned>(bands[std::min(g.mRegion0 + g.mRegion1 + 2, 22u)] / 2, g.mBig);
    for (unsigned p = 0; p < g.mBig; ++p) {
        unsigned t = g.mTable[p < b1 ? 0 : p < b2 ? 1 : 2];
        // Table 0 is only chosen for a region whose pairs are all zero, since any nonzero pair
        // makes it unfit. Such pairs emit no bits at all.
        if (t == 0) {
            continue;
        }
        int values[2] = {g.mValues[2 * p], g.mValues[2 * p + 1]};
        unsigned x = unsigned(std::abs(values[0]));
        unsigned y = unsigned(std::abs(values[1]));
        unsigned linbits = Data::kPairTables[t].mLinbits;
        unsigned cx = linbits ? std::min(x, 15u) : x;
        unsigned cy = linbits ? std::min(y, 15u) : y;
        const Data::Code& code = Data::kPairCodes[t][cx * 16 + cy];
        // Order per pair: the code, then x's escape and sign, then y's escape and sign.
        w.Put(code.mBits, code.mLength);
        if (linbits && x >= 15) {
            w.Put(x - 15, linbits);
        }
        if (x) {
            w.Put(values[0] < 0 ? 1 : 0, 1);
        }
        if (linbits && y >= 15) {
            w.Put(y - 15, linbits);
        }
        if (y) {
            w.Put(values[1] < 0 ? 1 : 0, 1);
        }
    }
    for (unsigned i = 2 * g.mBig; i < g.mCount1End; i += 4) {
        unsigned v = 0;
        for (unsigned j = 0; j < 4; ++j) {
            v = v << 1 | unsigned(i + j < 576 ? std::abs(g.mValues[i + j]) : 0);
        }
        const Data::Code& code = Data::kQuadCodes[g.mCount1Table][v];
        w.Put(code.mBits, code.mLength);
        for (unsigned j = 0; j < 4; ++j) {
            if (i + j < 576 && g.mValues[i + j] != 0) {
                w.Put(g.mValues[i + j] < 0 ? 1 : 0, 1);
            }
        }
    }
}

// The finest global gain whose values fit the tables and the budget.
void Quantize(const float* lines, unsigned budget, unsigned sfIndex, GranuleCode& g)
{
    float magnitude[576];
    bool silent = true;
    for (unsigned i = 0; i < 576; ++i) {
        // A 3/4 power-law compression is applied to each magnitude before scaling.
        magnitude[i] = std::pow(std::fabs(lines[i]), 0.75f);
        silent = silent && magnitude[i] < 1e-12f;
    }
    auto attempt = [&](unsigned gain, GranuleCode& out) {
        out.mGain = gain;
        // Gain 210 gives a scale of 1. Each step up multiplies the scale by 2^(−3/16), so 16 steps
        // divide it by 8. A higher gain is therefore coarser and costs fewer bits.
        float scale = float(std::pow(2.0, -0.1875 * (double(gain) - 210.0)));
        for (unsigned i = 0; i < 576; ++i) {
            // The 0.4054 offset is added before truncation, and any value above 8206 rejects this
            // gain outright.
            float q = magnitude[i] * scale + 0.4054f;
            if (q > 8206.0f) {
                return false;
            }
            int v = int(q);
            out.mValues[i] = lines[i] < 0 ? -v : v;
        }
        PlanHuffman(out, sfIndex);
        return out.mBits <= budget;
    };
    // A silent granule keeps all values zero and the default gain, and is planned only so that its
    // bit fields are filled.
    if (silent) {
        g = GranuleCode {};
        PlanHuffman(g, sfIndex);
        return;
    }
    // Binary search for the smallest gain that fits the budget. It assumes the bit count does not
    // rise as the gain grows. g always holds the last coding that fit.
    unsigned low = 0, high = 255;
    GranuleCode trial;
    if (!attempt(high, g)) {
        return; // even the coarsest step does not fit: keep it (the budget is a target)
    }
    while (low < high) {
        unsigned mid = (low + high) / 2;
        if (attempt(mid, trial)) {
            high = mid;
            g = trial;
        } else {
            low = mid + 1;
        }
    }
}

void WriteSideInfo(BitWriter& w, const GranuleCode& g, bool lsf)
{
    // The widths add up to 59 bits per channel, or 63 with lsf, which matches the side-info size
    // that Encode subtracts.
    w.Put(g.mBits, 12);
    w.Put(g.mBig, 9);
    w.Put(g.mGain, 8);
    w.Put(0, lsf ? 9 : 4); // no scale factors
    w.Put(0, 1); // long blocks
    for (unsigned r = 0; r < 3; ++r) {
        w.Put(g.mTable[r], 5);
    }
    w.Put(g.mRegion0, 4);
    w.Put(g.mRegion1, 3);
    if (!lsf) {
        w.Put(0, 1); // no pre-emphasis
    }
    w.Put(0, 1); // scale-factor scale
    w.Put(g.mCount1Table, 1);
}

} // namespace

unsigned Layer3Encoder::BlocksFor(unsigned frames)
{
    // Rounds up to whole granules after the start-up delay. For example, 1000 frames need (1000 +
    // 1105 + 575) / 576 = 4 blocks.
    return (frames + kStartUpDelay + kGranule - 1) / kGranule;
}

bool Layer3Encoder::Encode(const int16_t* interleaved, unsigned frames, unsigned channels,
    unsigned rate, const Settings& settings, Encoded* out)
{
    const RateCode* code = nullptr;
    for (const RateCode& r : kRates) {
        code = r.mRate == rate ? &r : code;
    }
    if (!code || channels == 0 || settings.mBitRate == 0) {
        return false;
    }
    // Only the MPEG-1 rates carry two granules per frame. The other rates write granule 0 in every
    // block and use the wider scale-factor field.
    bool lsf = code->mVersion != 3;
    unsigned blocks = BlocksFor(frames);
    // length always exceeds frames + 48, so every input frame fits after the lead-in.
    size_t length = size_t(blocks) * kGranule;
    std::vector<std::vector<float>> input(channels, std::vector<float>(length, 0.0f));
    for (unsigned i = 0; i < frames && kLeadIn + i < length; ++i) {
        for (unsigned c = 0; c < channels; ++c) {
            // Maps 16-bit samples into the range −1 to just below 1.
            input[c][kLeadIn + i] = interleaved[size_t(i) * channels + c] * (1.0f / 32768.0f);
        }
    }
    std::vector<ChannelAnalysis> analysis(channels);
    // Bits available per granule for all channels together. For example, 96000 × 576 / 22050 =
    // 2507.
    unsigned granuleBits = unsigned(uint64_t(settings.mBitRate) * kGranule / rate);
    out->mData.clear();
    out->mBlockOffsets.clear();
    for (unsigned b = 0; b < blocks; ++b) {
        out->mBlockOffsets.push_back(uint32_t(out->mData.size()));
        // At MPEG-1 rates, even blocks are granule 0 and odd blocks are granule 1.
        unsigned granule = lsf ? 0 : b & 1;
        for (unsigned first = 0; first < channels; first += 2) {
            unsigned pair = std::min(2u, channels - first);
            // 9 head bits, plus 4 sharing bits per channel on granule 1, plus the per-channel side
            // info. For example, a stereo MPEG-1 pair on granule 0 has 9 + 118 = 127 bits.
            unsigned side = 9 + (granule ? 4 * pair : 0) + pair * (lsf ? 63 : 59);
            // Each pair gets a share in proportion to its channels. Continuing the example, a
            // 2507-bit stereo granule gives (2507 − 127) / 2 = 1190 bits per channel.
            unsigned share = granuleBits * pair / channels;
            unsigned budget = share > side ? (share - side) / pair : 0;
            budget = std::min(budget, 4095u);
            GranuleCode codes[2];
            for (unsigned c = 0; c < pair; ++c) {
                float lines[576];
                // Each channel advances by exactly one granule per block, keeping its filter
                // memory in order.
                analysis[first + c].Granule(input[first + c].data() + size_t(b) * kGranule, lines);
                Quantize(lines, budget, code->mSfIndex, codes[c]);
            }
            BitWriter w;
            w.Put(code->mVersion, 2);
            w.Put(code->mRateBits, 2);
            // The channel mode is 0 for a two-channel pair and 3 for a single channel.
            w.Put(pair == 2 ? 0 : 3, 2); // plain stereo or one channel
            w.Put(0, 2);
            w.Put(granule, 1);
            if (granule) {
                w.Put(0, 4 * pair); // no scale factors to share
            }
            for (unsigned c = 0; c < pair; ++c) {
                WriteSideInfo(w, codes[c], lsf);
            }
            for (unsigned c = 0; c < pair; ++c) {
                WriteHuffman(w, codes[c], code->mSfIndex);
            }
            std::vector<uint8_t>& data = out->mData;
            // Three sub-block forms: version 1 puts a single zero byte first, the first two
            // version-2 blocks with mbDropDelay get a six-byte head, and all others get a two-byte
            // head.
            if (settings.mForm == Form::kVersion1) {
                data.push_back(0); // no sample section
            } else if (settings.mbDropDelay && b < 2) {
                // Mode 0: the sub-block gives its samples from `position` on.
                uint32_t bytes = uint32_t(w.mBytes.size());
                // Block 0 starts at 576 and block 1 starts at 1105 − 576 = 529, so they keep 576 −
                // 576 = 0 samples and 576 − 529 = 47 samples.
                uint32_t position = b == 0 ? kGranule : kStartUpDelay - kGranule;
                // A coded block over 1023 bytes makes the whole encode fail.
                if (bytes > 1023) {
                    return false;
                }
                // The top bit marks the extended head, 0x4000 marks a pair, and the low 12 bits
                // hold the size including the 6 head bytes. The extension packs the position above
                // bit 20 with the byte count below it, and all six bytes are written big-endian.
                uint32_t head = 0x8000u | (pair == 2 ? 0x4000u : 0u) | ((bytes + 6) & 0xFFF);
                uint32_t extension = position << 20 | bytes;
                for (uint32_t v : {head >> 8, head, extension >> 24, extension >> 16,
                         extension >> 8, extension}) {
                    data.push_back(uint8_t(v));
                }
            } else {
                uint32_t size = uint32_t(w.mBytes.size()) + 2;
                // The size here counts the coded bytes plus this two-byte head.
                uint32_t head = (pair == 2 ? 0x4000u : 0u) | (size & 0xFFF);
                data.push_back(uint8_t(head >> 8));
                data.push_back(uint8_t(head));
            }
            data.insert(data.end(), w.mBytes.begin(), w.mBytes.end());
        }
    }
    // A closing offset, so that block b always spans offsets b to b + 1.
    out->mBlockOffsets.push_back(uint32_t(out->mData.size()));
    return true;
}

std::vector<uint8_t> Layer3Encoder::SeekData(const Encoded& encoded, Form form)
{
    std::vector<uint8_t> seek;
    // Each entry covers step blocks. A final group shorter than step gets no entry. For example,
    // 25 blocks with step 10 give entries for blocks 0–9 and 10–19 only.
    unsigned step = form == Form::kVersion1 ? 1 : 10;
    const std::vector<uint32_t>& at = encoded.mBlockOffsets;
    for (size_t b = 0; b + step < at.size(); b += step) {
        uint32_t bytes = at[b + step] - at[b];
        seek.push_back(uint8_t(bytes >> 8));
        seek.push_back(uint8_t(bytes));
    }
    return seek;
}

} // namespace SoundAsset
