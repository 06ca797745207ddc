#pragma once
// Per-character analysis and per-glyph records of a line layout.

#include <cstdint>

namespace Qorv::Text {

class Font;
struct TextStyle;

struct AnalysisInfo {
    const TextStyle* mpTextStyle = nullptr; // the style in force for the character
    Font* mpFont = nullptr; // chosen for the character; no reference held
    int32_t mScript : 7 = 0; // Script
    uint32_t mBidiClass : 6 = 0;
    uint32_t mBidiLevel : 5 = 0; // embedding level, 0 to 15 used
    uint32_t mAfterJoiner : 1 = 0; // the previous character is U+200C or U+200D
    uint32_t mBeforeJoiner : 1 = 0; // the next character is U+200C or U+200D
};

// Shaping's record of one glyph. The cluster fields hold whole counts (a
// Hebrew letter with three marks is a cluster of four characters), and a
// cluster's counts are never 0.
struct GlyphInfo {
    uint32_t mObject : 1 = 0; // an embedded object (U+FFFC item), not a font glyph
    uint32_t mLigature : 1 = 0; // formed by a ligature substitution
    uint32_t mRightToLeft : 1 = 0; // in a right-to-left run
    uint32_t mFormMask : 8 = 0; // joining forms excluded for an Arabic glyph
    uint32_t mGlyphClass : 8 = 0; // from the glyph definition table, 0 none
    uint16_t mClusterIndex = 0; // 0 for the cluster's first glyph
    uint16_t mClusterGlyphCount = 1;
    uint16_t mClusterCharCount = 1;
};

struct GlyphLayoutInfo {
    Font* mpFont = nullptr; // or an object glyph's user pointer
    float mPenX = 0; // pen position on the baseline
    float mPenY = 0;
    float mAdvance = 0; // negative after mirroring in a right-to-left run
    float mX1 = 0; // box: left, top, right, bottom
    float mY1 = 0;
    float mX2 = 0;
    float mY2 = 0;
};

} // namespace Qorv::Text
