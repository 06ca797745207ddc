#pragma once
// Runs the 3-D particle effects: a table of effect definitions, one pool
// of particles shared by every effect, and the running effects, each a
// scene node that can hang below another node and follow it. The
// simulation advances in fixed ticks taken from the accumulated frame time;
// drawing is a pass of its own after the scene. Game thread only.

#include "engine/tx2d/TXRenderBatch.h"
#include "engine/txmath/TXMatrix44.h"
#include "engine/txmath/TXVector3.h"
#include "engine/txparticle/TXParticleEffect.h"
#include "engine/txscene/TXGraphObject.h"
#include "engine/txutility/TXLinkedList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarnex {

class TXGraphics;
class TXSceneGraph;
class TXParticleSystem;
class TXRunningParticleEffectContainer;

struct TXParticleWorldFrame {
    TXMatrix44 frame; // A
    TXVector3 anchor;
    TXMatrix44 inverse; // B
};

class TXRunningParticleEffect;

struct TXParticle {
    int32_t age = 0;
    TXVector3 position; // emitter space
    TXVector3 velocity; // per tick
    float angle = 0.0f; // degrees
    int32_t startImage = 0;
    int32_t emitterIndex = 0;
    TXParticleWorldFrame* worldFrame = nullptr; // owned; world-frame emitters only
    TXRunningParticleEffect* owner = nullptr;
};

class TXRunningParticleEffect : public TXGraphObject {
public:
    enum Flags : uint32_t { kAttached = 1, kTint = 4, kFollowPositionOnly = 8 };
    enum RunState : int32_t { kFrozen = 0, kRunning = 2 };
    using EndCallback = void (*)(TXRunningParticleEffect* effect, void* data);
    using EmissionCallback = int (*)(TXRunningParticleEffect* effect, int emitterIndex,
        const TXParticleEmitter* emitter, void* data);

    struct WindowState {
        int16_t repeats = 0;
        int16_t counter = 0;
        int16_t start = 0;
    };
    struct ForceState : WindowState {
        std::unique_ptr<TXParticleWorldFrame> frame; // inverse and vector in effect space
    };

    TXRunningParticleEffect()
        : TXGraphObject(nullptr, 0)
    {
    }
    // Detaches the node and kills the effect; its container is reused.
    void destroy() override;
    void updateDownwardPass(float dt, unsigned mask) override;

    bool inUse = false;
    int32_t effectIndex = -1;
    TXVector3 position;
    TXMatrix44 matrix;
    TXVector3 scale {1, 1, 1};
    uint8_t tint[3] = {255, 255, 255};
    TXParticleEffect* definition = nullptr;
    std::vector<WindowState> emitterStates;
    std::vector<ForceState> forceStates;
    std::vector<WindowState> planeStates;
    int32_t elapsed = 0;
    int32_t liveCount = 0;
    uint32_t effectFlags = 0;
    TXGraphObject* parent = nullptr;
    EndCallback endCallback = nullptr;
    void* endData = nullptr;
    EmissionCallback emissionCallback = nullptr;
    void* emissionData = nullptr;
    int32_t runState = kRunning;
    TXParticleSystem* system = nullptr;
    TXRunningParticleEffectContainer* container = nullptr;
};

class TXRunningParticleEffectContainer : public TXLinkedList::Node {
public:
    TXRunningParticleEffect effect;
};

class TXParticleSystem {
public:
    enum Flags : uint32_t { kDepthTest = 1, kDepthWrite = 2, kStartById = 4 };
    static constexpr float kTickLength = 0.0166667f;
    static constexpr int kFreeContainers = 50;

    TXParticleSystem(TXGraphics* graphics, TXSceneGraph* scene, int capacity);
    virtual ~TXParticleSystem();
    TXParticleSystem(const TXParticleSystem&) = delete;
    TXParticleSystem& operator=(const TXParticleSystem&) = delete;

    void initSystem(int capacity);
    void initEffectTable(int count);
    void initRunningEffectTable();
    // Fills definition `index` from an effect file in memory (size bytes);
    // false (definition left empty) for a damaged file or a bad index.
    bool loadEffect(int index, unsigned id, const uint8_t* bytes, size_t size, TDravo* sprite);
    // Starts the effect (by id with kStartById, else by index) at `position`
    // with `matrix`, below `parent` when given. Null for an unknown effect.
    TXRunningParticleEffect* startEffect(
        const TXVector3& position, const TXMatrix44& matrix, unsigned idOrIndex, void* parent);
    void endEffect(TXRunningParticleEffect* effect);
    void killRunningEffect(TXRunningParticleEffectContainer* container, bool deleteContainer);
    void resetSystem();
    void update(float seconds);
    void draw(TXRunningParticleEffect* onlyThis);

    static int qsortFunc(const void* a, const void* b);
    // The rotation of a node's world frame: columns up x direction, up and
    // direction.
    static TXMatrix44 parentFrame(const TXGraphObject& node);

    uint32_t flags = 0;
    float defaultScale = 1.0f;
    int getLiveCount() const { return m_iLiveCount; }
    int getCapacity() const { return m_iCapacity; }
    const TXParticle& getParticle(int i) const { return m_particles[static_cast<size_t>(i)]; }
    const TXLinkedList& getRunning() const { return m_running; }
    const TXLinkedList& getFree() const { return m_free; }
    TXParticleEffect* getDefinition(int i)
    {
        return i >= 0 && i < m_iEffectCount ? &m_effects[static_cast<size_t>(i)] : nullptr;
    }
    float getAccumulator() const { return m_fAccumulator; }
    TXRenderBatch& getRenderBatch() { return m_batch; }

private:
    void tick();
    void tickEffect(TXRunningParticleEffectContainer* container);
    void tickParticle(int index);
    void emit(TXRunningParticleEffect& effect, int emitterIndex);
    void removeParticle(int index);
    bool visibleInScene(const TXRunningParticleEffect& effect) const;

    std::unique_ptr<TXParticle[]> m_particles;
    std::unique_ptr<TXParticle*[]> m_sorted;
    int m_iCapacity = 0;
    int m_iLiveCount = 0;
    TXLinkedList m_running;
    TXLinkedList m_free;
    std::unique_ptr<TXParticleEffect[]> m_effects;
    std::unique_ptr<uint32_t[]> m_ids;
    int m_iEffectCount = 0;
    TXGraphics* m_pGraphics;
    TXSceneGraph* m_pScene;
    TXMatrix44 m_billboard;
    TXVector3 m_square[4];
    uint8_t m_squareIndices[4] = {0, 1, 3, 2};
    TXRenderBatch m_batch;
    float m_fAccumulator = 0.0f;
    float m_fTickLength = kTickLength;
    float m_fSpriteUnit = 0.0078125f;
};

} // namespace tarnex
