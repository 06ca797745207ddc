#pragma once
// The typesetter's output: the characters laid out, their analysis, the
// glyphs with their positions and the line metrics. Several lines may be
// appended into one layout. Arrays come from the layout's allocator.

#include "text/LayoutInfo.h"
#include "text/TextStlAllocator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Qorv::Text {

class LineLayout {
public:
    template <typename T> using Array = std::vector<T, TextStlAllocator<T>>;
    using CharString
        = std::basic_string<char16_t, std::char_traits<char16_t>, TextStlAllocator<char16_t>>;

    // Bits of Append's flags.
    enum AppendFlags : int {
        kAppendChars = 0x01,
        kAppendAnalysis = 0x02,
        kAppendGlyphIds = 0x04,
        kAppendGlyphInfos = 0x08,
        kAppendGlyphLayouts = 0x10,
        kAppendCharGlyphIndices = 0x20, // with kAppendChars and kAppendGlyphIds
        kAppendGlyphCharIndices = 0x40, // with kAppendChars and kAppendGlyphIds
        kAppendAll = 127,
    };

    // A null allocator means the text library's allocator.
    explicit LineLayout(Allocator::ICoreAllocator* allocator = nullptr);

    // Empties the arrays (keeping capacity) and zeroes the counts and metrics.
    void Clear(bool unused = false);
    // Appends the parts of another layout that `flags` name; index arrays are
    // shifted by this layout's counts. Positions are taken as they are.
    void Append(const LineLayout& other, int flags);
    // The first character of the glyph's cluster, or the character count
    // past the last glyph.
    uint32_t GetCharIndexFromGlyphIndex(uint32_t glyph) const;
    // Width with or without trailing white space, and the height of the lines.
    void GetBoundingBox(float& width, float& height, bool includeTrailingWhiteSpace);

    Allocator::ICoreAllocator* mpAllocator = nullptr;
    CharString mCharArray;
    Array<AnalysisInfo> mAnalysisInfoArray;
    Array<uint16_t> mGlyphIdArray;
    Array<GlyphInfo> mGlyphInfoArray;
    Array<GlyphLayoutInfo> mGlyphLayoutInfoArray;
    Array<uint32_t> mCharGlyphIndexArray; // per character: first glyph of its cluster
    Array<uint32_t> mGlyphCharIndexArray; // per glyph: first character of its cluster
    uint32_t mLineCharCount = 0;
    uint32_t mVisibleCharCount = 0; // without trailing spaces; computed on demand
    float mWidth = 0; // with trailing white space
    float mVisibleWidth = 0; // without it; 0 until computed
    float mAscent = 0; // positive
    float mDescent = 0; // negative
    uint32_t mLineCount = 0;
    uint32_t mTextPosition = 0; // the typesetter's working position
    bool mReservedFlag = false;

private:
    float ComputeVisibleWidth();
};

} // namespace Qorv::Text
