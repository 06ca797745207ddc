#pragma once
// Shared set-up of the 2-D particle tests: a seeded random sequence, a
// 1024 x 768 screen, and a parent control of that size to hang particles
// under. Effects and emitters made in a test go before the parent.

#include "boardart/particle2d/Particle.h"
#include "boardart/particle2d/ParticleEmitter.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txutility/TXUtil.h"
#include "ui/ulvo/UlvoControl.h"

#include <gtest/gtest.h>

#include <memory>

class ParticleTest : public ::testing::Test {
public:
    static constexpr float kStep = 0.033333335f;

protected:
    void SetUp() override
    {
        tarnex::TXUtil::seedForReplay(21, 21);
        m_savedWidth = tarnex::TXDeviceInfo::s_screenWidth;
        m_savedHeight = tarnex::TXDeviceInfo::s_screenHeight;
        tarnex::TXDeviceInfo::s_screenWidth = 1024;
        tarnex::TXDeviceInfo::s_screenHeight = 768;
        parent = std::make_unique<Ulvo::UlvoControl>(Ulvo::UlvoPoint {},
            Ulvo::UlvoSize {1024.0f, 768.0f}, Ulvo::UlvoControl::kAnchorTopLeft);
    }
    void TearDown() override
    {
        parent.reset();
        tarnex::TXDeviceInfo::s_screenWidth = m_savedWidth;
        tarnex::TXDeviceInfo::s_screenHeight = m_savedHeight;
        tarnex::TXUtil::endReplay();
    }

    // An emitter that spawns one particle a step at (0.5, 0.5) with no
    // images, living for `lifetime` seconds, enabled for ever.
    static std::unique_ptr<ParticleEmitter> SteadyEmitter(float lifetime)
    {
        auto e = std::make_unique<ParticleEmitter>();
        e->m_fSpawnInterval = kStep;
        e->m_uParticleLifetime = uint32_t(lifetime * 1000.0f);
        e->m_Position = {0.5f, 0.5f};
        e->m_iLoopCount = e->m_iLoopsLeft = -1;
        e->setEmitterEnabled(1);
        return e;
    }

    static Particle* First(ParticleEmitter& e)
    {
        return static_cast<Particle*>(e.m_Particles.getFirst());
    }

    std::unique_ptr<Ulvo::UlvoControl> parent;

private:
    int32_t m_savedWidth = 0;
    int32_t m_savedHeight = 0;
};
