/*
 * Implements the particle layer's calls, which mostly just record.
 */
#include "screens/Screen_ParticleEffectLayer.h"

namespace Qorv::VantryDavivov {

void Screen_ParticleEffectLayer::setEffect(unsigned id)
{
    // Choosing an effect clears both placed flags, so positions must be set again through
    // setPosition after each setEffect.
    m_Emitter.placed = m_Effector.placed = false;
    record("setEffect", {id});
}

void Screen_ParticleEffectLayer::SetVisible(bool visible)
{
    record("SetVisible", {visible});
}

void Screen_ParticleEffectLayer::stopEffect()
{
    record("stopEffect");
}

} // namespace Qorv::VantryDavivov
