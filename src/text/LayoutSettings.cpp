/*
 * Copies paragraph settings field by field and keeps one shared default instance. The copy
 * constructor default-constructs every member first and then overwrites it by assignment.
 */
#include "text/LayoutSettings.h"

namespace Qorv::Text {

LayoutSettings::LayoutSettings(const LayoutSettings& other)
{
    *this = other;
}

LayoutSettings& LayoutSettings::operator=(const LayoutSettings& other)
{
    mReservedSetting1 = other.mReservedSetting1;
    mReservedSetting2 = other.mReservedSetting2;
    mReservedSetting3 = other.mReservedSetting3;
    mReservedSetting4 = other.mReservedSetting4;
    mDirection = other.mDirection;
    // The font set and the text style are the only members not assigned onto themselves. Every
    // other field is a plain value, so copying it onto itself changes nothing.
    if (this != &other) {
        mFontSet = other.mFontSet;
    }
    mDynamicFontSelection = other.mDynamicFontSelection;
    if (this != &other) {
        mTextStyle = other.mTextStyle;
    }
    mReservedFlag1 = other.mReservedFlag1;
    mSnapBaseline = other.mSnapBaseline;
    mReservedFlag2 = other.mReservedFlag2;
    mHideControlChars = other.mHideControlChars;
    mShowInvisibleChars = other.mShowInvisibleChars;
    mYDirection = other.mYDirection;
    return *this;
}

const LayoutSettings& GetDefaultLayoutSettings()
{
    // A function-local static, so it is built on the first call and returned by reference
    // afterwards.
    static const LayoutSettings settings;
    return settings;
}

} // namespace Qorv::Text
