// The moving machinery of the 2-D particles, seeded: the particle step and
// its images, the emitter's spawning, lifetimes and burst timing, the
// shapes and the effectors.
#include "ParticleFixture.h"
#include "ui/ulvo/UlvoProbes.h"

#include "boardart/particle2d/EffectorTypeAlpha.h"
#include "boardart/particle2d/EffectorTypeAttractor.h"
#include "boardart/particle2d/EffectorTypeDrag.h"
#include "boardart/particle2d/EffectorTypeRandomSpawnVelocity.h"
#include "boardart/particle2d/EffectorTypeRepel.h"
#include "boardart/particle2d/EffectorTypeScale.h"
#include "boardart/particle2d/EmitterShapeCircle.h"
#include "boardart/particle2d/EmitterShapeUniformDisk.h"
#include "boardart/particle2d/EmitterShapeUniformRect.h"
#include "boardart/particle2d/ParticleFactory.h"
#include "ui/ulvo/UlvoImageControl.h"

#include <cmath>
#include <vector>

namespace {

using Image = Particle::Image;

class ParticleSimulation : public ParticleTest { };

// Steps of 1/30 s until the first change of image, with the image index
// after each step: 100 ms a frame over 3 images changes at ages 132, 231, 330.
TEST_F(ParticleSimulation, ImagesFollowTheAgeInWholeMilliseconds)
{
    Particle p;
    Image images[3] = {Image(new UlvoTest::FakeImage("particle", {10, 10})),
        Image(new UlvoTest::FakeImage("particle", {20, 10})),
        Image(new UlvoTest::FakeImage("particle", {30, 10}))};
    for (int i = 0; i < 3; ++i)
        p.m_Images[i] = images[i];
    p.m_iImageCount = 3;
    p.m_uFrameTime = 100;
    p.m_fScale = 1.0f;
    struct Row {
        int step;
        uint32_t age;
        int index;
    };
    const Row rows[] = {{1, 33, 0}, {3, 99, 0}, {4, 132, 1}, {6, 198, 1}, {7, 231, 2}, {9, 297, 2},
        {10, 330, 0}, {13, 429, 1}};
    int step = 0;
    for (const Row& row : rows) {
        while (step < row.step) {
            p.update(kStep);
            ++step;
        }
        EXPECT_EQ(p.m_uAge, row.age) << "step " << row.step;
        EXPECT_EQ(p.m_iActiveImageIndex, row.index) << "step " << row.step;
        EXPECT_EQ(p.getImageControl()->GetImage(), images[row.index].get());
        EXPECT_FLOAT_EQ(p.getImageControl()->GetSize().width, 10.0f * float(row.index + 1));
    }
    // Centred on its position: anchor flags 18.
    EXPECT_EQ(p.getImageControl()->GetAnchorType(), Particle::kAnchorCentre);
}

TEST_F(ParticleSimulation, AFrameTimeOfZeroOrNoImagesShowsTheFirstSlotOnly)
{
    for (const int count : {0, 2}) {
        Particle p;
        Image image(new UlvoTest::FakeImage("particle", {8, 8}));
        p.m_Images[0] = p.m_Images[1] = image;
        p.m_iImageCount = count;
        p.m_uFrameTime = count == 0 ? 100 : 0; // modulo no images must not divide by 0
        for (int i = 0; i < 40; ++i)
            p.update(kStep);
        EXPECT_EQ(p.m_iActiveImageIndex, 0);
        EXPECT_EQ(p.getImageControl()->GetImage(), count == 0 ? nullptr : image.get());
        EXPECT_FLOAT_EQ(p.getImageControl()->GetSize().width, count == 0 ? 0.0f : 8.0f);
    }
}

TEST_F(ParticleSimulation, TheControlFollowsPositionScaleAlphaAndRotation)
{
    Particle p;
    p.m_Position = {0.25f, 0.5f};
    p.m_Velocity = {0.3f, 0.0f};
    p.m_Acceleration = {0.0f, 3.0f};
    p.m_fAngularAcceleration = 6.0f;
    p.m_fScale = 1.5f;
    p.m_fScaleAdjust = 2.0f;
    p.m_fAlpha = 0.5f;
    p.update(0.1f);
    // Velocity first, then the position with the new velocity.
    EXPECT_FLOAT_EQ(p.m_Velocity.y, 0.3f);
    EXPECT_FLOAT_EQ(p.m_Position.x, 0.28f);
    EXPECT_FLOAT_EQ(p.m_Position.y, 0.53f);
    EXPECT_FLOAT_EQ(p.m_fRotation, 0.06f);
    EXPECT_EQ(p.m_Acceleration.y, 0.0f);
    EXPECT_EQ(p.m_fAngularAcceleration, 0.0f);
    const Ulvo::UlvoImageControl& c = *p.getImageControl();
    EXPECT_FLOAT_EQ(c.GetPosition().x, 0.28f * 1024.0f);
    EXPECT_FLOAT_EQ(c.GetPosition().y, 0.53f * 768.0f);
    EXPECT_FLOAT_EQ(c.GetScale().x, 3.0f);
    EXPECT_FLOAT_EQ(c.GetScale().y, 3.0f);
    EXPECT_FLOAT_EQ(c.GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(c.GetRotation(), 0.06f);
}

TEST_F(ParticleSimulation, AParticleIsRetiredInTheStepItsAgePassesItsLifetime)
{
    auto e = SteadyEmitter(1.0f);
    e->m_fSpawnInterval = 100.0f; // one particle only
    e->m_pParentControl = parent.get();
    for (int step = 1; step <= 30; ++step)
        e->update(kStep);
    ASSERT_EQ(e->m_Particles.getCount(), 1u);
    EXPECT_EQ(First(*e)->m_uAge, 990u);
    EXPECT_EQ(parent->ChildrenRaw().Size(), 1u);
    e->update(kStep); // age 1023
    EXPECT_EQ(e->m_Particles.getCount(), 0u);
    EXPECT_EQ(parent->ChildrenRaw().Size(), 0u);
}

// Interval 0.1 s without spread: a particle in the first emitting step, then
// one every third step.
TEST_F(ParticleSimulation, ASpawnIntervalOfATenthSpawnsEveryThirdStep)
{
    auto e = SteadyEmitter(100.0f);
    e->m_fSpawnInterval = 0.1f;
    std::vector<int> spawnSteps;
    for (int step = 1; step <= 90; ++step) {
        const uint32_t before = e->m_Particles.getCount();
        e->update(kStep);
        ASSERT_LE(e->m_Particles.getCount() - before, 1u);
        if (e->m_Particles.getCount() > before)
            spawnSteps.push_back(step);
    }
    ASSERT_FALSE(spawnSteps.empty());
    EXPECT_EQ(spawnSteps.front(), 1);
    EXPECT_GE(spawnSteps.size(), 29u);
    EXPECT_LE(spawnSteps.size(), 31u);
    for (size_t i = 1; i < spawnSteps.size(); ++i) {
        EXPECT_GE(spawnSteps[i] - spawnSteps[i - 1], 2);
        EXPECT_LE(spawnSteps[i] - spawnSteps[i - 1], 4);
    }
}

// Which of 150 steps emit, for a burst configuration; spawning is fast
// enough that every emitting step spawns.
struct Timeline {
    std::vector<bool> emits;
    bool enabledAfter = false;

    // Runs of emitting steps as (first step, length), steps counted from 1.
    std::vector<std::pair<int, int>> Bursts() const
    {
        std::vector<std::pair<int, int>> runs;
        for (size_t i = 0; i < emits.size(); ++i) {
            if (!emits[i])
                continue;
            if (i == 0 || !emits[i - 1])
                runs.push_back({int(i) + 1, 0});
            ++runs.back().second;
        }
        return runs;
    }
};

Timeline RunBursts(float on, float off, int loops)
{
    ParticleEmitter e;
    e.m_fSpawnInterval = 0.001f;
    e.m_uParticleLifetime = 40; // retired in the step after it is spawned
    e.m_fOnTime = on;
    e.m_fOffTime = off;
    e.m_iLoopCount = e.m_iLoopsLeft = loops;
    e.setEmitterEnabled(1);
    Timeline t;
    for (int step = 0; step < 150; ++step) {
        e.update(ParticleTest::kStep);
        t.emits.push_back(e.m_Particles.getCount() > 0);
    }
    t.enabledAfter = e.m_bEnabled != 0;
    return t;
}

TEST_F(ParticleSimulation, BurstTimelines)
{
    // On 1 s, off 0.5 s, no further loop: a pause of 15 or 16 steps, one
    // burst of about 30 steps, then the emitter disables itself.
    const Timeline once = RunBursts(1.0f, 0.5f, 0);
    ASSERT_EQ(once.Bursts().size(), 1u);
    EXPECT_GE(once.Bursts()[0].first, 16);
    EXPECT_LE(once.Bursts()[0].first, 17);
    EXPECT_GE(once.Bursts()[0].second, 30);
    EXPECT_LE(once.Bursts()[0].second, 31);
    EXPECT_FALSE(once.enabledAfter);

    // Loop count -1: burst, pause, burst ... for ever.
    const Timeline forever = RunBursts(1.0f, 0.5f, -1);
    const auto bursts = forever.Bursts();
    ASSERT_GE(bursts.size(), 3u);
    for (size_t i = 1; i < bursts.size(); ++i) {
        const int pause = bursts[i].first - (bursts[i - 1].first + bursts[i - 1].second);
        EXPECT_GE(pause, 15);
        EXPECT_LE(pause, 16);
        if (i + 1 < bursts.size()) { // the last burst runs past the window
            EXPECT_GE(bursts[i].second, 30);
            EXPECT_LE(bursts[i].second, 31);
        }
    }
    EXPECT_TRUE(forever.enabledAfter);

    // Loop count 1: exactly two bursts.
    EXPECT_EQ(RunBursts(1.0f, 0.5f, 1).Bursts().size(), 2u);

    // On time 0 with an off time: emission starts after the pause and never
    // stops (the loop count only counts at the start).
    const Timeline endless = RunBursts(0.0f, 0.5f, 0);
    ASSERT_EQ(endless.Bursts().size(), 1u);
    EXPECT_GE(endless.Bursts()[0].first, 16);
    EXPECT_LE(endless.Bursts()[0].first, 17);
    EXPECT_TRUE(endless.emits.back());
    EXPECT_TRUE(endless.enabledAfter);

    // A loop count below -1 never emits.
    EXPECT_TRUE(RunBursts(0.0f, 0.0f, -2).Bursts().empty());
}

TEST_F(ParticleSimulation, ASpawnIntervalNeverDrawnPositiveIsBoundedPerStep)
{
    ParticleEmitter e;
    e.m_uParticleLifetime = 100000;
    e.setEmitterEnabled(1);
    e.update(kStep);
    EXPECT_EQ(int(e.m_Particles.getCount()), ParticleEmitter::kMaxSpawnsPerStep);
    e.update(kStep);
    EXPECT_EQ(int(e.m_Particles.getCount()), 2 * ParticleEmitter::kMaxSpawnsPerStep);
}

TEST_F(ParticleSimulation, StoppingGivesEveryParticleBackAndRestartsTheTiming)
{
    ParticleFactory* pool = ParticleFactory::getInstance();
    auto e = SteadyEmitter(100.0f);
    e->m_pParentControl = parent.get();
    e->m_fOffTime = 0.1f;
    e->setEmitterEnabled(1);
    for (int i = 0; i < 20; ++i)
        e->update(kStep);
    ASSERT_GT(e->m_Particles.getCount(), 0u);
    const uint32_t live = e->m_Particles.getCount();
    const uint32_t free = pool->getFreeCount();
    e->setEmitterEnabled(0);
    EXPECT_EQ(e->m_Particles.getCount(), 0u);
    EXPECT_EQ(pool->getFreeCount(), free + live);
    EXPECT_EQ(parent->ChildrenRaw().Size(), 0u);
    EXPECT_EQ(e->m_fOffTimeLeft, 0.0f);
    EXPECT_EQ(e->m_fSpawnCountdown, 0.0f);
    e->update(kStep);
    EXPECT_EQ(e->m_Particles.getCount(), 0u);
    // Started again, it waits its pause first.
    e->setEmitterEnabled(1);
    e->update(kStep);
    EXPECT_EQ(e->m_Particles.getCount(), 0u);
}

TEST_F(ParticleSimulation, SpawnedParticlesHangUnderTheParentScaledToTheScreen)
{
    struct Row {
        float parentWidth, parentHeight, adjust;
    };
    // Display 1024 x 768: height ratio for a wide parent, width ratio otherwise.
    const Row rows[]
        = {{1024, 768, 2.0f}, {512, 384, 4.0f}, {300, 600, 2.0f * 1024.0f / 300.0f}, {0, 0, 2.0f}};
    for (const Row& row : rows) {
        Ulvo::UlvoControl holder({}, {row.parentWidth, row.parentHeight}, 9);
        auto e = SteadyEmitter(1.0f);
        e->m_fSpawnInterval = 100.0f; // one particle
        e->m_pParentControl = &holder;
        e->m_fStartRotation = 0.5f;
        e->m_fStartRotationSpread = 0.4f;
        e->update(kStep);
        ASSERT_EQ(e->m_Particles.getCount(), 1u);
        Particle& p = *First(*e);
        EXPECT_FLOAT_EQ(p.m_fScaleAdjust, row.adjust) << row.parentWidth;
        EXPECT_EQ(p.getImageControl()->GetParent(), &holder);
        EXPECT_EQ(p.m_fScale, 1.0f);
        // Start rotations lie in [start - spread / 2, start].
        EXPECT_LE(p.m_fRotation, 0.5f);
        EXPECT_GE(p.m_fRotation, 0.3f);
        e.reset();
        EXPECT_EQ(holder.ChildrenRaw().Size(), 0u);
    }
}

TEST_F(ParticleSimulation, ShapesSpawnWithinTheirBounds)
{
    EmitterShapeCircle circle(0.1f);
    EmitterShapeUniformDisk disk(0.1f);
    EmitterShapeUniformRect rect(0.4f, 0.2f);
    for (int i = 0; i < 200; ++i) {
        const CGPoint c = circle.emitParticle();
        EXPECT_NEAR(std::hypot(c.x, c.y), 0.1f, 1e-6f);
        const CGPoint d = disk.emitParticle();
        EXPECT_LE(std::hypot(d.x, d.y), 0.1f + 1e-6f);
        const CGPoint r = rect.emitParticle();
        EXPECT_LE(std::fabs(r.x), 0.2f + 1e-6f);
        EXPECT_LE(std::fabs(r.y), 0.1f + 1e-6f);
    }
}

// The pull on a particle at `distance` units right of the point.
struct PullRow {
    float distance, strength, maxAcceleration;
    float expected; // acceleration along x towards the point
};

TEST_F(ParticleSimulation, AttractorAndRepelPullWithALimitAndADeadZone)
{
    const PullRow rows[] = {
        {0.5f, 1.0f, 0.0f, -4.0f}, // 1 / 0.25, no limit
        {0.5f, 1.0f, 2.0f, -2.0f}, // cut to the maximum
        {0.5f, 0.25f, 2.0f, -1.0f}, // under the maximum
        {0.1f, 0.01f, 0.0f, -1.0f},
        {0.0101f, 0.0001f, 0.0f, -0.0001f / (0.0101f * 0.0101f)},
        {0.0099f, 1.0f, 0.0f, 0.0f}, // within 0.01: nothing
        {0.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const PullRow& row : rows) {
        Particle p;
        p.m_Position = {0.5f + row.distance, 0.5f};
        EffectorTypeAttractor attractor(0, row.strength, row.maxAcceleration, {0.5f, 0.5f});
        EXPECT_EQ(attractor.Find_Object(), 2);
        attractor.applyToParticle(p, kStep);
        EXPECT_NEAR(p.m_Acceleration.x, row.expected, std::fabs(row.expected) * 1e-5f)
            << row.distance << " " << row.maxAcceleration;
        EXPECT_EQ(p.m_Acceleration.y, 0.0f);
        p.m_Acceleration = {0.0f, 0.0f};
        EffectorTypeRepel repel(0, row.strength, row.maxAcceleration, {0.5f, 0.5f});
        repel.applyToParticle(p, kStep);
        EXPECT_NEAR(p.m_Acceleration.x, -row.expected, std::fabs(row.expected) * 1e-5f);
    }
}

TEST_F(ParticleSimulation, DragTakesItsFractionEveryStepAboveASmallSpeed)
{
    struct Row {
        CGPoint velocity;
        float coefficient;
        CGPoint expected;
    };
    const Row rows[] = {
        {{1.0f, 0.0f}, 0.1f, {0.9f, 0.0f}}, {{0.3f, -0.4f}, 0.1f, {0.27f, -0.36f}},
        {{0.3f, -0.4f}, 0.5f, {0.15f, -0.2f}},
        {{0.007f, 0.007f}, 0.1f, {0.007f, 0.007f}}, // speed squared under 0.0001
    };
    for (const Row& row : rows) {
        Particle p;
        p.m_Velocity = row.velocity;
        EffectorTypeDrag(0, row.coefficient).applyToParticle(p, 1.0f);
        EXPECT_NEAR(p.m_Velocity.x, row.expected.x, 1e-6f);
        EXPECT_NEAR(p.m_Velocity.y, row.expected.y, 1e-6f);
    }
}

TEST_F(ParticleSimulation, AlphaAndScaleRampWithTheAge)
{
    struct Row {
        float startTime, endTime;
        uint32_t age;
        float expected;
    };
    const Row rows[] = {{0.5f, 1.0f, 0, 1.0f}, {0.5f, 1.0f, 400, 1.0f}, {0.5f, 1.0f, 500, 1.0f},
        {0.5f, 1.0f, 750, 0.5f}, {0.5f, 1.0f, 900, 0.2f}, {0.5f, 1.0f, 1000, 0.0f},
        {0.5f, 1.0f, 1500, 0.0f},
        // Equal start and end: the end value from that age on (no 0 / 0).
        {0.5f, 0.5f, 499, 1.0f}, {0.5f, 0.5f, 500, 0.0f}, {0.5f, 0.5f, 501, 0.0f}};
    for (const Row& row : rows) {
        Particle p;
        p.m_uAge = row.age;
        EffectorTypeAlpha(0, row.startTime, row.endTime, 1.0f, 0.0f).applyToParticle(p, kStep);
        EffectorTypeScale(0, row.startTime, row.endTime, 1.0f, 0.0f).applyToParticle(p, kStep);
        EXPECT_NEAR(p.m_fAlpha, row.expected, 1e-6f) << row.age;
        EXPECT_NEAR(p.m_fScale, row.expected, 1e-6f) << row.age;
    }
}

TEST_F(ParticleSimulation, TheRandomSpawnVelocityIsAddedOnceInTheSpawningStep)
{
    auto e = SteadyEmitter(10.0f);
    e->m_fSpawnInterval = 100.0f;
    e->addEffector(new EffectorTypeRandomSpawnVelocity(0, 0.2f, 0.3f));
    e->update(kStep);
    ASSERT_EQ(e->m_Particles.getCount(), 1u);
    const Particle& p = *First(*e);
    const CGPoint v = p.m_Velocity;
    const float speed = std::hypot(v.x, v.y);
    EXPECT_GE(speed, 0.2f - 1e-6f);
    EXPECT_LE(speed, 0.3f + 1e-6f);
    for (int i = 0; i < 10; ++i)
        e->update(kStep);
    EXPECT_EQ(p.m_Velocity.x, v.x);
    EXPECT_EQ(p.m_Velocity.y, v.y);
}

} // namespace
