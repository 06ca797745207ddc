#pragma once
// The particle system the content manager loads the game's effects into,
// shared by the board's scene objects; null while there is none.

#include "engine/txmath/TXMatrix44.h"
#include "engine/txmath/TXVector3.h"
#include "engine/txparticle/TXParticleSystem.h"
#include "shell/content/ContentManager.h"

namespace SceneEffects {

inline tarnex::TXParticleSystem* particleSystem()
{
    return ContentManager::sGetParticleSystem != nullptr ? ContentManager::sGetParticleSystem()
                                                         : nullptr;
}

// Starts effect `id` at a world position, upright, attached to nothing.
inline void startAt(unsigned id, const tarnex::TXVector3& position)
{
    if (tarnex::TXParticleSystem* system = particleSystem())
        system->startEffect(position, tarnex::TXMatrix44 {}, id, nullptr);
}

} // namespace SceneEffects
