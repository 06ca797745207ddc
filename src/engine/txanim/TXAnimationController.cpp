/*
 * Owns the layers and the animator list of one controller, and routes clip samples to animators.
 * When an animator is added it gets a table of the node row it matches in every clip of the
 * collection. update runs each layer between preBlend and postBlend on all animators. The layers
 * call back into updateNodesMappedToClip, which samples a clip at a frame and feeds the mapped
 * animators with a weight.
 */
#include "engine/txanim/TXAnimationController.h"

#include "engine/txanim/TXAnimationClip.h"
#include "engine/txanim/TXAnimator.h"

#include <algorithm>
#include <cstddef>

namespace tarnex {

TXAnimationController::TXAnimationController(TXAnimationCollection* collection, int layerCount)
    : m_pCollection(collection)
{
    if (m_pCollection != nullptr)
        m_pCollection->addRef();
    // A negative layer count makes no layers.
    for (int i = 0; i < std::max(layerCount, 0); ++i)
        m_layers.push_back(new TXAnimationLayer);
    if (!m_layers.empty()) {
        // The other layers start at weight 0, so they add nothing until their weight is raised.
        m_layers[0]->weight = 1.0f;
        m_layers[0]->targetWeight = 1.0f;
    }
}

TXAnimationController::~TXAnimationController()
{
    for (AnimatorEntry& e : m_animators) {
        if (e.owned)
            delete e.animator;
    }
    for (TXAnimationLayer* layer : m_layers)
        delete layer;
    if (m_pCollection != nullptr)
        m_pCollection->release();
}

void TXAnimationController::addAnimator(TXAnimator* animator, bool owned)
{
    if (animator == nullptr)
        return;
    // An animator already present is ignored, whatever `owned` says.
    for (const AnimatorEntry& e : m_animators) {
        if (e.animator == animator)
            return;
    }
    AnimatorEntry entry {animator, owned, {}};
    const size_t clips = m_pCollection != nullptr ? m_pCollection->getCount() : 0;
    // Rows are worked out once, here, against the clips counted now; a clip added to the
    // collection later has no row for this animator.
    for (size_t i = 0; i < clips; ++i) {
        const TXAnimationClip* clip = m_pCollection->getClip(static_cast<unsigned>(i));
        entry.rows.push_back(
            static_cast<int16_t>(clip != nullptr ? clip->findClipById(animator->getNodeId()) : -1));
    }
    m_animators.insert(m_animators.begin(), std::move(entry));
}

void TXAnimationController::removeAnimator(TXAnimator* animator)
{
    for (auto it = m_animators.begin(); it != m_animators.end(); ++it) {
        if (it->animator != animator)
            continue;
        // Only the first matching entry is removed, and its animator is deleted only if the entry
        // owns it.
        if (it->owned)
            delete it->animator;
        m_animators.erase(it);
        return;
    }
}

void TXAnimationController::populateAnimationSetupData(
    unsigned key, AnimationSetupData* setup) const
{
    if (setup == nullptr)
        return;
    *setup = AnimationSetupData {};
    setup->loops = m_pCollection != nullptr ? m_pCollection->getLoops(key) : 0;
}

void TXAnimationController::pushAnimation(
    unsigned key, const AnimationSetupData* setup, int layer, unsigned flags)
{
    if (setup == nullptr || layer < 0 || static_cast<size_t>(layer) >= m_layers.size()
        || m_pCollection == nullptr || key >= m_pCollection->getCount())
        return;
    m_layers[static_cast<size_t>(layer)]->pushActiveAnimation(key, *setup, flags);
}

void TXAnimationController::update(float seconds)
{
    // For each layer, every animator starts a blend for that layer, the layer feeds samples
    // through updateNodesMappedToClip, and every animator folds the result in at the layer's
    // weight; finalize runs once after all layers.
    for (size_t i = 0; i < m_layers.size(); ++i) {
        const int layer = static_cast<int>(i);
        for (AnimatorEntry& e : m_animators)
            e.animator->preBlend(layer);
        m_layers[i]->update(seconds, *this);
        for (AnimatorEntry& e : m_animators)
            e.animator->postBlend(layer, TXAnimator::kWeighted, m_layers[i]->weight);
    }
    for (AnimatorEntry& e : m_animators)
        e.animator->finalize();
}

float TXAnimationController::getAnimationFrame(unsigned key) const
{
    for (const TXAnimationLayer* layer : m_layers) {
        // Only active lists are searched, layers in order and newest first, so fading animations
        // and unknown keys give 0.
        for (const TXAnimationLayer::AnimInfo* info : layer->getActiveList()) {
            if (info->key == key)
                return info->frame;
        }
    }
    return 0.0f;
}

TXAnimationLayer* TXAnimationController::getLayer(unsigned i)
{
    return i < m_layers.size() ? m_layers[i] : nullptr;
}

float TXAnimationController::getClipFrameCount(unsigned key) const
{
    const TXAnimationClip* clip = m_pCollection != nullptr ? m_pCollection->getClip(key) : nullptr;
    // A missing clip counts as 0 frames.
    return clip != nullptr ? static_cast<float>(clip->getFrameCount()) : 0.0f;
}

void TXAnimationController::updateNodesMappedToClip(unsigned key, float frame, float weight)
{
    TXAnimationClip* clip = m_pCollection != nullptr ? m_pCollection->getClip(key) : nullptr;
    if (clip == nullptr)
        return;
    // The clip's channels are shared by every animation of this key, so the frame is set just
    // before each round of sampling.
    clip->setCurrentFrame(frame);
    for (AnimatorEntry& e : m_animators) {
        // Animators with no row for this key, or with no matching node (-1), are skipped.
        if (key < e.rows.size() && e.rows[key] >= 0)
            clip->updateAnimator(e.animator, e.rows[key], weight);
    }
}

} // namespace tarnex
