/*
 * Runs the animations of one layer. pushActiveAnimation starts an animation record and marks
 * earlier records for fading. Each update first moves or frees the records flagged in the last
 * update, fades the layer weight, then advances every record's frame and weight and feeds the
 * controller. Records come from a free list shared by all layers, which grows ten at a time and is
 * never freed. Near-end and end callbacks are collected during a walk and called after it.
 */
#include "engine/txanim/TXAnimationClip.h"
#include "engine/txanim/TXAnimationController.h"

#include <algorithm>
#include <cmath>

namespace tarnex {

TXAnimationLayer::AnimInfo* TXAnimationLayer::s_pAnimInfoPool = nullptr;
std::vector<TXAnimationLayer::AnimInfo*> TXAnimationLayer::s_pAnimInfoPoolSource;

TXAnimationLayer::AnimInfo* TXAnimationLayer::takeInfo()
{
    if (s_pAnimInfoPool == nullptr) {
        // Blocks are kept for the life of the process.
        auto* block = new AnimInfo[s_animInfoPoolGrowSize];
        if (block == nullptr)
            return nullptr;
        s_pAnimInfoPoolSource.push_back(block);
        // Each new record goes onto the free list through returnInfo.
        for (int i = 0; i < s_animInfoPoolGrowSize; ++i)
            returnInfo(&block[i]);
    }
    AnimInfo* info = s_pAnimInfoPool;
    s_pAnimInfoPool = info->nextFree;
    *info = AnimInfo {};
    return info;
}

void TXAnimationLayer::returnInfo(AnimInfo* info)
{
    info->nextFree = s_pAnimInfoPool;
    s_pAnimInfoPool = info;
}

TXAnimationLayer::~TXAnimationLayer()
{
    // Records go back to the shared pool rather than being deleted.
    for (AnimInfo* info : m_active)
        returnInfo(info);
    for (AnimInfo* info : m_fading)
        returnInfo(info);
}

void TXAnimationLayer::pushActiveAnimation(unsigned key, const SetupData& setup, unsigned flags)
{
    AnimInfo* info = takeInfo();
    if (info == nullptr)
        return;
    info->key = key;
    info->frame = setup.startFrame;
    info->fps = setup.fps;
    info->targetWeight = setup.weight;
    info->loops = setup.loops;
    // A negative blend time counts as none.
    info->blendTime = setup.blendTime > 0.0f ? setup.blendTime : 0.0f;
    info->endCallback = setup.endCallback;
    info->nearEndCallback = setup.nearEndCallback;
    // Without end arguments both stay 0 from the reset.
    if (setup.endArguments != nullptr) {
        info->endArguments[0] = setup.endArguments[0];
        info->endArguments[1] = setup.endArguments[1];
    }
    if (setup.nearEndArguments != nullptr) {
        // nearEndArguments is read as NearEndArguments: a uint32 value, then a lead in seconds.
        const auto* near
            = static_cast<const TXAnimationController::NearEndArguments*>(setup.nearEndArguments);
        info->nearEndValue = near->value;
        info->nearEndLead = near->leadSeconds;
    }
    for (AnimInfo* other : m_active) {
        // A running copy of the same key is cut to zero weight and loses its callbacks at once;
        // the new record may take over its frame and its weight.
        if (other->key == key) {
            if (flags & TXAnimationController::kKeepFrame)
                info->frame = other->frame;
            if (flags & TXAnimationController::kKeepWeight)
                info->weight = other->weight;
            other->weight = 0.0f;
            other->targetWeight = 0.0f;
            other->endCallback = nullptr;
            other->nearEndCallback = nullptr;
            other->flags |= kToFadingList;
        } else if (flags & TXAnimationController::kFadeOutOthers) {
            other->flags |= kFadingOut;
            other->targetWeight = 0.0f;
            // With a blend time the other records fade towards 0 over it; without one they drop to
            // 0 now but keep their end callback unless kClearFadedCallbacks is set.
            if (setup.blendTime > 0.0f) {
                other->blendTime = setup.blendTime;
            } else {
                other->weight = 0.0f;
                other->blendTime = 0.0f;
                other->nearEndCallback = nullptr;
            }
            if (flags & TXAnimationController::kClearFadedCallbacks) {
                other->endCallback = nullptr;
                other->nearEndCallback = nullptr;
            }
            other->flags |= kFadingOut | kToFadingList;
        }
    }
    // Without a blend time the new record starts at its target weight; otherwise it starts at 0,
    // or at the kept weight, and blends towards the target.
    if (info->blendTime == 0.0f)
        info->weight = info->targetWeight;
    m_active.insert(m_active.begin(), info);
}

void TXAnimationLayer::update(float seconds, TXAnimationController& controller)
{
    // Records flagged in the last update are moved or freed here rather than during the walks, so
    // a walk's own list is not reshaped while it runs.
    for (auto it = m_active.begin(); it != m_active.end();) {
        AnimInfo* info = *it;
        if (info->flags & kToRemove) {
            returnInfo(info);
            it = m_active.erase(it);
        } else if (info->flags & kToFadingList) {
            m_fading.insert(m_fading.begin(), info);
            it = m_active.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_fading.begin(); it != m_fading.end();) {
        if ((*it)->flags & kToRemove) {
            returnInfo(*it);
            it = m_fading.erase(it);
        } else {
            ++it;
        }
    }
    if (weight != targetWeight) {
        if (fadeTimeLeft > 0.0f) {
            // Each step closes seconds / fadeTimeLeft of the remaining gap, which makes the fade
            // linear: from 0 to 1 over 0.5 s in 0.1 s steps the weight is 0.2 and then 0.4, with
            // 0.4 s and then 0.3 s left.
            weight += (targetWeight - weight) * std::clamp(seconds / fadeTimeLeft, 0.0f, 1.0f);
            weight = std::clamp(weight, 0.0f, 1.0f);
            fadeTimeLeft = std::max(fadeTimeLeft - seconds, 0.0f);
        } else {
            // With no fade time left the weight jumps to its target.
            weight = targetWeight;
        }
    }
    // Active records are walked before fading ones.
    updateAnimList(m_active, seconds, controller);
    updateAnimList(m_fading, seconds, controller);
}

void TXAnimationLayer::updateAnimList(
    std::vector<AnimInfo*>& list, float seconds, TXAnimationController& controller)
{
    // Fixed-size queues hold at most five callbacks of each kind per walk.
    struct Queued {
        AnimInfo* info;
        float secondsPast;
    };
    Queued nearEnd[kMaxQueuedCallbacks];
    AnimInfo* ends[kMaxQueuedCallbacks];
    int nearCount = 0;
    int endCount = 0;
    for (AnimInfo* info : list) {
        if (!(info->flags & kToRemove)) {
            float past = 0.0f;
            const unsigned result = updateAnim(*info, seconds, controller);
            // In updateAnim's result, bit 1 means near end and bit 2 means end.
            if (result & 1) {
                // Seconds already past the near-end point: 30 frames at 30 fps with a 0.5 s lead
                // put the point at frame 15, so frame 16.5 gives 0.05.
                past = (info->frame
                           - (controller.getClipFrameCount(info->key)
                               - info->fps * info->nearEndLead))
                    / info->fps;
                // Further callbacks of this walk wait for the next update.
                if (nearCount < kMaxQueuedCallbacks) {
                    // The flag is set only for a queued record, so a record left out of the queue
                    // returns the near-end bit again on the next update.
                    info->flags |= kNearEndFired;
                    nearEnd[nearCount++] = {info, past};
                }
            }
            if (result & 2) {
                if (endCount < kMaxQueuedCallbacks) {
                    info->flags |= kEndFired;
                    ends[endCount++] = info;
                }
            }
        }
        // A record whose weight and target are both at or below 0 is freed in the next update; any
        // other record feeds the nodes only while the layer has weight and its own weight is
        // nonzero.
        if (info->weight <= 0.0f && info->targetWeight <= 0.0f)
            info->flags |= kToRemove;
        else if (weight > 0.0f && info->weight != 0.0f)
            controller.updateNodesMappedToClip(info->key, info->frame, info->weight);
    }
    // The callbacks may push animations: they join the list after the walk.
    for (int i = 0; i < nearCount; ++i) {
        if (nearEnd[i].info->nearEndCallback != nullptr)
            nearEnd[i].info->nearEndCallback(
                nearEnd[i].info->key, nearEnd[i].info->nearEndValue, nearEnd[i].secondsPast);
    }
    for (int i = 0; i < endCount; ++i) {
        // Each callback pointer is read again here, so one cleared by a push from an earlier
        // callback is not called.
        if (ends[i]->endCallback != nullptr)
            ends[i]->endCallback(ends[i]->key, ends[i]->endArguments[0], ends[i]->endArguments[1]);
    }
}

unsigned TXAnimationLayer::updateAnim(
    AnimInfo& info, float seconds, TXAnimationController& controller)
{
    unsigned result = 0;
    // The clip's frame count, which is 0 when the clip is missing.
    const float count = controller.getClipFrameCount(info.key);
    // The frame advances only for a record that has weight, is not finished, and is either looping
    // or still short of the clip's end.
    if (info.weight > 0.0f && (info.loops != 0 || info.frame < count)
        && !(info.flags & kFinished)) {
        // fps may be negative, which plays backwards.
        float frame = info.frame + seconds * info.fps;
        if (frame < 0.0f && count > 0.0f) {
            frame += count;
            if (info.loops >= 0)
                info.loops += 1;
        }
        // Wrapping forward keeps the part past the end, so frame 31.5 over 30 frames becomes 1.5;
        // a positive loop count drops by one, while a negative one plays for ever.
        if (frame >= count && count > 0.0f && info.loops != 0) {
            float whole = 0.0f;
            frame = count * std::modf(frame / count, &whole);
            // Rounding can make the product equal to count, and that case becomes frame 0.
            if (!(frame < count))
                frame = 0.0f;
            if (info.loops > 0)
                info.loops -= 1;
        }
        // The near-end point lies the lead time before the end; it is checked only on the last
        // play and fires at most once per record.
        if (info.nearEndCallback != nullptr && !(info.flags & kNearEndFired) && info.loops == 0) {
            const float threshold = count - info.fps * info.nearEndLead;
            if (frame >= threshold)
                result |= 1;
        }
        const float last = count - 1.0f;
        // On the last play the frame stops at the last key, count - 1 (29 for 30 frames), and the
        // record stays finished from then on.
        if (frame >= last && info.loops == 0) {
            info.flags |= kFinished;
            frame = last;
            if (info.endCallback != nullptr && !(info.flags & kEndFired))
                result |= 2;
        }
        info.frame = frame;
    }
    // The weight moves towards its target the same way the layer weight does, by seconds /
    // blendTime of the gap each update.
    if (info.weight != info.targetWeight) {
        if (info.blendTime > 0.0f) {
            info.weight
                += (info.targetWeight - info.weight) * std::min(seconds / info.blendTime, 1.0f);
            info.weight = std::clamp(info.weight, 0.0f, 1.0f);
            info.blendTime = std::max(info.blendTime - seconds, 0.0f);
        } else {
            info.blendTime = 0.0f;
            info.weight = info.targetWeight;
        }
    }
    return result;
}

} // namespace tarnex
