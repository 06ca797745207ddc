#pragma once
// Something that acts on every live particle of an emitter in each step,
// before the particles move. Find_Object gives the kind code, which follows
// the alphabetical order of the class names (users of an effect tell an
// attractor by its code 2); the effect files number the types otherwise.

#include <cstdint>

class Particle;

class ParticleEffector {
public:
    enum Kind : int32_t {
        kKindAlpha = 1,
        kKindAttractor = 2,
        kKindDrag = 3,
        kKindRandomSpawnVelocity = 4,
        kKindRepel = 5,
        kKindScale = 6,
        kKindUniformAcceleration = 7,
    };

    explicit ParticleEffector(int32_t id)
        : m_iId(id)
    {
    }
    virtual int32_t Find_Object() const = 0;
    // dt in seconds.
    virtual void applyToParticle(Particle& particle, float dt) = 0;
    virtual ~ParticleEffector() = default;

    int32_t m_iId;
};
