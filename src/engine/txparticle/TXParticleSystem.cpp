/*
 * Owns the particle pool, the effect definitions and two intrusive lists of effect containers,
 * running and free, and moves containers between them. startEffect takes a container from the free
 * list or allocates one, puts it on the running list, resets its per-emitter, per-plane and
 * per-force window states, and can hang it below a scene node. killRunningEffect removes the
 * effect's particles, runs its end callback, detaches it, and either hands the container back to
 * the free list or deletes it. Live particles stay packed in the first m_iLiveCount slots, because
 * removeParticle fills a hole with the last particle. loadEffect rejects every index until
 * initEffectTable has sized the table.
 */
#include "engine/txparticle/TXParticleSystem.h"

#include "engine/tx2d/TDravo.h"
#include "engine/txscene/TXSceneGraph.h"
#include "engine/txutility/TXUtil.h"

#include <algorithm>

namespace tarnex {

TXMatrix44 TXParticleSystem::parentFrame(const TXGraphObject& node)
{
    // Drawing, emission and the force refresh below all use this, so an attached effect gets the
    // same rotation in all three.
    return TXMatrix44::fromFrame(node.getWorldDirection(), node.getWorldUp());
}

// Going through killRunningEffect with false puts the container back on the free list; an effect
// with no system or no container is only unhooked from the scene.
void TXRunningParticleEffect::destroy()
{
    if (system != nullptr && container != nullptr)
        system->killRunningEffect(container, false);
    else
        detachFromParent();
}

void TXRunningParticleEffect::updateDownwardPass(float dt, unsigned mask)
{
    // This runs only when the pass carries a transform change and the effect hangs below a node.
    // Each world-frame force is then re-expressed in effect space under the parent's current
    // rotation. The loop stops at the shorter of the state array and the definition array.
    if ((m_uDirty & mask & kDirtyTransform) && parent != nullptr && definition != nullptr) {
        const TXMatrix44 rotation = TXParticleSystem::parentFrame(*parent);
        for (size_t j = 0; j < forceStates.size() && j < definition->forces.size(); ++j) {
            if (forceStates[j].frame == nullptr)
                continue;
            TXParticleWorldFrame& f = *forceStates[j].frame;
            // rotation * matrix is the effect's full world rotation. Its inverse carries the force
            // vector from world space into effect space; startEffect sets the same value from
            // matrix alone.
            f.inverse.setInverse(rotation * matrix);
            f.anchor = f.inverse.transformPoint(definition->forces[j].vector);
        }
    }
    TXGraphObject::updateDownwardPass(dt, mask);
}

TXParticleSystem::TXParticleSystem(TXGraphics* graphics, TXSceneGraph* scene, int capacity)
    : m_pGraphics(graphics)
    , m_pScene(scene)
{
    initSystem(capacity);
}

TXParticleSystem::~TXParticleSystem()
{
    // Each call unlinks c from m_running, so the loop ends; true deletes the containers instead of
    // recycling them into m_free.
    while (auto* c = static_cast<TXRunningParticleEffectContainer*>(m_running.getFirst()))
        killRunningEffect(c, true);
    m_free.clear(true);
    // Frees the world frames of any particles still counted live. Each particle holds its frame
    // through a raw pointer, so destroying the array would not free them.
    for (int i = 0; i < m_iLiveCount; ++i)
        delete m_particles[static_cast<size_t>(i)].worldFrame;
}

void TXParticleSystem::initSystem(int capacity)
{
    m_billboard.setIdentity();
    // Adds depth test and depth write to whatever flags already holds; no bit is cleared.
    flags |= kDepthTest | kDepthWrite;
    // A negative capacity counts as zero, which leaves no pool, so every emit drops its particle.
    const int wanted = std::max(capacity, 0);
    if (wanted != m_iCapacity) {
        // Frames are freed before the array is replaced, because TXParticle holds them only as raw
        // pointers.
        for (int i = 0; i < m_iLiveCount; ++i)
            delete m_particles[static_cast<size_t>(i)].worldFrame;
        m_particles.reset(wanted > 0 ? new TXParticle[static_cast<size_t>(wanted)] : nullptr);
        m_sorted.reset(wanted > 0 ? new TXParticle*[static_cast<size_t>(wanted)] : nullptr);
        // Capacity stays zero unless both arrays exist, so emit's capacity check never indexes a
        // missing array.
        m_iCapacity = m_particles != nullptr && m_sorted != nullptr ? wanted : 0;
        m_iLiveCount = 0;
    }
    // When the pool was replaced, m_iLiveCount is already zero, so killing the old effects removes
    // no particles; the free list is then topped back up.
    initRunningEffectTable();
    m_batch.init(TXRenderBatch::kTriangles, 1000);
}

void TXParticleSystem::initEffectTable(int count)
{
    const int n = std::max(count, 0);
    m_effects.reset(n > 0 ? new TXParticleEffect[static_cast<size_t>(n)] : nullptr);
    // The ids are zero-filled; the definitions come from TXParticleEffect's own construction.
    m_ids.reset(n > 0 ? new uint32_t[static_cast<size_t>(n)]() : nullptr);
    // The count is zero when either array is missing, which makes loadEffect and getDefinition
    // reject every index.
    m_iEffectCount = m_effects != nullptr && m_ids != nullptr ? n : 0;
}

void TXParticleSystem::initRunningEffectTable()
{
    // Kills every running effect into the free list, keeping the containers rather than deleting
    // them, then tops the free list up to kFreeContainers. Extra containers already on the list
    // stay there.
    while (auto* c = static_cast<TXRunningParticleEffectContainer*>(m_running.getFirst()))
        killRunningEffect(c, false);
    while (m_free.getCount() < static_cast<uint32_t>(kFreeContainers)) {
        auto* c = new TXRunningParticleEffectContainer;
        if (c == nullptr)
            break;
        m_free.insertLast(c);
    }
}

bool TXParticleSystem::loadEffect(
    int index, unsigned id, const uint8_t* bytes, size_t size, TDravo* sprite)
{
    if (index < 0 || index >= m_iEffectCount)
        return false;
    // The id is stored and the sprite set before loading, so a failed load still leaves this id
    // pointing at the slot.
    m_ids[static_cast<size_t>(index)] = id;
    TXParticleEffect& effect = m_effects[static_cast<size_t>(index)];
    effect.setSprite(sprite);
    return effect.load(bytes, size);
}

void TXParticleSystem::resetSystem()
{
    for (int i = 0; i < m_iLiveCount; ++i) {
        // The pointer must be nulled. initRunningEffectTable below still sees the old
        // m_iLiveCount, and its killRunningEffect calls remove these particles through
        // removeParticle, which deletes the frame pointer again.
        delete m_particles[static_cast<size_t>(i)].worldFrame;
        m_particles[static_cast<size_t>(i)].worldFrame = nullptr;
    }
    initRunningEffectTable();
    m_iLiveCount = 0;
}

TXRunningParticleEffect* TXParticleSystem::startEffect(
    const TXVector3& position, const TXMatrix44& matrix, unsigned idOrIndex, void* parentNode)
{
    // Without kStartById the value is the table index; a value above INT_MAX turns negative here
    // and is rejected below.
    int index = static_cast<int>(idOrIndex);
    if (flags & kStartById) {
        index = -1;
        // Linear search; when ids repeat, the lowest index wins.
        for (int i = 0; i < m_iEffectCount && index < 0; ++i) {
            if (m_ids[static_cast<size_t>(i)] == idOrIndex)
                index = i;
        }
    }
    if (index < 0 || index >= m_iEffectCount)
        return nullptr; // no such effect: nothing starts
    // The free list is only a cache. When it is empty a new container is allocated, so the number
    // of running effects has no fixed limit.
    auto* container = static_cast<TXRunningParticleEffectContainer*>(m_free.removeFirst());
    if (container == nullptr)
        container = new TXRunningParticleEffectContainer;
    if (container == nullptr)
        return nullptr;
    m_running.insertLast(container);
    TXRunningParticleEffect& e = container->effect;
    TXParticleEffect& definition = m_effects[static_cast<size_t>(index)];
    e.inUse = true;
    e.runState = TXRunningParticleEffect::kRunning;
    e.effectFlags = 0;
    e.endCallback = nullptr;
    e.emissionCallback = nullptr;
    e.effectIndex = index;
    e.position = position;
    e.matrix = matrix;
    e.elapsed = 0;
    e.liveCount = 0;
    e.definition = &definition;
    // defaultScale is applied to every axis, e.g. 2.0 gives {2, 2, 2}.
    e.scale = TXVector3 {1, 1, 1} * defaultScale;
    e.system = this;
    e.container = container;
    e.parent = nullptr;
    e.setEnabled(true);
    if (parentNode != nullptr) {
        auto* parent = static_cast<TXGraphObject*>(parentNode);
        // kAttached makes draw and emit follow the parent's position and rotation.
        e.effectFlags |= TXRunningParticleEffect::kAttached;
        parent->addChild(&e);
        e.parent = parent;
    }
    // Every emitter and plane window starts at counter 0 and opens once the counter reaches
    // startDelay; the repeat count comes from the definition.
    e.emitterStates.assign(definition.emitters.size(), {});
    for (size_t i = 0; i < definition.emitters.size(); ++i) {
        const TXParticleEmitter& em = definition.emitters[i];
        e.emitterStates[i] = {em.repeatCount, 0, static_cast<int16_t>(em.startDelay)};
    }
    e.planeStates.assign(definition.planes.size(), {});
    for (size_t i = 0; i < definition.planes.size(); ++i) {
        const TXParticleForce& p = definition.planes[i];
        e.planeStates[i] = {p.repeatCount, 0, static_cast<int16_t>(p.startDelay)};
    }
    // The code uses clear then resize rather than assign, because ForceState holds a unique_ptr
    // and cannot be copied. Clearing also drops any frames left from the container's last use.
    e.forceStates.clear();
    e.forceStates.resize(definition.forces.size());
    for (size_t i = 0; i < definition.forces.size(); ++i) {
        const TXParticleForce& f = definition.forces[i];
        auto& state = e.forceStates[i];
        state.repeats = f.repeatCount;
        state.counter = 0;
        state.start = static_cast<int16_t>(f.startDelay);
        if (f.worldFrame) {
            state.frame = std::make_unique<TXParticleWorldFrame>();
            // This uses matrix alone; for an attached effect, updateDownwardPass later folds in
            // the parent's rotation when a transform change reaches it.
            state.frame->inverse.setInverse(matrix);
            state.frame->anchor = state.frame->inverse.transformPoint(f.vector);
        }
    }
    e.update(0.0f, TXGraphObject::kAllBits);
    e.setEnabled(true);
    return &e;
}

// Visible means this node and every ancestor are enabled and the topmost ancestor is the scene
// root. An effect hung below nothing counts as visible, and so does any chain when there is no
// scene.
bool TXParticleSystem::visibleInScene(const TXRunningParticleEffect& e) const
{
    if (!e.isEnabled())
        return false;
    const TXGraphObject* n = e.getParent();
    if (n == nullptr)
        return true;
    const TXGraphObject* top = n;
    for (; n != nullptr; n = n->getParent()) {
        if (!n->isEnabled())
            return false;
        top = n;
    }
    return m_pScene == nullptr || top == m_pScene->getRoot();
}

void TXParticleSystem::endEffect(TXRunningParticleEffect* e)
{
    if (e == nullptr || !e->inUse)
        return;
    // A running effect in view stops emitting and is killed by tickEffect once its last particle
    // dies. Frozen particles never age, so a frozen effect is killed at once, as is one out of
    // view.
    if (e->runState != 0 && visibleInScene(*e))
        e->elapsed = -1;
    else
        killRunningEffect(e->container, false);
}

void TXParticleSystem::removeParticle(int index)
{
    // Precondition: 0 <= index < m_iLiveCount. The last particle is copied into the hole and its
    // old slot's frame pointer is cleared, so the frame changes owner instead of being freed
    // twice. For example, with 5 live, removing 1 moves particle 4 to slot 1 and leaves 4 live.
    TXParticle& p = m_particles[static_cast<size_t>(index)];
    delete p.worldFrame;
    if (p.owner != nullptr)
        --p.owner->liveCount;
    p = m_particles[static_cast<size_t>(m_iLiveCount - 1)];
    m_particles[static_cast<size_t>(m_iLiveCount - 1)].worldFrame = nullptr;
    --m_iLiveCount;
}

void TXParticleSystem::killRunningEffect(TXRunningParticleEffectContainer* c, bool deleteContainer)
{
    // A null container or one already killed is ignored, so a second kill does nothing.
    if (c == nullptr || !c->effect.inUse)
        return;
    TXRunningParticleEffect& e = c->effect;
    // The walk goes downward because removeParticle moves the last particle into slot i, and that
    // particle has then already been checked.
    for (int i = m_iLiveCount - 1; i >= 0; --i) {
        if (m_particles[static_cast<size_t>(i)].owner == &e)
            removeParticle(i);
    }
    // The callback runs after the effect's particles are gone, but before the effect is detached
    // and marked unused.
    if (e.endCallback != nullptr)
        e.endCallback(&e, e.endData);
    e.detachFromParent();
    m_running.remove(c);
    e.inUse = false;
    e.parent = nullptr;
    // Clearing the force states frees their world frames.
    e.forceStates.clear();
    e.emitterStates.clear();
    e.planeStates.clear();
    if (deleteContainer)
        delete c;
    else
        m_free.insertLast(c);
}

} // namespace tarnex
