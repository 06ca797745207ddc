#pragma once
// The shared work images of the glyph-effect processor and the state of one
// effect run. Until glyph effects are built this holds the images, which the
// library frees at shutdown, and the results an outline font reads after a
// run (all zero).

#include "text/FontTypes.h"

#include <cstdint>

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::Text {

class OutlineFont;

// One work image: its pixels belong to mpAllocator.
struct EffectsImage {
    void* mpData = nullptr;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mStride = 0; // bytes
    uint32_t mCapacity = 0; // elements
    Allocator::ICoreAllocator* mpAllocator = nullptr;
};

// The coverage image (8 bits a pixel), the colour image (32-bit 0xAARRGGBB)
// and the sum table (32-bit integers), shared by every font.
struct EffectsBitmaps {
    enum : uint32_t { kCoverage = 0, kColor = 1, kSumTable = 2 };

    EffectsImage mImages[3];
    // The font whose handed-out glyph image points into the colour image.
    OutlineFont* mpUser = nullptr;
};

class EffectsState {
public:
    static EffectsBitmaps mEffectsBitmaps;

    // The drawn box in the work images and the resulting glyph metrics.
    int32_t mBoxX0 = 0;
    int32_t mBoxY0 = 0;
    int32_t mBoxX1 = 0;
    int32_t mBoxY1 = 0;
    GlyphMetrics mResult;
};

} // namespace Qorv::Text
