#include "boardart/particle2d/EmitterShapeUniformRect.h"

#include "boardart/particle2d/ParticleRandom.h"

// Gives an offset centred on the emitter, drawing x and y on their own.
CGPoint EmitterShapeUniformRect::emitParticle()
{
    // With a width of 4, a draw of 0 gives -2 and a draw of 1 gives 2.
    const float x = m_fWidth * ParticleRandom::unit() - m_fWidth / 2.0f;
    const float y = m_fHeight * ParticleRandom::unit() - m_fHeight / 2.0f;
    return {x, y};
}
