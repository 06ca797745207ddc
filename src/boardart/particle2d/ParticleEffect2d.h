#pragma once
// One playable 2-D particle effect: its emitters in file order, started and
// stopped together and stepped at a fixed 30 steps a second whatever the
// frame rate. Effects are built and kept by ParticleEffectFactory and lent
// to whoever plays them; one effect object serves every holder of its id.
// The effect owns its emitters. Main thread only.

#include "engine/txutility/TXLinkedList.h"

#include <cstdint>

class ParticleEmitter;
class ParticleEffector;

class ParticleEffect2d : public tarnex::TXLinkedList {
public:
    // The fixed step in seconds (1/30 in single precision).
    static constexpr float kStep = 0.033333335f;

    ParticleEffect2d() = default;
    ~ParticleEffect2d() override;

    // Takes ownership; stepped after those added before.
    void addEmitter(ParticleEmitter* emitter);
    // Starts every emitter (live particles stay).
    void play();
    // Stops every emitter, giving all live particles back at once.
    void stop();
    // Adds dt seconds of frame time and runs a step for each whole step
    // beyond it (a carry of exactly one step waits for the next call).
    void update(float dt);
    // The first emitter with the id, or null.
    ParticleEmitter* getEmitterById(int id);
    // The first effector with the id, emitters and their effectors in
    // order, or null.
    ParticleEffector* getEffectorById(int id);

    unsigned char m_bPlaying = 0;
    float m_fTimeCarry = 0.0f;
};
