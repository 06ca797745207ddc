/*
 * Holds one or more laid-out lines as parallel character and glyph arrays, kept consistent through
 * two index maps: each character's first glyph and each glyph's first character. Append merges
 * another layout's arrays and metrics. GetBoundingBox reports the width, using the stored value or
 * computing the visible width from trailing spaces, the char-to-glyph map and the glyph pen
 * positions.
 */
#include "text/LineLayout.h"

#include "text/TextLibrary.h"

#include <algorithm>
#include <cmath>

namespace Qorv::Text {

namespace {

bool IsTrailingSpace(char16_t c)
{
    // Space, no-break space and ideographic space are the only characters trimmed from the line
    // end.
    return c == 0x0020 || c == 0x00A0 || c == 0x3000;
}

template <typename T> void AppendArray(T& to, const T& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// Each copied index is moved by shift so that it points past the entries this layout already
// holds.
template <typename T> void AppendShifted(T& to, const T& from, uint32_t shift)
{
    to.reserve(to.size() + from.size());
    for (uint32_t index : from) {
        to.push_back(index + shift);
    }
}

} // namespace

// mpAllocator must be set before the arrays that take it. Members initialise in declaration order,
// and it is declared first.
LineLayout::LineLayout(Allocator::ICoreAllocator* allocator)
    : mpAllocator(allocator ? allocator : GetLibraryAllocator())
    , mCharArray(TextStlAllocator<char16_t>(mpAllocator, "QorvText/LineLayout"))
    , mAnalysisInfoArray(TextStlAllocator<AnalysisInfo>(mpAllocator, "QorvText/LineLayout"))
    , mGlyphIdArray(TextStlAllocator<uint16_t>(mpAllocator, "QorvText/LineLayout"))
    , mGlyphInfoArray(TextStlAllocator<GlyphInfo>(mpAllocator, "QorvText/LineLayout"))
    , mGlyphLayoutInfoArray(TextStlAllocator<GlyphLayoutInfo>(mpAllocator, "QorvText/LineLayout"))
    , mCharGlyphIndexArray(TextStlAllocator<uint32_t>(mpAllocator, "QorvText/LineLayout"))
    , mGlyphCharIndexArray(TextStlAllocator<uint32_t>(mpAllocator, "QorvText/LineLayout"))
{
}

void LineLayout::Clear(bool)
{
    mCharArray.clear();
    mAnalysisInfoArray.clear();
    mGlyphIdArray.clear();
    mGlyphInfoArray.clear();
    mGlyphLayoutInfoArray.clear();
    mCharGlyphIndexArray.clear();
    mGlyphCharIndexArray.clear();
    mLineCharCount = 0;
    mVisibleCharCount = 0;
    mWidth = 0;
    mVisibleWidth = 0;
    mAscent = 0;
    mDescent = 0;
    mLineCount = 0;
    mTextPosition = 0;
    mReservedFlag = false;
}

void LineLayout::Append(const LineLayout& other, int flags)
{
    mLineCharCount += other.mLineCharCount;
    // Zeroed so the visible count is worked out again for the merged layout.
    mVisibleCharCount = 0;
    mWidth = std::max(mWidth, other.mWidth);
    mVisibleWidth = std::max(mVisibleWidth, other.mVisibleWidth);
    mAscent = std::max(mAscent, other.mAscent);
    // Descents are negative, so min keeps the deeper one.
    mDescent = std::min(mDescent, other.mDescent);
    const int indexBase = kAppendChars | kAppendGlyphIds;
    // The index arrays are shifted using the sizes before the characters and glyph ids are
    // appended below. Moving those appends above this point would shift the indices by the other
    // layout's counts as well.
    if ((flags & (kAppendCharGlyphIndices | indexBase)) == (kAppendCharGlyphIndices | indexBase)) {
        AppendShifted(mCharGlyphIndexArray, other.mCharGlyphIndexArray,
            static_cast<uint32_t>(mGlyphIdArray.size()));
    }
    if ((flags & (kAppendGlyphCharIndices | indexBase)) == (kAppendGlyphCharIndices | indexBase)) {
        AppendShifted(mGlyphCharIndexArray, other.mGlyphCharIndexArray,
            static_cast<uint32_t>(mCharArray.size()));
    }
    if (flags & kAppendChars) {
        mCharArray.append(other.mCharArray);
    }
    if (flags & kAppendAnalysis) {
        AppendArray(mAnalysisInfoArray, other.mAnalysisInfoArray);
    }
    if (flags & kAppendGlyphIds) {
        AppendArray(mGlyphIdArray, other.mGlyphIdArray);
    }
    if (flags & kAppendGlyphInfos) {
        AppendArray(mGlyphInfoArray, other.mGlyphInfoArray);
    }
    if (flags & kAppendGlyphLayouts) {
        AppendArray(mGlyphLayoutInfoArray, other.mGlyphLayoutInfoArray);
    }
}

uint32_t LineLayout::GetCharIndexFromGlyphIndex(uint32_t glyph) const
{
    if (glyph >= mGlyphCharIndexArray.size()) {
        // A glyph past the end maps to the character count, one past the last character.
        return static_cast<uint32_t>(mCharArray.size());
    }
    return mGlyphCharIndexArray[glyph];
}

void LineLayout::GetBoundingBox(float& width, float& height, bool includeTrailingWhiteSpace)
{
    if (includeTrailingWhiteSpace) {
        width = mWidth;
    } else {
        // A zero width means it has not been computed yet, so a line whose visible width really is
        // 0 is computed again on every call.
        width = mVisibleWidth != 0 ? mVisibleWidth : ComputeVisibleWidth();
    }
    height = 0;
    if (mGlyphLayoutInfoArray.empty()) {
        return;
    }
    const GlyphLayoutInfo& first = mGlyphLayoutInfoArray.front();
    const GlyphLayoutInfo& final = mGlyphLayoutInfoArray.back();
    // The vertical distance between the first and last glyph pen plus one line's rounded height.
    // Example: pens at y 0 and 40, ascent 11.2, descent -3.5: 40 + 12 - (-4) = 56.
    height = std::fabs(first.mPenY - final.mPenY) + (std::ceil(mAscent) - std::floor(mDescent));
}

float LineLayout::ComputeVisibleWidth()
{
    // Only the first line's characters count, capped at the array size in case the two disagree.
    uint32_t count = std::min<uint32_t>(mLineCharCount, static_cast<uint32_t>(mCharArray.size()));
    while (count > 0 && IsTrailingSpace(mCharArray[count - 1])) {
        --count;
    }
    mVisibleCharCount = count;
    const auto glyphCount = static_cast<uint32_t>(mGlyphLayoutInfoArray.size());
    // The first glyph of the first trailing space ends the visible run, so glyphs [0, glyph) are
    // visible. A count past the map gives every glyph.
    uint32_t glyph = count < mCharGlyphIndexArray.size() ? mCharGlyphIndexArray[count] : glyphCount;
    glyph = std::min(glyph, glyphCount);
    if (glyph == 0) {
        mVisibleWidth = 0;
        return 0;
    }
    const GlyphLayoutInfo& last = mGlyphLayoutInfoArray[glyph - 1];
    const GlyphLayoutInfo& first = mGlyphLayoutInfoArray[0];
    // A negative advance (a mirrored right-to-left glyph) adds nothing. Example: glyph 1 at x 10
    // with advance 6 and glyph 0 at x 0 give a width of 16.
    mVisibleWidth = last.mPenX + std::max(last.mAdvance, 0.0f) - first.mPenX;
    return mVisibleWidth;
}

} // namespace Qorv::Text
