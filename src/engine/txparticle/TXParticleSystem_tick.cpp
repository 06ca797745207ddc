// The simulation: fixed ticks of emission, forces, motion, planes and age.
#include "engine/txparticle/TXParticleSystem.h"

#include "engine/txutility/TXUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarnex {

namespace {

// A duration of 0xFFFF keeps the window open for good. Otherwise it is open for counters start
// through start + duration - 1, e.g. start 5 and duration 10 give 5..14.
bool windowOpen(const TXRunningParticleEffect::WindowState& s, uint16_t duration)
{
    if (duration == 0xFFFF)
        return true;
    return s.start <= s.counter && s.counter < s.start + static_cast<int>(duration);
}

// At the tick where the window ends, a window with repeats left reopens after repeatDelay. A
// negative repeats count never runs down; at zero, the counter keeps climbing past the closed
// window.
void closeWindow(TXRunningParticleEffect::WindowState& s, uint16_t duration, uint16_t repeatDelay)
{
    if (duration == 0xFFFF || s.counter != s.start + static_cast<int>(duration) || s.repeats == 0)
        return;
    // The counter is set to -1 because the caller increments it after this call, so the next
    // window counts from 0.
    s.counter = -1;
    if (s.repeats > 0)
        --s.repeats;
    s.start = static_cast<int16_t>(repeatDelay);
}

float unitRandom()
{
    return static_cast<float>(std::rand()) * 4.656612873077393e-10f;
}

// A plane acts only when it is always on, or undelayed with some duration; the per-effect plane
// window states are not read here.
bool planeActs(const TXParticleForce& plane)
{
    return plane.duration == 0xFFFF || (plane.startDelay == 0 && plane.duration > 0);
}

} // namespace

void TXParticleSystem::update(float seconds)
{
    m_fAccumulator += seconds;
    // Only whole ticks run, and the remainder carries over, e.g. 0.04 s runs two ticks and keeps
    // about 0.0067 s. The test is strict, so exactly one tick length waits for the next call.
    while (m_fAccumulator > m_fTickLength) {
        m_fAccumulator -= m_fTickLength;
        tick();
    }
}

void TXParticleSystem::tick()
{
    auto* c = static_cast<TXRunningParticleEffectContainer*>(m_running.getFirst());
    while (c != nullptr) {
        // next is read first because tickEffect may kill c and move it onto the free list, which
        // relinks it.
        auto* next = static_cast<TXRunningParticleEffectContainer*>(c->getNext());
        tickEffect(c);
        c = next;
    }
    // The walk goes downward so a removed particle's slot receives one already ticked; particles
    // emitted this tick also age in it.
    for (int i = m_iLiveCount - 1; i >= 0; --i)
        tickParticle(i);
}

void TXParticleSystem::tickEffect(TXRunningParticleEffectContainer* c)
{
    TXRunningParticleEffect& e = c->effect;
    const TXParticleEffect& d = *e.definition;
    // An ended effect (elapsed -1, set by endEffect) or one past its duration (-1 means endless)
    // emits no more. It is killed once its particles are gone.
    if (e.elapsed == -1 || (d.duration != -1 && e.elapsed >= d.duration)) {
        if (e.liveCount == 0)
            killRunningEffect(c, false);
        return;
    }
    // A frozen effect neither emits nor advances any window counter or elapsed.
    if (e.runState != TXRunningParticleEffect::kRunning)
        return;
    for (size_t i = 0; i < d.emitters.size(); ++i) {
        const TXParticleEmitter& em = d.emitters[i];
        TXRunningParticleEffect::WindowState& s = e.emitterStates[i];
        closeWindow(s, em.duration, em.repeatDelay);
        if (windowOpen(s, em.duration)) {
            int n = -1;
            if (e.emissionCallback != nullptr)
                n = e.emissionCallback(&e, static_cast<int>(i), &em, e.emissionData);
            if (n < 0)
                n = em.period != 0 && (s.counter - s.start) % em.period == 0 ? em.perEmission : 0;
            for (int k = 0; k < n; ++k)
                emit(e, static_cast<int>(i));
        }
        ++s.counter;
    }
    // Force windows only advance here; tickParticle reads them.
    for (size_t j = 0; j < e.forceStates.size(); ++j) {
        closeWindow(e.forceStates[j], d.forces[j].duration, d.forces[j].repeatDelay);
        ++e.forceStates[j].counter;
    }
    ++e.elapsed;
}

void TXParticleSystem::emit(TXRunningParticleEffect& e, int emitterIndex)
{
    const TXParticleEmitter& em = e.definition->emitters[static_cast<size_t>(emitterIndex)];
    // The spawn point is kept in emitter space as the particle's position.
    const TXVector3 point = em.getPointOnEmitter();
    TXParticleWorldFrame* frame = nullptr;
    // A world-frame particle records where and how the effect sat at birth, so later moves of the
    // effect or its parent do not carry it along.
    if (em.flags & TXParticleEmitter::kWorldFrame) {
        frame = new TXParticleWorldFrame;
        if (frame != nullptr) {
            const TXVector3 local = e.position + e.matrix.transformPoint(point);
            if ((e.effectFlags & TXRunningParticleEffect::kAttached) && e.parent != nullptr) {
                const TXMatrix44 rotation = TXParticleSystem::parentFrame(*e.parent);
                // inverse undoes only the parent rotation; tickParticle uses it to turn
                // world-frame force vectors.
                frame->inverse.setInverse(rotation);
                frame->anchor = e.parent->getWorldMatrix().transformPoint(local);
                frame->frame = rotation * e.matrix;
            } else {
                frame->anchor = local;
                if ((e.effectFlags & TXRunningParticleEffect::kFollowPositionOnly)
                    && e.parent != nullptr)
                    frame->anchor += e.parent->getWorldPosition();
                frame->frame = e.matrix;
            }
        }
    }
    TXVector3 velocity = em.baseVelocity;
    // Each axis is offset by (2u - 1) times its spread, so u near 0.5 keeps the base velocity.
    velocity.x += (2.0f * unitRandom() - 1.0f) * em.velocitySpread.x;
    velocity.y += (2.0f * unitRandom() - 1.0f) * em.velocitySpread.y;
    velocity.z += (2.0f * unitRandom() - 1.0f) * em.velocitySpread.z;
    const float angle = (em.flags & TXParticleEmitter::kRandomRotation)
        ? static_cast<float>(TXUtil::randomInt(1000)) / 1000.0f * 360.0f
        : 0.0f;
    const int startImage = (em.flags & TXParticleEmitter::kRandomStartImage) && em.imageCount != 0
        ? static_cast<int>(TXUtil::randomInt(static_cast<unsigned>(em.imageCount)))
        : 0;
    // The random draws above happen even when the particle is then dropped.
    if (m_iLiveCount >= m_iCapacity) {
        delete frame; // a full pool drops the particle
        return;
    }
    TXParticle& p = m_particles[static_cast<size_t>(m_iLiveCount++)];
    // The particle is appended at the end of the packed pool with age 0, and it owns its frame.
    p = TXParticle {0, point, velocity, angle, startImage, emitterIndex, frame, &e};
    ++e.liveCount;
}

void TXParticleSystem::tickParticle(int index)
{
    TXParticle& p = m_particles[static_cast<size_t>(index)];
    TXRunningParticleEffect& e = *p.owner;
    // A frozen owner stops its particles' ageing, forces and motion.
    if (e.runState == TXRunningParticleEffect::kFrozen)
        return;
    ++p.age;
    const TXParticleEffect& d = *e.definition;
    if (p.emitterIndex < 0 || static_cast<size_t>(p.emitterIndex) >= d.emitters.size()) {
        removeParticle(index);
        return;
    }
    const TXParticleEmitter& em = d.emitters[static_cast<size_t>(p.emitterIndex)];
    // Life is counted in ticks. With kAnimateImages and kDieAfterImages but no kLoopImages, the
    // particle also dies when it runs past its last image, e.g. ticksPerImage 4, three images and
    // age 12 give image 3, so it dies.
    bool dies = p.age >= em.life;
    const uint32_t imageFlags = em.flags
        & (TXParticleEmitter::kAnimateImages | TXParticleEmitter::kLoopImages
            | TXParticleEmitter::kDieAfterImages);
    if (imageFlags == (TXParticleEmitter::kAnimateImages | TXParticleEmitter::kDieAfterImages)) {
        int image = p.age / std::max<int>(em.ticksPerImage, 1);
        if (em.flags & TXParticleEmitter::kRandomStartImage)
            image += p.startImage;
        dies = dies || image >= em.imageCount;
    }
    if (dies) {
        removeParticle(index);
        return;
    }
    // At most 16 forces can act, one per forceMask bit, and each only while its window is open.
    for (size_t j = 0; j < d.forces.size() && j < 16; ++j) {
        const TXParticleForce& f = d.forces[j];
        if (!(em.forceMask & (1u << j)) || !windowOpen(e.forceStates[j], f.duration))
            continue;
        // An attractor pulls toward point a along the unit direction with strength / max(r², 1),
        // so within distance 1 the pull does not grow; e.g. r² = 4 adds a quarter of strength. A
        // near-zero distance is skipped to avoid dividing by zero.
        if (f.type == TXParticleForce::kAttractor) {
            const TXVector3 toPoint = f.a - p.position;
            const float r2 = toPoint.lengthSquared();
            if (r2 > 1.1920929e-7f)
                p.velocity += toPoint * (1.0f / std::sqrt(r2)) * (f.strength / std::max(r2, 1.0f));
            continue;
        }
        // A box force acts only inside the box from a to b. Constant forces always act, and other
        // types are ignored here.
        if (f.type == TXParticleForce::kBoxForce) {
            const TXVector3& q = p.position;
            const bool inside = q.x >= f.a.x && q.x <= f.b.x && q.y >= f.a.y && q.y <= f.b.y
                && q.z >= f.a.z && q.z <= f.b.z;
            if (!inside)
                continue;
        } else if (f.type != TXParticleForce::kConstantForce) {
            continue;
        }
        TXVector3 v = f.vector;
        // A world-frame force uses its vector turned by the particle's own stored inverse, or else
        // the effect-space vector kept in its force state.
        if (f.worldFrame) {
            if (p.worldFrame != nullptr)
                v = p.worldFrame->inverse.transformPoint(v);
            else if (e.forceStates[j].frame != nullptr)
                v = e.forceStates[j].frame->anchor;
        }
        // The force either changes the velocity or moves the particle directly, once per tick.
        if (f.actsOnVelocity)
            p.velocity += v;
        else
            p.position += v;
    }
    p.position += p.velocity;
    // Planes reflect particles. The axis is the first non-zero component of b, the plane sits at a
    // on that axis, and b's side of the plane is forbidden.
    for (size_t j = 0; j < d.planes.size() && j < 16; ++j) {
        const TXParticleForce& plane = d.planes[j];
        if (!(em.planeMask & (1u << j)) || !planeActs(plane)
            || plane.type != TXParticleForce::kPlane)
            continue;
        int axis = -1;
        for (int k = 0; k < 3 && axis < 0; ++k) {
            if (plane.b[k] != 0.0f)
                axis = k;
        }
        if (axis < 0)
            continue;
        const float a = plane.a[axis];
        const float b = plane.b[axis];
        float& q = p.position[axis];
        // A particle on that side is mirrored back across the plane, its velocity is scaled by
        // strength, and its component on the axis is reversed; e.g. with a 0 and b 1, q 0.3
        // becomes -0.3.
        if ((b > a && q > a) || (b < a && q < a)) {
            q = 2.0f * a - q;
            p.velocity *= plane.strength;
            p.velocity[axis] = -p.velocity[axis];
        }
    }
}

} // namespace tarnex
