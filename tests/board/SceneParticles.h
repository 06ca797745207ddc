/*
 * Installs its own TXParticleSystem as the one ContentManager hands out, for the lifetime of the
 * object, with one compiled single-emitter effect loaded under each given id. The constructor
 * loads the effects in list order, so table slot i holds the i-th id, and points a static at the
 * system for the capture-free getter. The destructor clears both, and copying is deleted. A second
 * live instance would replace the first in that static.
 */
#pragma once
// A particle system installed as the game's shared one, with a small effect
// loaded under each of the given ids; it tells which effects were started.

#include "engine/txparticle/TXParticleSystem.h"
#include "shell/content/ContentManager.h"

#include "EffectCompiler.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace BoardTest {

class SceneParticles {
public:
    explicit SceneParticles(std::initializer_list<unsigned> ids)
        : m_ids(ids)
    {
        Json::Value source;
        source["emitters"][0]["period"] = 1;
        source["emitters"][0]["life"] = 100;
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(ParticleTool::CompileEffect(source, bytes, error)) << error;
        system.flags |= tarnex::TXParticleSystem::kStartById;
        system.initEffectTable(int(m_ids.size()));
        for (size_t i = 0; i < m_ids.size(); ++i)
            EXPECT_TRUE(system.loadEffect(int(i), m_ids[i], bytes.data(), bytes.size(), nullptr));
        s_system = &system;
        ContentManager::sGetParticleSystem = [] { return s_system; };
    }
    ~SceneParticles()
    {
        ContentManager::sGetParticleSystem = nullptr;
        s_system = nullptr;
    }
    SceneParticles(const SceneParticles&) = delete;
    SceneParticles& operator=(const SceneParticles&) = delete;

    int running() const { return int(system.getRunning().getCount()); }
    // The running effects, oldest first.
    std::vector<const tarnex::TXRunningParticleEffect*> effects() const
    {
        std::vector<const tarnex::TXRunningParticleEffect*> list;
        // Walks the running list from its first node, casting each node to the container that
        // holds the effect.
        for (auto* n = system.getRunning().getFirst(); n != nullptr; n = n->getNext())
            list.push_back(
                &static_cast<const tarnex::TXRunningParticleEffectContainer*>(n)->effect);
        return list;
    }
    std::vector<unsigned> started() const
    {
        std::vector<unsigned> ids;
        for (const tarnex::TXRunningParticleEffect* e : effects())
            ids.push_back(m_ids[size_t(e->effectIndex)]);
        return ids;
    }

    tarnex::TXParticleSystem system {nullptr, nullptr, 100};

private:
    static inline tarnex::TXParticleSystem* s_system = nullptr;
    std::vector<unsigned> m_ids;
};

} // namespace BoardTest
