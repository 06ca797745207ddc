// The die's model, shadow, fade and particle effect. The engine's scene nodes,
// materials and particle system are not there yet, so no model can be given to
// a die: these operations find nothing to draw on.
#include "board/scene/Die.h"

void Die::syncGraphicsToPhysics()
{
    if (m_pModel == nullptr)
        return;
}

void Die::setAlpha(float) { }

void Die::playParticleEffect(bool) { }
