// Effects: fixed steps of 1/30 s whatever the frame time, play and stop of
// every emitter together, and the lookups by id; the view class made by name.
#include "ParticleFixture.h"

#include "boardart/particle2d/EffectorTypeAttractor.h"
#include "boardart/particle2d/EffectorTypeDrag.h"
#include "boardart/particle2d/ParticleEffect2DView.h"
#include "boardart/particle2d/ParticleEffect2d.h"
#include "boardart/particle2d/ParticleFactory.h"
#include "objects/runtime/dAssembly.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

class ParticleEffect : public ParticleTest { };

// Counts the steps it sees: the effect's one emitter keeps one particle alive.
class StepCounter : public ParticleEffector {
public:
    StepCounter()
        : ParticleEffector(99)
    {
    }
    int32_t Find_Object() const override { return 0; }
    // Runs once per particle per step. lastDt keeps the latest dt, so the table test can check
    // that steps receive kStep and not the frame time.
    void applyToParticle(Particle&, float dt) override
    {
        ++steps;
        lastDt = dt;
    }
    int steps = 0;
    float lastDt = 0.0f;
};

// One played effect whose one emitter carries the counter. The raw counter pointer stays readable
// after addEffector, and the struct deletes neither the counter nor the emitter.
struct CountedEffect {
    ParticleEffect2d effect;
    StepCounter* counter = new StepCounter();

    CountedEffect()
    {
        auto* e = new ParticleEmitter();
        // The interval is 1000 s and the lifetime 1,000,000 ms, also 1000 s. Within any row no
        // second particle spawns and the first never dies, so one particle sees every step.
        e->m_fSpawnInterval = 1000.0f;
        e->m_uParticleLifetime = 1000000;
        e->addEffector(counter);
        effect.addEmitter(e);
        effect.play();
    }
};

// frames go to update() in order; stepsAfterEach[i] is the counter's total after frames[i].
struct StepRow {
    const char* name;
    std::vector<float> frames;
    std::vector<int> stepsAfterEach; // checked where not negative
};

TEST_F(ParticleEffect, FixedStepsWhateverTheFrameTime)
{
    // Sixty frames of 1/60 s make one second, which is 30 steps of kStep. The 59 counts before the
    // last are marked -1 and are not compared.
    std::vector<float> sixtieths(60, 1.0f / 60.0f);
    std::vector<int> sixtiethCounts(60, -1);
    sixtiethCounts.back() = 30;
    // 0.2 s is six steps at once, and the 0.02 s after it stays in the carry, short of a seventh.
    // Infinite and NaN frames run nothing and leave the carry usable, so the 0.05 s after them
    // runs one step.
    const StepRow rows[] = {
        {"sixtieths", sixtieths, sixtiethCounts},
        // A carry of exactly one step waits: the first call runs none.
        {"thirtieths", {kStep, kStep, kStep, kStep}, {0, 1, 2, 3}},
        {"a long frame", {0.2f}, {6}},
        {"a long frame carries", {0.2f, 0.02f}, {6, 6}},
        {"no time", {0.0f, 0.0f}, {0, 0}},
        {"an endless frame is ignored",
            {std::numeric_limits<float>::infinity(), std::nanf(""), 0.05f}, {0, 0, 1}},
    };
    for (const StepRow& row : rows) {
        // A fresh effect for each row, so no carry or count leaks from one row into the next.
        CountedEffect counted;
        for (size_t i = 0; i < row.frames.size(); ++i) {
            counted.effect.update(row.frames[i]);
            if (row.stepsAfterEach[i] >= 0) {
                EXPECT_EQ(counted.counter->steps, row.stepsAfterEach[i])
                    << row.name << " frame " << i;
            }
        }
        // Checked only when a step ran, since lastDt starts at 0.
        if (counted.counter->steps > 0) {
            EXPECT_EQ(counted.counter->lastDt, kStep);
        }
    }
}

// Two emitters spawn every 0.05 s for 0.5 s, and their particles live 5 s. They hang under parent,
// so its child count is the number of live particles.
TEST_F(ParticleEffect, StopEmptiesTheEffectAndPlayStartsItAfresh)
{
    ParticleEffect2d effect;
    for (int i = 0; i < 2; ++i) {
        auto* e = new ParticleEmitter();
        e->m_iId = i;
        e->m_fSpawnInterval = 0.05f;
        e->m_uParticleLifetime = 5000;
        e->m_fOnTime = 0.5f;
        e->m_pParentControl = parent.get();
        effect.addEmitter(e);
    }
    effect.play();
    EXPECT_EQ(effect.m_bPlaying, 1);
    effect.update(0.3f);
    ASSERT_GT(parent->ChildrenRaw().Size(), 0u);
    // Leaves something in the carry, so the check that stop() zeroes m_fTimeCarry is not met
    // trivially.
    effect.update(0.01f);
    effect.stop();
    EXPECT_EQ(effect.m_bPlaying, 0);
    EXPECT_EQ(effect.m_fTimeCarry, 0.0f);
    EXPECT_EQ(parent->ChildrenRaw().Size(), 0u);
    effect.update(1.0f);
    EXPECT_EQ(parent->ChildrenRaw().Size(), 0u);

    // Played again after a stop, each emitter runs its whole burst of 0.5 s
    // from the start: the same particles every time.
    std::vector<size_t> bursts;
    // 2 s outlasts the 0.5 s burst but not the 5 s lifetime, so each count holds the whole burst:
    // 0.5 / 0.05 = 10 per emitter, at least 20 for the two.
    for (int run = 0; run < 2; ++run) {
        effect.play();
        effect.update(2.0f);
        bursts.push_back(parent->ChildrenRaw().Size());
        effect.stop();
    }
    EXPECT_GE(bursts[0], 2u * 10u);
    EXPECT_EQ(bursts[1], bursts[0]);

    // Playing a running effect starts the emitters without clearing them.
    effect.play();
    effect.update(2.0f);
    // The first burst's particles are still alive here. The 0.2 s after this play() adds new ones
    // to them, so the count passes one burst.
    effect.play();
    effect.update(0.2f);
    EXPECT_GT(parent->ChildrenRaw().Size(), bursts[0]);
    effect.stop();
}

// Both emitters have id 7 and a drag with id 3. Attractor 11 is reached only by searching on into
// the second emitter, and id 12 matches nothing.
TEST_F(ParticleEffect, LookupsTakeTheFirstInOrder)
{
    ParticleEffect2d effect;
    EffectorTypeDrag* drags[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto* e = new ParticleEmitter();
        e->m_iId = 7;
        drags[i] = new EffectorTypeDrag(3, 0.1f);
        e->addEffector(new EffectorTypeAttractor(i + 10, 1.0f, 0.0f, {0.0f, 0.0f}));
        e->addEffector(drags[i]);
        effect.addEmitter(e);
    }
    EXPECT_EQ(effect.getEmitterById(7), effect.getFirst());
    EXPECT_EQ(effect.getEmitterById(8), nullptr);
    EXPECT_EQ(effect.getEffectorById(3), drags[0]);
    ASSERT_NE(effect.getEffectorById(11), nullptr);
    EXPECT_EQ(effect.getEffectorById(11)->Find_Object(), ParticleEffector::kKindAttractor);
    EXPECT_EQ(effect.getEffectorById(12), nullptr);
}

TEST_F(ParticleEffect, AnEffectWithoutEmittersPlaysStepsAndStops)
{
    ParticleEffect2d effect;
    effect.play();
    effect.update(1.0f);
    EXPECT_EQ(effect.getEmitterById(-1), nullptr);
    EXPECT_EQ(effect.getEffectorById(0), nullptr);
    effect.stop();
    EXPECT_EQ(effect.getCount(), 0u);
}

TEST(ParticleEffectView, IsMadeByNameAndTakesNoTouches)
{
    dCocoa::dClass* record = dCocoa::__assemblydCocoa()->classByName("ParticleEffect2DView");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record, ParticleEffect2DView::staticClass());
    EXPECT_TRUE(record->isSubclassOfClass(MPP_UIView::staticClass()));
    auto* view = static_cast<ParticleEffect2DView*>(record->_alloc_impl());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->touchEnabled, 1);
    // A non-null placeholder, so the check below shows that initWithFrame clears m_pEffect.
    view->m_pEffect = view;
    EXPECT_EQ(view->initWithFrame({{10, 20}, {300, 200}}), view);
    EXPECT_EQ(view->touchEnabled, 0);
    EXPECT_EQ(view->m_pEffect, nullptr);
    EXPECT_EQ(view->_get_frame().size.width, 300.0f);
    auto* coded = ParticleEffect2DView::_alloc_impl();
    EXPECT_EQ(coded->initWithCoder(nullptr), coded);
    EXPECT_EQ(coded->touchEnabled, 0);
    coded->release();
    view->release();
}

} // namespace
