/*
 * Emitters form the effect's own intrusive list, kept in the order they were added. play and stop
 * switch every emitter, and update turns frame time into fixed steps that run every emitter in
 * list order. The lookups walk that same list.
 */
#include "boardart/particle2d/ParticleEffect2d.h"

#include "boardart/particle2d/ParticleEffector.h"
#include "boardart/particle2d/ParticleEmitter.h"

#include <cmath>

namespace {

// Every node in the list is an emitter, so the cast holds.
template <class Fn> void EachEmitter(const tarnex::TXLinkedList& list, Fn fn)
{
    for (auto* node = list.getFirst(); node != nullptr; node = node->getNext())
        fn(*static_cast<ParticleEmitter*>(node));
}

} // namespace

ParticleEffect2d::~ParticleEffect2d()
{
    clear(true);
}

void ParticleEffect2d::addEmitter(ParticleEmitter* emitter)
{
    // A null emitter from a failed read is skipped and leaves the list unchanged.
    if (emitter != nullptr)
        insertLast(emitter);
}

void ParticleEffect2d::play()
{
    m_bPlaying = 1;
    EachEmitter(*this, [](ParticleEmitter& e) { e.setEmitterEnabled(1); });
}

void ParticleEffect2d::stop()
{
    m_bPlaying = 0;
    // Dropping the leftover time stops a later play from starting with a burst of leftover steps.
    m_fTimeCarry = 0.0f;
    EachEmitter(*this, [](ParticleEmitter& e) { e.setEmitterEnabled(0); });
}

void ParticleEffect2d::update(float dt)
{
    if (!std::isfinite(dt)) // an endless frame would never finish stepping
        return;
    m_fTimeCarry += dt;
    // With a carry of 0.05 s, one step runs and about 0.0167 s is kept for the next call.
    while (m_fTimeCarry > kStep) {
        EachEmitter(*this, [](ParticleEmitter& e) { e.update(kStep); });
        m_fTimeCarry -= kStep;
    }
}

ParticleEmitter* ParticleEffect2d::getEmitterById(int id)
{
    for (auto* node = getFirst(); node != nullptr; node = node->getNext()) {
        if (static_cast<ParticleEmitter*>(node)->m_iId == id)
            return static_cast<ParticleEmitter*>(node);
    }
    return nullptr;
}

ParticleEffector* ParticleEffect2d::getEffectorById(int id)
{
    for (auto* node = getFirst(); node != nullptr; node = node->getNext()) {
        // Effector ids are searched across all emitters, so the first match in list order wins.
        for (ParticleEffector* effector : static_cast<ParticleEmitter*>(node)->m_Effectors) {
            if (effector->m_iId == id)
                return effector;
        }
    }
    return nullptr;
}
