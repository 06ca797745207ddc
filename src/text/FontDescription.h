#pragma once
// What a face is: family, size, style, weight and the rest, plus the glyph
// effect settings. A plain record copied whole.

#include <cstdint>

namespace Qorv::Text {

struct FontDescription {
    static constexpr uint32_t kFamilyCapacity = 32; // units, NUL included

    char16_t mFamily[kFamilyCapacity] = {};
    float mSize = 0; // pixels; 0 is a scalable face serving any size
    uint32_t mStyle = 0; // Style
    float mWeight = 400.0f;
    float mStretch = 1.0f;
    uint32_t mPitch = 0; // Pitch
    uint32_t mVariant = 0; // Variant
    uint32_t mSmooth = 0; // Smooth
    uint32_t mEffect = 0; // glyph effect id, 0 none
    float mEffectX = 1.0f;
    float mEffectY = 1.0f;
    uint32_t mColorA = 0xFFFFFFFF;
    uint32_t mColorB = 0xFF000000;
    uint32_t mColorC = 0xFFFFFFFF;
};

} // namespace Qorv::Text
