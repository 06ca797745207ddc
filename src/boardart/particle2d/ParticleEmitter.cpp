/*
 * Runs the particles of one emitter. Each step spawns new particles from the pool, runs every
 * effector over every live particle, moves them, then hands the expired ones back. On/off burst
 * timing and a loop counter decide whether a step may spawn at all. Turning the emitter on
 * restarts that timing; turning it off gives every live particle back to the pool at once. The
 * destructor frees the effectors, the live particles and the shape, in that order.
 */
#include "boardart/particle2d/ParticleEmitter.h"

#include "boardart/particle2d/EmitterShape.h"
#include "boardart/particle2d/Particle.h"
#include "boardart/particle2d/ParticleEffector.h"
#include "boardart/particle2d/ParticleFactory.h"
#include "boardart/particle2d/ParticleRandom.h"

#include <algorithm>

ParticleEmitter::ParticleEmitter() = default;

ParticleEmitter::~ParticleEmitter()
{
    // Effectors are deleted first; the shape last.
    for (ParticleEffector* effector : m_Effectors)
        delete effector;
    retireAll();
    delete m_pShape;
}

void ParticleEmitter::setShape(EmitterShape* shape)
{
    // Without this check, passing the current shape would delete it and then keep the dangling
    // pointer.
    if (shape == m_pShape)
        return;
    delete m_pShape;
    m_pShape = shape;
}

void ParticleEmitter::addEffector(ParticleEffector* effector)
{
    if (effector != nullptr)
        m_Effectors.push_back(effector);
}

void ParticleEmitter::setImageNames(const char* const* names, int count)
{
    // All twelve slots are released, so a shorter new list leaves no images from the old one
    // behind.
    for (Image& image : m_Images)
        image.reset();
    // The count is clamped to [0, kMaxImages]; for example, 15 names load only the first 12.
    m_iImageCount = std::clamp(count, 0, kMaxImages);
    ParticleFactory* pool = ParticleFactory::getInstance();
    for (int i = 0; i < m_iImageCount; ++i)
        m_Images[i] = pool->getImageByName(names[i]);
}

void ParticleEmitter::update(float dt)
{
    emitParticles(dt);
    for (auto* node = m_Particles.getFirst(); node != nullptr; node = node->getNext()) {
        for (ParticleEffector* effector : m_Effectors)
            effector->applyToParticle(*static_cast<Particle*>(node), dt);
    }
    for (auto* node = m_Particles.getFirst(); node != nullptr; node = node->getNext())
        static_cast<Particle*>(node)->update(dt);
    ParticleFactory* pool = ParticleFactory::getInstance();
    // The next node is read before the particle is unlinked, because removal breaks its links. A
    // particle is retired only once m_uAge exceeds m_uParticleLifetime; at an equal age it lives
    // one more step.
    for (auto* node = m_Particles.getFirst(); node != nullptr;) {
        auto* particle = static_cast<Particle*>(node);
        node = node->getNext();
        if (particle->m_uAge > m_uParticleLifetime) {
            m_Particles.remove(particle);
            pool->freeParticle(particle);
        }
    }
}

void ParticleEmitter::setEmitterEnabled(unsigned char enabled)
{
    if (enabled == 0) {
        m_bEnabled = 0;
        retireAll();
        // Clearing the countdown means the first enabled step spawns at once. The loops are
        // refilled for the next start.
        m_fSpawnCountdown = m_fOnTimeLeft = m_fOffTimeLeft = 0.0f;
        m_iLoopsLeft = m_iLoopCount;
        return;
    }
    m_bEnabled = 1;
    // Turning on counts the first burst against the loops.
    countLoop();
    startPauseOrBurst();
}

void ParticleEmitter::countLoop()
{
    if (m_iLoopCount == -1)
        return;
    // Starting from m_iLoopsLeft = 2, three calls leave 1, 0 and -1; the fourth call disables the
    // emitter and refills the count to 2.
    if (m_iLoopsLeft < 0) {
        m_bEnabled = 0;
        m_iLoopsLeft = m_iLoopCount;
    } else {
        --m_iLoopsLeft;
    }
}

void ParticleEmitter::startPauseOrBurst()
{
    m_fOffTimeLeft = ParticleRandom::spread(m_fOffTime, m_fOffTimeSpread);
    // The burst length is drawn at once only when the drawn pause is exactly 0; otherwise
    // canEmitParticles draws it when the pause runs out.
    if (m_fOffTimeLeft == 0.0f)
        m_fOnTimeLeft = ParticleRandom::spread(m_fOnTime, m_fOnTimeSpread);
}

void ParticleEmitter::retireAll()
{
    ParticleFactory* pool = ParticleFactory::getInstance();
    // Pops from the tail until removeLast gives null.
    while (auto* particle = static_cast<Particle*>(m_Particles.removeLast()))
        pool->freeParticle(particle);
}
