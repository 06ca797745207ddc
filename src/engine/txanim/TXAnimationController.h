#pragma once
// Plays clips of one collection on weighted layers: cross-fades, weights
// and speeds per animation, loop counting and callbacks near and at the
// end; drives a set of animators each update. Game thread only.

#include "engine/txmath/TXVector3.h"
#include "engine/txmath/TXVector4.h"

#include <cstdint>
#include <vector>

namespace tarnex {

class TXAnimationCollection;
class TXAnimationController;
class TXAnimator;

class TXAnimationLayer {
public:
    using EndCallback = void (*)(unsigned key, unsigned long argument1, unsigned long argument2);
    using NearEndCallback = void (*)(unsigned key, uint32_t value, float secondsPast);

    enum InfoFlags : uint32_t {
        kFinished = 1,
        kFadingOut = 2,
        kToFadingList = 4,
        kToRemove = 8,
        kEndFired = 0x1000,
        kNearEndFired = 0x2000
    };

    struct AnimInfo {
        AnimInfo* nextFree = nullptr;
        uint32_t key = 0;
        int32_t loops = 0; // 0 plays once; negative for ever; n more times
        float frame = 0.0f;
        float fps = 0.0f; // negative plays backwards
        float weight = 0.0f;
        float targetWeight = 0.0f;
        float blendTime = 0.0f;
        EndCallback endCallback = nullptr;
        NearEndCallback nearEndCallback = nullptr;
        unsigned long endArguments[2] = {};
        uint32_t nearEndValue = 0;
        float nearEndLead = 0.0f;
        uint32_t flags = 0;
    };

    struct SetupData;

    TXAnimationLayer() = default;
    ~TXAnimationLayer();
    TXAnimationLayer(const TXAnimationLayer&) = delete;
    TXAnimationLayer& operator=(const TXAnimationLayer&) = delete;

    void pushActiveAnimation(unsigned key, const SetupData& setup, unsigned flags);
    void update(float seconds, TXAnimationController& controller);

    // Newest first.
    const std::vector<AnimInfo*>& getActiveList() const { return m_active; }
    const std::vector<AnimInfo*>& getFadingList() const { return m_fading; }

    float weight = 0.0f;
    float targetWeight = 0.0f;
    float fadeTimeLeft = 0.0f;

    static constexpr int s_animInfoPoolGrowSize = 10;
    static constexpr int kMaxQueuedCallbacks = 5;

private:
    static AnimInfo* takeInfo();
    static void returnInfo(AnimInfo* info);
    void updateAnimList(
        std::vector<AnimInfo*>& list, float seconds, TXAnimationController& controller);
    unsigned updateAnim(AnimInfo& info, float seconds, TXAnimationController& controller);

    std::vector<AnimInfo*> m_active;
    std::vector<AnimInfo*> m_fading;

    static AnimInfo* s_pAnimInfoPool;
    static std::vector<AnimInfo*> s_pAnimInfoPoolSource;
};

struct TXAnimationLayer::SetupData {
    float startFrame = 0.0f;
    float fps = 30.0f;
    float weight = 1.0f;
    float blendTime = 0.2f;
    int32_t loops = 0;
    EndCallback endCallback = nullptr;
    NearEndCallback nearEndCallback = nullptr;
    const unsigned long* endArguments = nullptr; // two values, or null for 0 and 0
    const void* nearEndArguments = nullptr; // {uint32 value, float lead}, or null
};

class TXAnimationController {
public:
    using AnimationSetupData = TXAnimationLayer::SetupData;
    struct NearEndArguments {
        uint32_t value = 0;
        float leadSeconds = 0.0f;
    };
    enum PushFlags : unsigned {
        kFadeOutOthers = 1,
        kKeepFrame = 2,
        kKeepWeight = 4,
        kClearFadedCallbacks = 8
    };

    // Takes a reference to the collection; layer 0 starts at full weight.
    TXAnimationController(TXAnimationCollection* collection, int layerCount);
    ~TXAnimationController();
    TXAnimationController(const TXAnimationController&) = delete;
    TXAnimationController& operator=(const TXAnimationController&) = delete;

    // Adds an animator (once); `owned` animators are destroyed with their
    // entry, others (such as a skeleton's joints) are only let go.
    void addAnimator(TXAnimator* animator, bool owned = true);
    void removeAnimator(TXAnimator* animator);
    void populateAnimationSetupData(unsigned key, AnimationSetupData* setup) const;
    // Ignored for a layer or key that does not exist.
    void pushAnimation(unsigned key, const AnimationSetupData* setup, int layer, unsigned flags);
    void update(float seconds);
    float getAnimationFrame(unsigned key) const;
    TXAnimationLayer* getLayer(unsigned i);
    void updateNodesMappedToClip(unsigned key, float frame, float weight);
    TXAnimationCollection* getCollection() const { return m_pCollection; }
    float getClipFrameCount(unsigned key) const;

private:
    struct AnimatorEntry {
        TXAnimator* animator;
        bool owned;
        std::vector<int16_t> rows; // clip-node index per clip, or -1
    };

    TXAnimationCollection* m_pCollection;
    std::vector<TXAnimationLayer*> m_layers;
    std::vector<AnimatorEntry> m_animators; // newest first
};

} // namespace tarnex
