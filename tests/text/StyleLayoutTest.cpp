// Text styles, the style manager, layout settings and line layouts.
#include "text/LayoutSettings.h"
#include "text/LineLayout.h"
#include "text/StyleManager.h"
#include "text/TextStyle.h"
#include "text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace Qorv::Text;
using TextTest::CountingAllocator;

// Returns a default style whose first family slot holds the given characters and whose size is the
// given value; every other field keeps its default.
TextStyle Named(const char16_t* family, float size = 12.0f)
{
    TextStyle style;
    std::u16string name(family);
    // std::u16string::copy writes exactly name.size() characters and no terminator, so whatever
    // follows them in the slot is what the default style already held there.
    name.copy(style.mFamilyNames[0], name.size());
    style.mSize = size;
    return style;
}

// A layout of one line: glyph i at pen x 10 * i, one glyph per character.
LineLayout Line(const std::u16string& text, float penY = 0)
{
    LineLayout layout;
    // The string is rebuilt with the layout's own allocator, so the characters come from the same
    // allocator as the layout's other arrays.
    layout.mCharArray
        = LineLayout::CharString(text.begin(), text.end(), layout.mCharArray.get_allocator());
    for (uint32_t i = 0; i < text.size(); ++i) {
        // Glyph ids run from 1 to the length, and both index maps are the identity, so character i
        // and glyph i always name each other.
        layout.mGlyphIdArray.push_back(static_cast<uint16_t>(i + 1));
        layout.mGlyphInfoArray.push_back(GlyphInfo {});
        GlyphLayoutInfo info;
        info.mPenX = 10.0f * i;
        info.mPenY = penY;
        info.mAdvance = 10.0f;
        layout.mGlyphLayoutInfoArray.push_back(info);
        layout.mCharGlyphIndexArray.push_back(i);
        layout.mGlyphCharIndexArray.push_back(i);
    }
    layout.mLineCharCount = static_cast<uint32_t>(text.size());
    layout.mWidth = 10.0f * text.size();
    // The bounding-box cases below expect these metrics rounded outward, 8.4 to 9 and -2.2 to -3,
    // which adds 12 to the height.
    layout.mAscent = 8.4f;
    layout.mDescent = -2.2f;
    return layout;
}

// One named check; the name labels any failure that the closure reports through its EXPECT macros.
struct EdgeCase {
    const char* name;
    std::function<void()> check;
};

// Each case states its expectations; a failure names the case.
const EdgeCase kEdgeCases[] = {
    {"styles differing only in effect colour A are equal",
        [] {
            TextStyle a, b;
            b.mEffectColorA = 0x12345678;
            // Equality ignores mEffectColorA, so a style differing only there compares equal.
            EXPECT_TRUE(a == b);
        }},
    {"every other field, reserved ones included, makes styles unequal",
        [] {
            // Each change touches one field of a default style, and each value must differ from
            // that field's default for the case to mean anything; mColor and mEffectColorB are set
            // to 0 and mWrap to kTextWrapNone for that reason.
            const std::function<void(TextStyle&)> changes[] = {
                [](TextStyle& s) { s.mFamilyNames[3][0] = u'x'; },
                [](TextStyle& s) { s.mSize = 13; },
                [](TextStyle& s) { s.mStyle = 1; },
                [](TextStyle& s) { s.mWeight = 700; },
                [](TextStyle& s) { s.mVariant = 1; },
                [](TextStyle& s) { s.mPitch = 1; },
                [](TextStyle& s) { s.mSmooth = 1; },
                [](TextStyle& s) { s.mEffect = 2; },
                [](TextStyle& s) { s.mEffectX = 2; },
                [](TextStyle& s) { s.mEffectY = 2; },
                [](TextStyle& s) { s.mReservedName[0] = u'r'; },
                [](TextStyle& s) { s.mReserved3 = 1; },
                [](TextStyle& s) { s.mColor = 0; },
                [](TextStyle& s) { s.mReserved4 = 1; },
                [](TextStyle& s) { s.mEffectColorB = 0; },
                [](TextStyle& s) { s.mEffectColorC = 1; },
                [](TextStyle& s) { s.mReserved7 = 1; },
                [](TextStyle& s) { s.mReserved8 = 1; },
                [](TextStyle& s) { s.mReserved9 = 1; },
                [](TextStyle& s) { s.mHAlignment = kHAlignJustify; },
                [](TextStyle& s) { s.mVAlignment = kVAlignBottom; },
                [](TextStyle& s) { s.mReserved10 = 1; },
                [](TextStyle& s) { s.mWrap = kTextWrapNone; },
                [](TextStyle& s) { s.mReserved11 = 1; },
                [](TextStyle& s) { s.mReserved12 = 1; },
                [](TextStyle& s) { s.mReserved13 = 1; },
                [](TextStyle& s) { s.mReserved14 = 1; },
                [](TextStyle& s) { s.mPasswordMode = 1; },
                [](TextStyle& s) { s.mStretch = 0.5f; },
                [](TextStyle& s) { s.mLetterSpacing = 1; },
                [](TextStyle& s) { s.mReserved15 = 1; },
                [](TextStyle& s) { s.mReserved16 = 1; },
            };
            int index = 0;
            for (const auto& change : changes) {
                // A fresh pair for each change keeps the changes from piling up, so each
                // inequality comes from one field alone.
                TextStyle a, b;
                change(b);
                EXPECT_FALSE(a == b) << "change " << index++;
            }
        }},
    {"family names compare as strings, not as whole buffers",
        [] {
            TextStyle a = Named(u"Sans"), b = Named(u"Sans");
            // "Sans" fills slots 0 to 3 and slot 4 ends the string, so slot 6 lies past the end
            // and must not take part in the comparison.
            a.mFamilyNames[0][6] = u'z'; // after the terminator
            EXPECT_TRUE(a == b);
        }},
    {"automatic ids: equal styles share one id and one record",
        [] {
            CountingAllocator allocator;
            StyleManager manager(&allocator);
            // The first automatic id is 1; adding an equal style again returns that same id, and
            // the allocator shows that only one record was made.
            EXPECT_EQ(manager.AddStyle(StyleManager::kStyleIdAuto, Named(u"A")), 1u);
            EXPECT_EQ(manager.AddStyle(StyleManager::kStyleIdAuto, Named(u"A")), 1u);
            EXPECT_EQ(allocator.Live(), 1u);
        }},
    {"automatic ids skip ids in use",
        [] {
            CountingAllocator allocator;
            StyleManager manager(&allocator);
            EXPECT_EQ(manager.AddStyle(StyleManager::kStyleIdAuto, Named(u"A")), 1u);
            EXPECT_EQ(manager.AddStyle(2, Named(u"B")), 2u);
            // Id 2 was taken explicitly, so the next automatic id moves past it to 3, and three
            // distinct styles give three records.
            EXPECT_EQ(manager.AddStyle(StyleManager::kStyleIdAuto, Named(u"C")), 3u);
            EXPECT_EQ(allocator.Live(), 3u);
        }},
    {"an id given an equal style shares the record; replacing the first keeps it",
        [] {
            CountingAllocator allocator;
            StyleManager manager(&allocator);
            EXPECT_EQ(manager.AddStyle(3, Named(u"A")), 3u);
            // Id 5 gets a style equal to id 3's, so both ids point at one record.
            EXPECT_EQ(manager.AddStyle(5, Named(u"A")), 5u);
            EXPECT_EQ(allocator.Live(), 1u);
            // Replacing id 3's style makes a new record while id 5 keeps the old one, so two
            // records live.
            EXPECT_EQ(manager.AddStyle(3, Named(u"B")), 3u);
            EXPECT_EQ(allocator.Live(), 2u); // id 5's record lives on
            // An automatic add of "A" finds the equal style already under id 5 and returns 5
            // without allocating.
            EXPECT_EQ(manager.AddStyle(StyleManager::kStyleIdAuto, Named(u"A")), 5u);
            // Reset frees every record and restarts automatic numbering, so the next automatic id
            // is 1 again.
            manager.Reset();
            EXPECT_EQ(allocator.Live(), 0u);
            EXPECT_EQ(manager.AddStyle(StyleManager::kStyleIdAuto, Named(u"A")), 1u);
        }},
    {"re-adding an equal style under its own id makes a fresh record",
        [] {
            CountingAllocator allocator;
            StyleManager manager(&allocator);
            manager.AddStyle(1, Named(u"A"));
            manager.AddStyle(2, Named(u"A")); // shares 1's record
            // Re-adding under id 1 while id 2 still shares 1's old record gives id 1 a new record
            // and leaves the old one to id 2, hence two live records.
            manager.AddStyle(1, Named(u"A"));
            EXPECT_EQ(allocator.Live(), 2u);
        }},
    {"the manager frees its records when destroyed",
        [] {
            CountingAllocator allocator;
            {
                StyleManager manager(&allocator);
                manager.AddStyle(7, Named(u"A"));
                manager.AddStyle(8, Named(u"B"));
            }
            // The destructor alone frees both records, with no Reset call.
            EXPECT_EQ(allocator.Live(), 0u);
        }},
    {"layout settings copy every field and hold their own font references",
        [] {
            LayoutSettings a;
            a.mDirection = 1;
            a.mDynamicFontSelection = false;
            a.mTextStyle = Named(u"Mono", 20);
            a.mSnapBaseline = false;
            a.mYDirection = -1.0f;
            a.mHideControlChars = true;
            a.mShowInvisibleChars = true;
            a.mReservedSetting4 = 7;
            LayoutSettings b(a);
            EXPECT_EQ(b.mDirection, 1);
            EXPECT_FALSE(b.mDynamicFontSelection);
            EXPECT_TRUE(b.mTextStyle == a.mTextStyle);
            EXPECT_FALSE(b.mSnapBaseline);
            EXPECT_EQ(b.mYDirection, -1.0f);
            EXPECT_TRUE(b.mHideControlChars && b.mShowInvisibleChars);
            EXPECT_EQ(b.mReservedSetting4, 7);
            // Self-assignment must leave the style intact.
            b = b;
            EXPECT_TRUE(b.mTextStyle == a.mTextStyle);
            // The defaults read here are 30 for mReservedSetting4 and true for
            // mDynamicFontSelection.
            EXPECT_EQ(GetDefaultLayoutSettings().mReservedSetting4, 30);
            EXPECT_TRUE(GetDefaultLayoutSettings().mDynamicFontSelection);
        }},
    {"an empty layout has no box",
        [] {
            LineLayout layout;
            // Both outputs start at 1, so a zero result proves the call wrote them.
            float width = 1, height = 1;
            layout.GetBoundingBox(width, height, false);
            EXPECT_EQ(width, 0);
            EXPECT_EQ(height, 0);
            // Passing true counts trailing white space too, and an empty layout still has zero
            // width.
            layout.GetBoundingBox(width, height, true);
            EXPECT_EQ(width, 0);
        }},
    {"a text of spaces has no visible characters and no visible width",
        [] {
            // Four blank characters: space, no-break space U+00A0, ideographic space U+3000 and
            // space again; all count as white space.
            LineLayout layout = Line(u" \u00A0\u3000 ");
            float width = 1, height = 0;
            // GetBoundingBox also sets mVisibleCharCount, here to 0, and the visible width is 0.
            layout.GetBoundingBox(width, height, false);
            EXPECT_EQ(layout.mVisibleCharCount, 0u);
            EXPECT_EQ(width, 0);
            layout.GetBoundingBox(width, height, true);
            // With true the full advance counts: 4 × 10 = 40.
            EXPECT_EQ(width, 40);
        }},
    {"trailing white space leaves the visible width; height spans the lines",
        [] {
            LineLayout layout = Line(u"ab  ");
            // Moving the last glyph's pen to y 20 makes the glyphs span 0 to 20 vertically.
            layout.mGlyphLayoutInfoArray.back().mPenY = 20;
            float width = 0, height = 0;
            layout.GetBoundingBox(width, height, false);
            EXPECT_EQ(layout.mVisibleCharCount, 2u);
            EXPECT_EQ(width, 20);
            // The visible width ends at b: pen x 10 plus advance 10 is 20; the height is the 20
            // span plus ascent 9 and descent 3, so 32.
            EXPECT_EQ(height, 20 + (9 - -3));
        }},
    {"a negative last advance adds nothing to the visible width",
        [] {
            LineLayout layout = Line(u"ab");
            layout.mGlyphLayoutInfoArray[1].mAdvance = -10;
            float width = 0, height = 0;
            layout.GetBoundingBox(width, height, false);
            // The width stops at b's pen x of 10 rather than 10 + -10 = 0.
            EXPECT_EQ(width, 10);
        }},
    {"a glyph index past the last glyph gives the character count",
        [] {
            LineLayout layout = Line(u"abc");
            EXPECT_EQ(layout.GetCharIndexFromGlyphIndex(1), 1u);
            EXPECT_EQ(layout.GetCharIndexFromGlyphIndex(3), 3u);
            // Index 3 is one past the last glyph and 99 is far past it; both give the character
            // count 3.
            EXPECT_EQ(layout.GetCharIndexFromGlyphIndex(99), 3u);
        }},
    {"append shifts indices by the counts before it and keeps positions",
        [] {
            LineLayout all = Line(u"ab");
            LineLayout second = Line(u"xyz", 16);
            second.mWidth = 50;
            second.mDescent = -4;
            all.Append(second, LineLayout::kAppendAll);
            EXPECT_EQ(
                all.mCharArray, LineLayout::CharString(u"abxyz", all.mCharArray.get_allocator()));
            EXPECT_EQ(all.mLineCharCount, 5u);
            // Entry 4 belongs to z, whose own index 2 is shifted by the two entries already there,
            // giving 4; glyph entry 2 is x, 0 + 2.
            EXPECT_EQ(all.mCharGlyphIndexArray[4], 4u);
            EXPECT_EQ(all.mGlyphCharIndexArray[2], 2u);
            // Pen positions are copied unchanged, so x's pen y stays 16.
            EXPECT_EQ(all.mGlyphLayoutInfoArray[3].mPenY, 16);
            // The width becomes 50, not 20 + 50, and the descent becomes the appended line's -4.
            EXPECT_EQ(all.mWidth, 50);
            EXPECT_EQ(all.mDescent, -4);
        }},
    {"index arrays are appended only together with characters and glyph ids",
        [] {
            LineLayout all = Line(u"ab");
            // Only the index-array flags are given, so neither the index arrays nor the characters
            // grow, yet mLineCharCount still goes from 2 to 3.
            all.Append(Line(u"c"),
                LineLayout::kAppendCharGlyphIndices | LineLayout::kAppendGlyphCharIndices);
            EXPECT_EQ(all.mCharGlyphIndexArray.size(), 2u);
            EXPECT_EQ(all.mGlyphCharIndexArray.size(), 2u);
            EXPECT_EQ(all.mCharArray.size(), 2u);
            EXPECT_EQ(all.mLineCharCount, 3u);
        }},
    {"clear empties the layout",
        [] {
            LineLayout layout = Line(u"abc");
            // mLineCount is set first so that its reset by Clear can be seen.
            layout.mLineCount = 2;
            layout.Clear(true);
            EXPECT_TRUE(layout.mCharArray.empty() && layout.mGlyphLayoutInfoArray.empty());
            EXPECT_EQ(layout.mLineCharCount, 0u);
            EXPECT_EQ(layout.mLineCount, 0u);
            EXPECT_EQ(layout.mAscent, 0);
        }},
    {"a cluster of a letter and three marks keeps its counts",
        [] {
            GlyphInfo info;
            info.mClusterCharCount = 4;
            info.mClusterGlyphCount = 4;
            info.mClusterIndex = 3;
            // The fields keep these values without truncation, 0xFF included for the form mask.
            info.mFormMask = 0xFF;
            info.mGlyphClass = 3;
            EXPECT_EQ(info.mClusterCharCount, 4);
            EXPECT_EQ(info.mClusterGlyphCount, 4);
            EXPECT_EQ(info.mClusterIndex, 3);
            EXPECT_EQ(info.mFormMask, 0xFFu);
        }},
    {"analysis bit fields keep signed scripts and levels up to 15",
        [] {
            AnalysisInfo info;
            // Reading -1 back shows that mScript is signed; 15 must fit in mBidiLevel.
            info.mScript = -1;
            info.mBidiLevel = 15;
            info.mBidiClass = 22;
            EXPECT_EQ(info.mScript, -1);
            EXPECT_EQ(info.mBidiLevel, 15u);
            EXPECT_EQ(info.mBidiClass, 22u);
        }},
    {"alignment values stay those the documents store",
        [] {
            // The enumerator values are pinned here; kHAlignDefault is 4, and a default style's
            // mWrap also reads 4.
            EXPECT_EQ(int(kHAlignLeft), 0);
            EXPECT_EQ(int(kHAlignRight), 2);
            EXPECT_EQ(int(kHAlignJustify), 3);
            EXPECT_EQ(int(kHAlignDefault), 4);
            EXPECT_EQ(int(TextStyle().mWrap), 4);
        }},
};

TEST(StyleLayout, EdgeCases)
{
    for (const EdgeCase& edge : kEdgeCases) {
        // SCOPED_TRACE adds the case name to every failure inside check; EXPECT failures do not
        // stop the loop, so all cases run.
        SCOPED_TRACE(edge.name);
        edge.check();
    }
}

TEST(StyleLayout, LayoutArraysComeFromTheLayoutsAllocator)
{
    CountingAllocator allocator;
    {
        LineLayout layout(&allocator);
        // Two arrays of 100 elements each; the test expects exactly two live blocks under the
        // layout's name, and none left once the layout is gone.
        layout.mGlyphIdArray.assign(100, 1);
        layout.mCharArray.assign(100, u'x');
        EXPECT_EQ(allocator.LiveNamed("QorvText/LineLayout"), 2u);
    }
    EXPECT_EQ(allocator.Live(), 0u);
}

} // namespace
