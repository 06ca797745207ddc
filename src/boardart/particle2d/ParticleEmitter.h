#pragma once
// Spawns particles from its shape in timed bursts, applies its effectors to
// them and retires them at the end of their lifetime. Spawned particles come
// from the pool (ParticleFactory) and their image controls are appended to
// the parent control. Times are seconds unless named in milliseconds;
// positions are screen units relative to the parent control.
//
// The emitter owns its shape, its effectors and its live particles (given
// back to the pool when it goes). It is a node of its effect's list. Main
// thread only.

#include "core/com/AutoRefCount.h"
#include "engine/txutility/TXLinkedList.h"
#include "objects/runtime/CGGeometry.h"
#include "ui/ulvo/IUlvoImageClass.h"

#include <cstdint>
#include <vector>

namespace Ulvo {
class UlvoControl;
}

class EmitterShape;
class Particle;
class ParticleEffector;

class ParticleEmitter : public tarnex::TXLinkedList::Node {
public:
    using Image = Qorv::COM::AutoRefCount<Ulvo::IUlvoImageClass>;
    static constexpr int kMaxImages = 12;
    // At most this many particles are spawned in one step: a spawn interval
    // that is never drawn positive would otherwise ask the pool for
    // particles without end.
    static constexpr int kMaxSpawnsPerStep = 256;

    // Disabled, with no shape, effectors, images or particles.
    ParticleEmitter();
    ~ParticleEmitter() override;
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // One step: spawn, effectors on every live particle, particle steps,
    // then the particles older than their lifetime go back to the pool.
    void update(float dt);
    void emitParticles(float dt);
    // Advances the burst timing by dt; whether this step may emit.
    bool canEmitParticles(float dt);
    // Releases the images, then fetches up to 12 by sprite-frame name from
    // the pool, in order.
    void setImageNames(const char* const* names, int count);
    // 1: starts the timing from the beginning of a loop; 0: stops at once,
    // giving every live particle back.
    void setEmitterEnabled(unsigned char enabled);
    // Takes ownership; the former shape is deleted.
    void setShape(EmitterShape* shape);
    // Takes ownership; applied after those added before.
    void addEffector(ParticleEffector* effector);

    int32_t m_iId = -1;
    float m_fSpawnInterval = 0.0f;
    float m_fSpawnIntervalSpread = 0.0f;
    float m_fSpawnCountdown = 0.0f;
    uint32_t m_uParticleLifetime = 0; // milliseconds
    float m_fOnTime = 0.0f; // 0: emission without bursts
    float m_fOffTime = 0.0f; // 0: no pauses
    float m_fOnTimeSpread = 0.0f;
    float m_fOffTimeSpread = 0.0f;
    float m_fStartRotation = 0.0f;
    float m_fStartRotationSpread = 0.0f;
    float m_fOnTimeLeft = 0.0f;
    float m_fOffTimeLeft = 0.0f;
    int32_t m_iLoopCount = 0; // further bursts after the first; -1: for ever
    int32_t m_iLoopsLeft = 0;
    std::vector<ParticleEffector*> m_Effectors;
    tarnex::TXLinkedList m_Particles; // live, oldest first
    EmitterShape* m_pShape = nullptr;
    CGPoint m_Position = {0.0f, 0.0f};
    uint32_t m_uFrameTime = 0; // milliseconds per image
    Image m_Images[kMaxImages];
    int32_t m_iImageCount = 0;
    unsigned char m_bEnabled = 0;
    Ulvo::UlvoControl* m_pParentControl = nullptr;

private:
    bool spawnParticle();
    // Counts one burst against the loops; out of loops, disables.
    void countLoop();
    void startPauseOrBurst();
    void retireAll();
    float screenFitFactor() const;

    bool m_bReportedSpawnLimit = false;
};
