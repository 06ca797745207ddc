#pragma once
// The layer III constants that no formula gives: Huffman codes, the
// synthesis window, scale-factor bands, scale-factor lengths, the
// pre-emphasis table and the alias-reduction coefficients. The definitions
// are generated at build time (tools/layer3tables) from the text tables
// kept beside the generator.

#include <cstdint>

namespace Qorv::Audio::Core::Layer3Data {

// Decoding lookup of one code table. An entry with bit 31 set is a leaf:
// bits 16-20 the bits it takes at its level, bits 0-7 the value (x << 4 | y
// for pairs, v << 3 | w << 2 | x << 1 | y for quadruples). Any other entry
// points to a sub-table: bits 16-19 its width, bits 0-15 its offset.
constexpr unsigned kLookupBits = 8;
constexpr uint32_t kLeaf = 0x80000000u;

struct PairTable {
    const uint32_t* mpLookup; // null for table 0 and the unused tables
    uint8_t mLinbits;
    uint8_t mSize; // values run 0 .. size - 1 (0 for table 0)
};

struct Code {
    uint32_t mBits;
    uint8_t mLength; // 0: no such code
};

// Tables 0..31 of the big-value region.
extern const PairTable kPairTables[32];
// Count-1 quadruple tables A (0) and B (1).
extern const uint32_t* const kQuadLookup[2];

// Encoding side: the code of pair (x, y) of table t is kPairCodes[t][x * 16 + y].
extern const Code kPairCodes[32][256];
extern const Code kQuadCodes[2][16];

// Synthesis window D[i] x 65536.
extern const int32_t kWindow[512];

// Band boundaries by sampling-frequency index (44.1, 48, 32, 22.05, 24, 16,
// 11.025, 12, 8 kHz): 23 long-block lines, 14 short-block lines per window.
extern const uint16_t kLongBands[9][23];
extern const uint8_t kShortBands[9][14];

// MPEG-1 scale-factor lengths by scalefac_compress.
extern const uint8_t kSlen[16][2];
// Lower sampling frequencies: scale factors per partition [row][col][partition].
extern const uint8_t kPartitionCounts[6][3][4];

struct LsfSlenRow {
    uint16_t mFirst;
    uint16_t mLast;
    uint8_t mRadix[4];
    uint8_t mPreflag;
};
// Rows 0..2 for ordinary channels, 3..5 for the intensity-coded right channel.
extern const LsfSlenRow kLsfSlen[6];

extern const uint8_t kPretab[22];
// Alias-reduction coefficients c_i.
extern const float kAliasCoefficients[8];

} // namespace Qorv::Audio::Core::Layer3Data
