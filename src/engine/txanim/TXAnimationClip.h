#pragma once
// The animation records of one model file as sampled channels grouped by
// the node they animate, and the numbered clips of a collection.

#include "engine/txanim/TXAnimationChannel.h"
#include "engine/txutility/TXRefObject.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

namespace tarnex {

class TX3DFile;
class TXAnimator;

class TXAnimationClip : public TXRefObject {
public:
    using ApplyFn = void (*)(const TXAnimationChannel& channel, TXAnimator& animator, float weight);
    struct ClipNode {
        uint32_t nodeId = 0;
        std::vector<TXAnimationChannel*> channels; // owned
        std::vector<ApplyFn> apply;
    };

    TXAnimationClip() = default;
    ~TXAnimationClip() override;
    TXAnimationClip(const TXAnimationClip&) = delete;
    TXAnimationClip& operator=(const TXAnimationClip&) = delete;

    // One clip node per animation record of the file, in file order;
    // channels of an unknown kind or without their keys are left out.
    void init(const TX3DFile* file);
    int findClipById(unsigned id) const;
    void setCurrentFrame(float frame);
    void updateAnimator(TXAnimator* animator, int row, float weight) const;

    uint32_t getFrameCount() const { return m_uFrameCount; }
    size_t getClipNodeCount() const { return m_nodes.size(); }
    const ClipNode& getClipNode(size_t i) const { return m_nodes[i]; }

    static void animateTranslation(const TXAnimationChannel& c, TXAnimator& a, float weight);
    static void animateRotation(const TXAnimationChannel& c, TXAnimator& a, float weight);
    static void animateScale(const TXAnimationChannel& c, TXAnimator& a, float weight);

private:
    void clear();

    uint32_t m_uFrameCount = 0;
    std::vector<ClipNode> m_nodes;
};

// Clips numbered 0, 1, 2 ... in the order added, each with a default loop count.
class TXAnimationCollection : public TXRefObject {
public:
    TXAnimationCollection() = default;
    ~TXAnimationCollection() override;
    TXAnimationCollection(const TXAnimationCollection&) = delete;
    TXAnimationCollection& operator=(const TXAnimationCollection&) = delete;

    // Takes a reference to the clip (null keeps the number with no clip).
    void addAnimation(TXAnimationClip* clip, int loops);
    // Rebuilds the index; call after the last addAnimation.
    void finalize();

    size_t getCount() const { return m_index.size(); }
    TXAnimationClip* getClip(unsigned key) const;
    int getLoops(unsigned key) const;

private:
    struct Entry {
        TXAnimationClip* clip;
        int32_t loops;
    };
    std::list<Entry> m_entries; // newest first
    std::vector<Entry*> m_index;
};

} // namespace tarnex
