#pragma once
// Runs a glyph-effect program for an outline font. Until glyph effects are
// built it runs nothing: the calls are recorded (Platform::Os::CallRecord)
// and its state keeps a zero box and zero metrics.

#include "text/EffectsState.h"

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::Text {

class OutlineFont;

class EffectsProcessor {
public:
    explicit EffectsProcessor(Allocator::ICoreAllocator* allocator);

    // Runs the program for one glyph; the state then holds the box and metrics.
    void Execute(OutlineFont* font, uint16_t glyphId);
    // Applies the program's spaces to font metrics.
    void AdjustFontMetrics(FontMetrics& metrics);

    const EffectsState& GetState() const { return m_state; }

private:
    Allocator::ICoreAllocator* m_pAllocator = nullptr;
    EffectsState m_state;
};

} // namespace Qorv::Text
