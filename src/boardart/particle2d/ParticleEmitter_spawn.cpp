// Burst timing and spawning of ParticleEmitter.
#include "boardart/particle2d/EmitterShape.h"
#include "boardart/particle2d/Particle.h"
#include "boardart/particle2d/ParticleEmitter.h"
#include "boardart/particle2d/ParticleFactory.h"
#include "boardart/particle2d/ParticleRandom.h"
#include "core/trace/TracePoint.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "objects/views/UIScreen.h"
#include "ui/ulvo/UlvoImageControl.h"

bool ParticleEmitter::canEmitParticles(float dt)
{
    // This branch counts down a pause, and only when pauses are set up.
    if (m_fOffTime != 0.0f && m_fOffTimeLeft > 0.0f) {
        m_fOffTimeLeft -= dt;
        if (m_fOffTimeLeft > 0.0f)
            return false;
        // When the pause ends, the burst length is drawn, but this step still does not emit.
        m_fOffTimeLeft = 0.0f;
        m_fOnTimeLeft = ParticleRandom::spread(m_fOnTime, m_fOnTimeSpread);
        return false; // the burst starts with the next step
    }
    // A zero on-time means continuous emission with no burst timing.
    if (m_fOnTime == 0.0f)
        return true;
    m_fOnTimeLeft -= dt;
    if (m_fOnTimeLeft > 0.0f)
        return true;
    m_fOnTimeLeft = 0.0f;
    // The end of a burst is counted against the loops. This may disable the emitter, yet this step
    // still emits.
    countLoop();
    // This step still emits; a pause starts with the next.
    m_fOffTimeLeft = ParticleRandom::spread(m_fOffTime, m_fOffTimeSpread);
    // When the drawn pause is 0, the next burst follows straight on, so its length is drawn now.
    if (m_fOffTimeLeft == 0.0f) {
        m_fOnTimeLeft = ParticleRandom::spread(m_fOnTime, m_fOnTimeSpread);
        m_fOffTimeLeft = 0.0f;
    }
    return true;
}

void ParticleEmitter::emitParticles(float dt)
{
    if (m_bEnabled == 0 || !canEmitParticles(dt))
        return;
    // Example: interval 0.1 with no spread, countdown 0 and dt 0.25. The countdown goes to -0.25,
    // then after each spawn to -0.15, -0.05 and 0.05, so three particles come out.
    m_fSpawnCountdown -= dt;
    if (m_fSpawnCountdown > 0.0f)
        return;
    for (int spawned = 0; m_fSpawnCountdown <= 0.0f; ++spawned) {
        // An interval that keeps the countdown at or below zero hits this limit. The countdown is
        // reset to 0 so the next step starts from scratch.
        if (spawned == kMaxSpawnsPerStep) {
            if (!m_bReportedSpawnLimit)
                QORV_TRACE_ERROR("Particle2D",
                    "emitter %d: spawn interval not positive; %d particles a step at most",
                    int(m_iId), kMaxSpawnsPerStep);
            // The limit is traced only once per emitter.
            m_bReportedSpawnLimit = true;
            m_fSpawnCountdown = 0.0f;
            return;
        }
        // If the pool runs dry, spawning stops. The countdown stays at or below zero, so the next
        // step tries again.
        if (!spawnParticle())
            return;
        m_fSpawnCountdown += ParticleRandom::spread(m_fSpawnInterval, m_fSpawnIntervalSpread);
    }
}

bool ParticleEmitter::spawnParticle()
{
    // An emitter without a shape spawns on its position.
    const CGPoint offset = m_pShape != nullptr ? m_pShape->emitParticle() : CGPoint {0.0f, 0.0f};
    Particle::Init init;
    init.position = {m_Position.x + offset.x, m_Position.y + offset.y};
    init.rotation = m_fStartRotation - m_fStartRotationSpread * ParticleRandom::unit() / 2.0f;
    init.scale = 1.0f;
    init.frameTime = m_uFrameTime;
    // A byName of 0 tells the pool that images points to Image objects rather than names.
    init.byName = 0;
    init.imageCount = m_iImageCount;
    init.images = m_Images;
    Particle* particle = ParticleFactory::getInstance()->getParticle(init);
    if (particle == nullptr)
        return false;
    // Without a parent control, the particle's image is attached nowhere and m_fScaleAdjust is
    // left unset here.
    if (m_pParentControl != nullptr) {
        m_pParentControl->AddToChildren(particle->getImageControl());
        particle->m_fScaleAdjust = Particle::kScaleAdjust * screenFitFactor();
    }
    // Adding at the tail keeps the list oldest first.
    m_Particles.insertLast(particle);
    return true;
}

// Display height / parent height for a parent wider than high, else display
// width / parent width (unscaled sizes); 1 for a parent without a size.
float ParticleEmitter::screenFitFactor() const
{
    // Only called from spawnParticle once a parent control is known to exist.
    const Ulvo::UlvoSize parent = m_pParentControl->GetSizeUnscaled();
    // The application's display; the screen size where there is none.
    float displayWidth = GameApplicationGetWidth();
    float displayHeight = GameApplicationGetHeight();
    // The device screen is used when the application reports no display size.
    if (displayWidth <= 0.0f || displayHeight <= 0.0f) {
        displayWidth = float(tarnex::TXDeviceInfo::s_screenWidth);
        displayHeight = float(tarnex::TXDeviceInfo::s_screenHeight);
    }
    // Example: an 800x600 parent is wider than high, so with a display height of 1080 the factor
    // is 1080 / 600 = 1.8.
    if (parent.width > parent.height)
        return parent.height > 0.0f ? displayHeight / parent.height : 1.0f;
    return parent.width > 0.0f ? displayWidth / parent.width : 1.0f;
}
