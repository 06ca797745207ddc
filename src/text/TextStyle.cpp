/*
 * Field-by-field equality of style records, which StyleManager uses to decide whether ids may
 * share a record. FontStyle compares its numbers directly and its family names as NUL-terminated
 * strings; TextStyle adds its own fields to the font part.
 */
#include "text/TextStyle.h"

#include "core/stdc/StringFunctions.h"

namespace Qorv::Text {

bool operator==(const FontStyle& a, const FontStyle& b)
{
    // Floats compare with !=, so a NaN size or weight makes a style unequal even to itself.
    if (a.mSize != b.mSize || a.mStyle != b.mStyle || a.mWeight != b.mWeight
        || a.mVariant != b.mVariant || a.mPitch != b.mPitch || a.mSmooth != b.mSmooth
        || a.mEffect != b.mEffect || a.mEffectX != b.mEffectX || a.mEffectY != b.mEffectY) {
        return false;
    }
    // All four name slots are compared, including any after the first empty one.
    for (int i = 0; i < FontStyle::kFamilyNameCount; ++i) {
        if (StdC::Strcmp(a.mFamilyNames[i], b.mFamilyNames[i]) != 0) {
            return false;
        }
    }
    return true;
}

bool operator==(const TextStyle& a, const TextStyle& b)
{
    const auto& fontA = static_cast<const FontStyle&>(a);
    const auto& fontB = static_cast<const FontStyle&>(b);
    return fontA == fontB && StdC::Strcmp(a.mReservedName, b.mReservedName) == 0
        && a.mReserved3 == b.mReserved3 && a.mColor == b.mColor && a.mReserved4 == b.mReserved4
        && a.mEffectColorB == b.mEffectColorB && a.mEffectColorC == b.mEffectColorC
        && a.mReserved7 == b.mReserved7 && a.mReserved8 == b.mReserved8
        && a.mReserved9 == b.mReserved9 && a.mHAlignment == b.mHAlignment
        && a.mVAlignment == b.mVAlignment && a.mReserved10 == b.mReserved10 && a.mWrap == b.mWrap
        && a.mReserved11 == b.mReserved11 && a.mReserved12 == b.mReserved12
        && a.mReserved13 == b.mReserved13 && a.mReserved14 == b.mReserved14
        && a.mPasswordMode == b.mPasswordMode && a.mStretch == b.mStretch
        && a.mLetterSpacing == b.mLetterSpacing && a.mReserved15 == b.mReserved15
        && a.mReserved16 == b.mReserved16;
}

} // namespace Qorv::Text
