// One 1/30 s step of an emitter with 100, 500 and 2000 live particles under a
// control (spawn velocity, drag and alpha effectors, three images animated),
// against a plain loop that moves as many points by their velocity and
// acceleration. The ratio of the two is the cost of the effectors, the
// intrusive lists, the image changes and the controls' updates.

#include "boardart/particle2d/EffectorTypeAlpha.h"
#include "boardart/particle2d/EffectorTypeDrag.h"
#include "boardart/particle2d/EffectorTypeUniformAcceleration.h"
#include "boardart/particle2d/EmitterShapeUniformDisk.h"
#include "boardart/particle2d/Particle.h"
#include "boardart/particle2d/ParticleEmitter.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txutility/TXUtil.h"
#include "platform/os/CallRecord.h"
#include "ui/ulvo/UlvoControl.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr float kStep = 0.033333335f;

// A particle-sized image that draws nothing.
class BenchImage : public Ulvo::IUlvoImageClass {
public:
    int AddRef() override { return ++m_refs; }
    int Release() override
    {
        const int left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    int GetRefCount() override { return m_refs; }
    Ulvo::UlvoSize GetSize() override { return {12.0f, 12.0f}; }
    Ulvo::UlvoPoint GetHotSpot() override { return {6.0f, 6.0f}; }
    void Render(Ulvo::IUlvoGraphics*, float, float) override { }
    void Update(float) override { }

private:
    int m_refs = 0;
};

struct Field {
    std::unique_ptr<Ulvo::UlvoControl> parent;
    std::unique_ptr<ParticleEmitter> emitter;
};

// An emitter holding `count` live particles that never retire, spawning no more.
Field MakeField(int count)
{
    Platform::Os::CallRecord::SetEnabled(false);
    tarnex::TXUtil::seedForReplay(3, 3);
    tarnex::TXDeviceInfo::s_screenWidth = 1024;
    tarnex::TXDeviceInfo::s_screenHeight = 768;
    Field f;
    f.parent
        = std::make_unique<Ulvo::UlvoControl>(Ulvo::UlvoPoint {}, Ulvo::UlvoSize {1024, 768}, 9);
    f.emitter = std::make_unique<ParticleEmitter>();
    ParticleEmitter& e = *f.emitter;
    e.m_fSpawnInterval = 1.0f; // one particle for each spawning call below
    e.m_uParticleLifetime = 0xFFFFFFF0u;
    e.m_uFrameTime = 100;
    e.m_Position = {0.5f, 0.5f};
    e.m_iLoopCount = e.m_iLoopsLeft = -1;
    e.setShape(new EmitterShapeUniformDisk(0.2f));
    e.addEffector(new EffectorTypeUniformAcceleration(0, {0.0f, 0.1f}));
    e.addEffector(new EffectorTypeDrag(1, 0.01f));
    e.addEffector(new EffectorTypeAlpha(2, 0.5f, 5.0f, 1.0f, 0.2f));
    for (int i = 0; i < 3; ++i)
        e.m_Images[i] = Particle::Image(new BenchImage());
    e.m_iImageCount = 3;
    e.m_pParentControl = f.parent.get();
    e.setEmitterEnabled(1);
    while (int(e.m_Particles.getCount()) < count) {
        e.m_fSpawnCountdown = 0.0f;
        e.emitParticles(kStep);
    }
    e.m_bEnabled = 0; // the particles stay; no more come
    return f;
}

void BM_ParticleStep(benchmark::State& state)
{
    Field f = MakeField(int(state.range(0)));
    for (auto _ : state)
        f.emitter->update(kStep);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    f.emitter.reset();
}
BENCHMARK(BM_ParticleStep)->Arg(100)->Arg(500)->Arg(2000);

struct Point {
    float x, y, vx, vy, ax, ay;
};

void BM_PlainPoints(benchmark::State& state)
{
    std::vector<Point> points(size_t(state.range(0)), Point {0.5f, 0.5f, 0.1f, -0.1f, 0.0f, 0.1f});
    for (auto _ : state) {
        for (Point& p : points) {
            p.vx += p.ax * kStep;
            p.vy += p.ay * kStep;
            p.x += p.vx * kStep;
            p.y += p.vy * kStep;
        }
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainPoints)->Arg(100)->Arg(500)->Arg(2000);

} // namespace
