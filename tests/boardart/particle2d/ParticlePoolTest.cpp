// The pool of particles and images: pages of 20, last in first out, the
// image cache over the front end's sprite frames, and a running effect that
// allocates nothing once the pool holds enough particles.
#include "ParticleFixture.h"
#include "support/HeapWatch.h"
#include "ui/ulvo/UlvoProbes.h"

#include "boardart/particle2d/EffectorTypeAlpha.h"
#include "boardart/particle2d/EffectorTypeRandomSpawnVelocity.h"
#include "boardart/particle2d/EmitterShapeUniformDisk.h"
#include "boardart/particle2d/ParticleEffect2d.h"
#include "boardart/particle2d/ParticleFactory.h"
#include "platform/os/CallRecord.h"
#include "ui/ulvo/UlvoImageControl.h"

#include <vector>

namespace {

using Platform::Os::CallRecord;

class ParticlePool : public ParticleTest { };

// Only x changes between requests, so the position shows which request a particle was last given.
// The 40 ms frame time is checked to be copied.
Particle::Init Request(float x)
{
    Particle::Init init;
    init.position = {x, 0.25f};
    init.rotation = 0.5f;
    init.scale = 1.0f;
    init.frameTime = 40;
    return init;
}

TEST_F(ParticlePool, PagesOfTwentyHandedOutLastInFirstOut)
{
    ParticleFactory pool;
    // The first request on an empty pool makes a page of 20 and hands out one particle, leaving 19
    // free.
    Particle* first = pool.getParticle(Request(0.1f));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool.getPageCount(), 1u);
    EXPECT_EQ(pool.getFreeCount(), 19u);
    // The page's last particle first, then the one before it.
    Particle* second = pool.getParticle(Request(0.2f));
    // Particles are handed out from the end of a page, so the second sits just before the first in
    // the same page.
    EXPECT_EQ(second, first - 1);
    EXPECT_EQ(first->m_Position.x, 0.1f);
    EXPECT_EQ(first->m_fRotation, 0.5f);
    EXPECT_EQ(first->m_uFrameTime, 40u);
    EXPECT_EQ(first->m_iActiveImageIndex, -1);
    // A particle given back is the very next one handed out.
    pool.freeParticle(first);
    EXPECT_EQ(pool.getParticle(Request(0.3f)), first);
    EXPECT_EQ(first->m_Position.x, 0.3f);
    EXPECT_EQ(pool.getPageCount(), 1u);

    // The 21st particle alive makes a second page.
    std::vector<Particle*> live = {first, second};
    while (live.size() < 20)
        live.push_back(pool.getParticle(Request(0.0f)));
    EXPECT_EQ(pool.getPageCount(), 1u);
    EXPECT_EQ(pool.getFreeCount(), 0u);
    // Twenty live particles fill the first page. The 21st adds a page of 20, hands out one of it
    // and leaves 19 free.
    live.push_back(pool.getParticle(Request(0.0f)));
    EXPECT_NE(live.back(), nullptr);
    EXPECT_EQ(pool.getPageCount(), 2u);
    EXPECT_EQ(pool.getFreeCount(), 19u);

    // With a page limit the pool runs dry.
    pool.m_iMaxPages = 2;
    while (pool.getFreeCount() > 0)
        live.push_back(pool.getParticle(Request(0.0f)));
    EXPECT_EQ(pool.getParticle(Request(0.0f)), nullptr);
    for (Particle* p : live)
        pool.freeParticle(p);
}

TEST_F(ParticlePool, AParticleGivenBackLeavesItsControlAndItsImages)
{
    ParticleFactory pool;
    Particle::Image image(new UlvoTest::FakeImage("particle", {16, 16}));
    Particle::Init init = Request(0.5f);
    init.imageCount = 1;
    init.images = &image;
    Particle* p = pool.getParticle(init);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_Images[0].get(), image.get());
    EXPECT_EQ(p->m_iImageCount, 1);
    parent->AddToChildren(p->getImageControl());
    p->m_Velocity = {1.0f, 1.0f};
    p->m_fAlpha = 0.2f;
    p->m_uAge = 500;
    p->setActiveImageIndex(0);
    EXPECT_EQ(image->GetRefCount(), 3); // ours, the slot's, the control's
    // Giving it back detaches its control from parent and drops the slot's and the control's
    // references, leaving only ours: 3 becomes 1.
    pool.freeParticle(p);
    EXPECT_EQ(p->getImageControl()->GetParent(), nullptr);
    EXPECT_EQ(parent->ChildrenRaw().Size(), 0u);
    EXPECT_EQ(image->GetRefCount(), 1);
    // Motion, alpha, age, scale and images go back to their starting values for the next user.
    EXPECT_EQ(p->m_Velocity.x, 0.0f);
    EXPECT_EQ(p->m_fAlpha, 1.0f);
    EXPECT_EQ(p->m_uAge, 0u);
    EXPECT_EQ(p->m_fScale, 0.0f);
    EXPECT_EQ(p->m_fScaleAdjust, 1.0f);
    EXPECT_EQ(p->m_iImageCount, 0);
    EXPECT_EQ(p->m_iActiveImageIndex, -1);
}

TEST_F(ParticlePool, ImagesAreLoadedOnceFromTheParticleSheet)
{
    ParticleFactory pool;
    CallRecord::Clear();
    // Loader calls are recorded, so the counts show that each name is loaded once and then served
    // from the cache.
    const Particle::Image a = pool.getImageByName("sparkle");
    const Particle::Image b = pool.getImageByName("sparkle");
    EXPECT_EQ(a.get(), b.get());
    ASSERT_NE(a.get(), nullptr);
    EXPECT_EQ(CallRecord::Count("Lumora2D::LoadUlvoImage(11, 11)"), 1);
    // Names are matched with case. The capitalised name is its own entry and loads frame 12, the
    // fallback, while the lower-case one loads frame 18: three loads in all.
    pool.getImageByName("title-deed_rr_4x");
    pool.getImageByName("Title-deed_rr_4x");
    EXPECT_EQ(CallRecord::Count("Lumora2D::LoadUlvoImage(11, 18)"), 1);
    EXPECT_EQ(CallRecord::Count("Lumora2D::LoadUlvoImage(11, 12)"), 1);
    EXPECT_EQ(CallRecord::Count("Lumora2D::LoadUlvoImage("), 3);
}

TEST_F(ParticlePool, SpriteFrameOfEachName)
{
    struct Row {
        const char* name;
        uint16_t frame;
    };
    // Numbered families map by suffix: vantry_symbols_007 is frame 7, and improvement_004 is 20 +
    // 4 = 24. vantry_symbols_011 is past 010 and falls back.
    const Row rows[] = {{"vantry_symbols_000", 0}, {"vantry_symbols_007", 7},
        {"vantry_symbols_010", 10}, {"sparkle", 11}, {"policeman", 12}, {"vantrollar", 13},
        {"title-deed", 14}, {"title-deed_2x", 15}, {"title-deed_rr_2x", 16},
        {"title-deed_rr_3x", 17}, {"title-deed_rr_4x", 18}, {"title-deed_utility_10x", 19},
        {"improvement_000", 20}, {"improvement_004", 24},
        // Anything else shows the constable.
        {"Title-deed_rr_4x", 12}, {"sparkles", 12}, {"vantry_symbols_011", 12}, {"", 12},
        {nullptr, 12}};
    for (const Row& row : rows)
        EXPECT_EQ(ParticleFactory::GetSpriteId(row.name), row.frame)
            << (row.name ? row.name : "null");
}

// Two emitters spawning and retiring particles under a control, with images:
// after a warm-up in which the pool grows, steps move nodes between lists.
TEST_F(ParticlePool, ASteadyEffectAllocatesNothing)
{
    ParticleEffect2d effect;
    for (int i = 0; i < 2; ++i) {
        auto* e = new ParticleEmitter();
        e->m_iId = i;
        // Each emitter spawns every 0.01 s with 0.01 s of spread, and its particles retire after
        // 0.7 s. After the 3 s warm-up, spawning and dying run side by side on a pool already
        // grown.
        e->m_fSpawnInterval = 0.01f;
        e->m_fSpawnIntervalSpread = 0.01f;
        e->m_uParticleLifetime = 700;
        // A 100 ms frame time gives each 0.7 s life seven frame times over the three images.
        e->m_uFrameTime = 100;
        e->m_iLoopCount = e->m_iLoopsLeft = -1;
        e->m_Position = {0.5f, 0.5f};
        e->setShape(new EmitterShapeUniformDisk(0.1f));
        e->addEffector(new EffectorTypeRandomSpawnVelocity(0, 0.1f, 0.2f));
        e->addEffector(new EffectorTypeAlpha(1, 0.3f, 0.7f, 1.0f, 0.0f));
        for (int k = 0; k < 3; ++k)
            e->m_Images[k]
                = Particle::Image(new UlvoTest::FakeImage("particle", {8.0f + float(k), 8.0f}));
        e->m_iImageCount = 3;
        e->m_pParentControl = parent.get();
        effect.addEmitter(e);
    }
    effect.play();
    effect.update(3.0f); // warm up: the pool and the parent's list grow
    ASSERT_GT(parent->ChildrenRaw().Size(), 100u);

    TestSupport::HeapWatch watch;
    ASSERT_TRUE(watch.start());
    // Each frame is 0.001 s longer than a step, so the carry grows and about every 33rd frame runs
    // two steps. Those frames must allocate nothing as well.
    for (int frame = 0; frame < 100; ++frame)
        effect.update(1.0f / 30.0f + 0.001f);
    watch.stop();
    // Both kinds of heap operation the watch counts must stay at zero over the 100 frames.
    EXPECT_EQ(watch.cHeapOperations(), 0);
    EXPECT_EQ(watch.generalOperations(), 0u);
    // stop() gives back every particle, so none stay under parent.
    effect.stop();
    EXPECT_EQ(parent->ChildrenRaw().Size(), 0u);
}

} // namespace
