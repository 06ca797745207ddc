/*
 * Turns a model file's animation records into clip nodes of sampled channels, applies them to
 * animators, and keeps reference-counted clips in numbered collections. init builds one node per
 * record and pairs each channel with the static function that hands its value to an animator.
 * setCurrentFrame moves every channel to one frame, and updateAnimator then runs one node's pairs
 * with a weight. A collection stores its entries in a list so their addresses stay fixed, and
 * finalize builds the numbered index over them.
 */
#include "engine/txanim/TXAnimationClip.h"

#include "engine/txanim/TXAnimator.h"
#include "engine/txmodel/TX3DFile.h"
#include "engine/txmodel/TXAnimationSource.h"

#include <algorithm>
#include <cstddef>

namespace tarnex {

TXAnimationClip::~TXAnimationClip()
{
    clear();
}

void TXAnimationClip::clear()
{
    // Channels are owned by the clip and deleted here; apply entries are plain function pointers.
    for (ClipNode& n : m_nodes) {
        for (TXAnimationChannel* c : n.channels)
            delete c;
    }
    m_nodes.clear();
    m_uFrameCount = 0;
}

void TXAnimationClip::init(const TX3DFile* file)
{
    // Calling init again first drops the previous nodes and frame count.
    clear();
    if (file == nullptr)
        return;
    for (const TXAnimationSource* a : file->getAnimations()) {
        // A node is kept even when none of its channels survive, so node rows follow record order.
        ClipNode node;
        node.nodeId = a->targetNodeId;
        for (size_t i = 0; i < a->getChannelCount(); ++i) {
            const TXAnimChannelSource& source = a->getChannel(i);
            TXAnimationChannel* channel = nullptr;
            ApplyFn apply = nullptr;
            switch (source.getKind()) {
            case TXAnimChannelSource::kTranslation:
                channel = TXAnimationFrameXYZ::create(source);
                apply = &animateTranslation;
                break;
            case TXAnimChannelSource::kRotation:
                channel = TXAnimationFrameQ::create(source);
                apply = &animateRotation;
                break;
            case TXAnimChannelSource::kScale:
                channel = TXAnimationFrameXYZ::create(source);
                apply = &animateScale;
                break;
            default:
                break;
            }
            // A channel that fails create is dropped together with its apply function, so channels
            // and apply always keep the same length.
            if (channel == nullptr)
                continue;
            node.channels.push_back(channel);
            node.apply.push_back(apply);
        }
        // The clip's frame count is that of its longest record.
        m_uFrameCount = std::max(m_uFrameCount, a->frameCount);
        m_nodes.push_back(std::move(node));
    }
}

int TXAnimationClip::findClipById(unsigned id) const
{
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        // The first node with the id wins; the search is linear.
        if (m_nodes[i].nodeId == id)
            return static_cast<int>(i);
    }
    return -1;
}

void TXAnimationClip::setCurrentFrame(float frame)
{
    for (ClipNode& n : m_nodes) {
        for (TXAnimationChannel* c : n.channels)
            c->setFrame(frame);
    }
}

void TXAnimationClip::updateAnimator(TXAnimator* animator, int row, float weight) const
{
    if (animator == nullptr || row < 0 || static_cast<size_t>(row) >= m_nodes.size())
        return;
    const ClipNode& n = m_nodes[static_cast<size_t>(row)];
    // channels[i] is handed to the animator by apply[i].
    for (size_t i = 0; i < n.channels.size(); ++i)
        n.apply[i](*n.channels[i], *animator, weight);
}

void TXAnimationClip::animateTranslation(const TXAnimationChannel& c, TXAnimator& a, float weight)
{
    // An animator that does not take this part is skipped without sampling the channel.
    if (!(a.getFlags() & TXAnimator::kTakesTranslation))
        return;
    TXVector3 v;
    c.getXYZ(v);
    a.blendTranslation(v, weight);
}

void TXAnimationClip::animateRotation(const TXAnimationChannel& c, TXAnimator& a, float weight)
{
    if (!(a.getFlags() & TXAnimator::kTakesRotation))
        return;
    // Starts at zero, so a channel whose getQ writes nothing blends a zero quaternion.
    TXVector4 q {0, 0, 0, 0};
    c.getQ(q);
    a.blendRotation(q, weight);
}

void TXAnimationClip::animateScale(const TXAnimationChannel& c, TXAnimator& a, float weight)
{
    if (!(a.getFlags() & TXAnimator::kTakesScale))
        return;
    TXVector3 v;
    c.getXYZ(v);
    a.blendScale(v, weight);
}

TXAnimationCollection::~TXAnimationCollection()
{
    for (Entry& e : m_entries) {
        if (e.clip != nullptr)
            e.clip->release();
    }
}

void TXAnimationCollection::addAnimation(TXAnimationClip* clip, int loops)
{
    if (clip != nullptr)
        clip->addRef();
    // Entries go in at the front, so the list runs newest first.
    m_entries.push_front({clip, loops});
}

void TXAnimationCollection::finalize()
{
    m_index.clear();
    // Walking the list backwards numbers clips in the order added, so the first clip added gets
    // key 0.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        m_index.push_back(&*it);
}

TXAnimationClip* TXAnimationCollection::getClip(unsigned key) const
{
    // Keys outside the index give null, including clips added since the last finalize.
    return key < m_index.size() ? m_index[key]->clip : nullptr;
}

int TXAnimationCollection::getLoops(unsigned key) const
{
    return key < m_index.size() ? m_index[key]->loops : 0;
}

} // namespace tarnex
