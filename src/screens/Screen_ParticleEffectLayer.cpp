#include "screens/Screen_ParticleEffectLayer.h"

namespace Qorv::VantryDavivov {

void Screen_ParticleEffectLayer::setEffect(unsigned id)
{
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
