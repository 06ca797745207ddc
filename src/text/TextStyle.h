#pragma once
// Text attributes: FontStyle selects a font, TextStyle adds colour, effect
// colours, alignment, wrapping and spacing. Plain records copied whole.

#include "text/TextAlignment.h"

#include <cstdint>

namespace Qorv::Text {

// Line wrapping: kTextWrapWords and kTextWrapDefault wrap at words with
// grapheme fallback, kTextWrapGraphemes at graphemes, kTextWrapOverflow
// runs over to the first break.
enum TextWrap : int {
    kTextWrapNone = 0,
    kTextWrapWords = 1,
    kTextWrapGraphemes = 2,
    kTextWrapOverflow = 3,
    kTextWrapDefault = 4,
};

struct FontStyle {
    static constexpr int kFamilyNameCount = 4;
    static constexpr int kFamilyNameCapacity = 32; // units, NUL included

    // Preferred families, best first; the list ends at the first empty name.
    char16_t mFamilyNames[kFamilyNameCount][kFamilyNameCapacity] = {};
    float mSize = 12.0f; // pixels
    int32_t mStyle = 0;
    float mWeight = 400.0f;
    int32_t mVariant = 0;
    int32_t mPitch = 0;
    int32_t mSmooth = 0; // Smooth
    uint32_t mEffect = 0; // glyph effect id, 0 none
    float mEffectX = 1.0f;
    float mEffectY = 1.0f;
};

struct TextStyle : FontStyle {
    char16_t mReservedName[kFamilyNameCapacity] = {};
    int32_t mReserved3 = 0;
    uint32_t mColor = 0xFFFFFFFF; // 0xAARRGGBB
    int32_t mReserved4 = 0;
    uint32_t mEffectColorA = 0xFFFFFFFF; // not compared by operator==
    uint32_t mEffectColorB = 0xFFFFFFFF;
    uint32_t mEffectColorC = 0;
    int32_t mReserved7 = 0;
    int32_t mReserved8 = 0;
    int32_t mReserved9 = 0;
    HAlignment mHAlignment = kHAlignLeft;
    VAlignment mVAlignment = kVAlignTop;
    int32_t mReserved10 = 0;
    TextWrap mWrap = kTextWrapDefault;
    int32_t mReserved11 = 0;
    int32_t mReserved12 = 0;
    int32_t mReserved13 = 0;
    int32_t mReserved14 = 0;
    int32_t mPasswordMode = 0; // 1: every character shows as the mask character
    float mStretch = 1.0f;
    float mLetterSpacing = 0.0f; // added after the first glyph of every cluster
    float mReserved15 = 0.0f;
    float mReserved16 = 0.0f;
};

// Size, style, weight, variant, pitch, smoothing, effect and its parameters,
// and the four family names as strings.
bool operator==(const FontStyle& a, const FontStyle& b);
// The font parts, the reserved name and every further field but mEffectColorA.
bool operator==(const TextStyle& a, const TextStyle& b);

} // namespace Qorv::Text
