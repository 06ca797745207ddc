#pragma once
// Values and records that travel with every font kind: scripts, font kinds,
// smoothing, bitmap formats, the special glyph ids, and the line, glyph and
// kerning metrics. Distances are pixels with y growing upwards from the
// baseline (a descent or an underline position is normally negative).

#include <cstdint>

namespace Qorv::Text {

// Scripts: 0 none, 1 inherited (combining marks), then the Unicode 4.0 script
// names in alphabetical order. -1 (kScriptAny) where the caller does not know.
enum Script : int {
    kScriptAny = -1,
    kScriptNone = 0,
    kScriptInherited = 1,
    kScriptArabic = 2,
    kScriptArmenian = 3,
    kScriptBengali = 4,
    kScriptBopomofo = 5,
    kScriptBraille = 6,
    kScriptBuhid = 7,
    kScriptCanadianSyllabics = 8,
    kScriptCherokee = 9,
    kScriptCommon = 10,
    kScriptCypriot = 11,
    kScriptCyrillic = 12,
    kScriptDeseret = 13,
    kScriptDevanagari = 14,
    kScriptEthiopic = 15,
    kScriptGeorgian = 16,
    kScriptGothic = 17,
    kScriptGreek = 18,
    kScriptGujarati = 19,
    kScriptGurmukhi = 20,
    kScriptHan = 21,
    kScriptHangul = 22,
    kScriptHanunoo = 23,
    kScriptHebrew = 24,
    kScriptHiragana = 25,
    kScriptKannada = 26,
    kScriptKatakana = 27,
    kScriptKhmer = 28,
    kScriptLao = 29,
    kScriptLatin = 30,
    kScriptLimbu = 31,
    kScriptLinearB = 32,
    kScriptMalayalam = 33,
    kScriptMongolian = 34,
    kScriptMyanmar = 35,
    kScriptOgham = 36,
    kScriptOldItalic = 37,
    kScriptOriya = 38,
    kScriptOsmanya = 39,
    kScriptRunic = 40,
    kScriptShavian = 41,
    kScriptSinhala = 42,
    kScriptSyriac = 43,
    kScriptTagalog = 44,
    kScriptTagbanwa = 45,
    kScriptTaiLe = 46,
    kScriptTamil = 47,
    kScriptTelugu = 48,
    kScriptThaana = 49,
    kScriptThai = 50,
    kScriptTibetan = 51,
    kScriptUgaritic = 52,
    kScriptYi = 53,
};

// kFontTypeNone is also a font that is not open.
enum FontType : int {
    kFontTypeNone = 0,
    kFontTypeBitmap = 1,
    kFontTypeOutline = 2,
    kFontTypePolygon = 4,
};

// kSmoothNone renders outline glyphs one bit per pixel, kSmoothEnabled with
// 8-bit coverage.
enum Smooth : int {
    kSmoothNone = 0,
    kSmoothEnabled = 1,
};

// Bitmap formats, as bits per pixel; kBitmapFormatNone is a polygon glyph.
enum BitmapFormat : uint32_t {
    kBitmapFormatNone = 0,
    kBitmapFormatMono = 1,
    kBitmapFormat8 = 8,
    kBitmapFormat32 = 32,
};

enum Style : uint32_t { kStyleNormal = 0, kStyleOblique = 1, kStyleItalic = 2 };
enum Pitch : uint32_t { kPitchVariable = 0, kPitchFixed = 1 };
enum Variant : uint32_t { kVariantNormal = 0, kVariantSmallCaps = 1 };
enum Weight : int { kWeightNormal = 400, kWeightBold = 700 };

// The zero-width glyph every font kind knows (all metrics 0, empty image),
// and the id of a character without a glyph.
constexpr uint16_t kGlyphIdZeroWidth = 0xFFFE;
constexpr uint16_t kGlyphIdInvalid = 0xFFFF;

// A font's line metrics at its size.
struct FontMetrics {
    float mSize = 0;
    uint32_t mPitch = 0;
    float mHAdvanceXMax = 0;
    float mVAdvanceYMax = 0;
    float mAscent = 0;
    float mDescent = 0;
    float mLeading = 0;
    float mBaseline = 0; // from the top of a line down to its baseline
    float mLineHeight = 0; // from one baseline to the next
    float mXHeight = 0;
    float mCapsHeight = 0;
    float mUnderlinePosition = 0;
    float mUnderlineThickness = 0;
    float mLinethroughPosition = 0;
    float mLinethroughThickness = 0;
    float mOverlinePosition = 0;
    float mOverlineThickness = 0;
};

// One glyph's image box and pen advance.
struct GlyphMetrics {
    float mWidth = 0;
    float mHeight = 0;
    float mBearingX = 0; // pen position to the image's left edge
    float mBearingY = 0; // baseline up to the image's top edge
    float mAdvance = 0;
};

// Adjustment of the pen between a glyph pair.
struct Kerning {
    float mX = 0;
    float mY = 0;
};

} // namespace Qorv::Text
