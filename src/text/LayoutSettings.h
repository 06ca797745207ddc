#pragma once
// Paragraph-wide settings of a typesetter.

#include "text/FontSet.h"
#include "text/TextStyle.h"

#include <cstdint>

namespace Qorv::Text {

struct LayoutSettings {
    LayoutSettings() = default;
    LayoutSettings(const LayoutSettings& other);
    // Copies field by field; the font set (adding references) and the text
    // style are skipped on self-assignment.
    LayoutSettings& operator=(const LayoutSettings& other);

    int32_t mReservedSetting1 = 0;
    int32_t mReservedSetting2 = 0;
    int32_t mReservedSetting3 = 0;
    int32_t mReservedSetting4 = 30;
    int32_t mDirection = 0; // 0 left to right, 1 right to left (the base bidi level)
    FontSet mFontSet; // the fonts when dynamic selection is off
    bool mDynamicFontSelection = true; // fonts per character through the font server
    TextStyle mTextStyle; // the paragraph's default style
    bool mReservedFlag1 = false;
    bool mSnapBaseline = true; // line tops, not baselines, at each line's pen position
    float mYDirection = 1.0f; // 1.0: y grows downwards; -1.0: upwards
    bool mReservedFlag2 = false;
    bool mHideControlChars = false; // control characters shown as U+FEFF
    bool mShowInvisibleChars = false; // invisible format characters shown as U+005F
};

// The process-wide default settings, made on first use (safely against
// concurrent first calls) and destroyed at exit.
const LayoutSettings& GetDefaultLayoutSettings();

} // namespace Qorv::Text
