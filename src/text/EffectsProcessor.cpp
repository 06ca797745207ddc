/*
 * Records each Execute call, with its glyph id, and each AdjustFontMetrics call in the platform
 * call record, leaving the state and the passed metrics unchanged.
 */
#include "text/EffectsProcessor.h"

#include "platform/os/CallRecord.h"

namespace Qorv::Text {

EffectsProcessor::EffectsProcessor(Allocator::ICoreAllocator* allocator)
    : m_pAllocator(allocator)
{
}

void EffectsProcessor::Execute(OutlineFont*, uint16_t glyphId)
{
    Platform::Os::CallRecord::Add("EffectsProcessor::Execute", {glyphId});
}

void EffectsProcessor::AdjustFontMetrics(FontMetrics&)
{
    Platform::Os::CallRecord::Add("EffectsProcessor::AdjustFontMetrics");
}

} // namespace Qorv::Text
