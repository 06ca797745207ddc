// The token's animation slots: playing a slot's clip, the events of the
// clips' tracks (sounds, the moving loop, particle effects) and the
// particle effects the token keeps running.
#include "board/BoardManager.h"
#include "board/scene/SceneEffects.h"
#include "board/scene/Token.h"
#include "board/scene/VantryAnimationEvents.h"
#include "engine/txanim/TXAnimationController.h"
#include "engine/txmesh/TXSkeleton.h"
#include "engine/txparticle/TXParticleSystem.h"
#include "engine/txscene/TXGraphObject.h"
#include "engine/txutility/TXUtil.h"

#include <algorithm>
#include <cstring>

using tarnex::TXAnimationController;
using tarnex::TXAnimationLayer;
using tarnex::TXGraphObject;

namespace {

// A track event with this node name places its effect at the board's animating destination instead
// of on a node of the figure.
constexpr const char* kAtDestination = "play_at_dest";
// Bounds of the idle timer drawn each time the idle slot is set.
constexpr float kIdleMin = 2.0f;
constexpr float kIdleMax = 9.0f;

bool inList(
    const std::vector<TXAnimationLayer::AnimInfo*>& list, const TXAnimationLayer::AnimInfo* info)
{
    return std::find(list.begin(), list.end(), info) != list.end();
}

} // namespace

bool Token::hasAnimation(TokenAnimation animation) const
{
    // The range is checked before indexing; a slot whose clip is below zero never got a clip
    // loaded.
    return animation >= 0 && animation < kAnimationSlots && m_aSlots[animation].clip >= 0;
}

void Token::setAnimation(TokenAnimation animation)
{
    // The sounds below play even when the slot is out of range or has no clip. The lose sound
    // plays once per token, as nothing here clears m_bLoseSoundPlayed. When the walk follows the
    // animation, the moving loop comes from the clip's events instead (see fireEvent).
    m_eAnimation = animation;
    if (animation == kAnimIdle)
        m_fIdleTimer = tarnex::TXUtil::randomFloat(kIdleMin, kIdleMax);
    else if (animation == kAnimWalk && !(m_uFlags & kWalkFollowsAnimation))
        playSound(kSoundMovingLoop);
    else if (animation == kAnimWin)
        playSound(kSoundWin);
    else if (animation == kAnimLose && !m_bLoseSoundPlayed) {
        playSound(kSoundLose);
        m_bLoseSoundPlayed = true;
    }
    if (animation < 0 || animation >= kAnimationSlots)
        return;
    const AnimationSlot& slot = m_aSlots[animation];
    if (slot.clip >= 0 && m_pAnimController != nullptr) {
        TXAnimationController::AnimationSetupData setup;
        m_pAnimController->populateAnimationSetupData(unsigned(slot.clip), &setup);
        setup.fps = slot.framesPerSecond;
        setup.endCallback = &Token::animCompleteCallback;
        // These reach animCompleteCallback as its `token` and `slot` arguments.
        const unsigned long arguments[2]
            = {reinterpret_cast<unsigned long>(this), static_cast<unsigned long>(animation)};
        setup.endArguments = arguments;
        m_pAnimController->pushAnimation(
            unsigned(slot.clip), &setup, 0, TXAnimationController::kFadeOutOthers);
        // Inside processAnimation's controller update (an end callback calling back here), the
        // controller is not updated again. Otherwise the pose is evaluated at once so the skeleton
        // shows the new clip this frame.
        if (!m_bInControllerUpdate) {
            m_pAnimController->update(0.0f);
            m_pSkeleton->update();
        }
        // Cleared so the new clip reads as running until its end callback sets the flag again.
        m_uFlags &= ~kAnimationCompleted;
        if (animation == kAnimWalk && (m_uFlags & kMovementWindowFound))
            m_fMovementProgress = 0.0f;
    }
    // The previous slot's kept effects end before this slot's effects start; these are kept so a
    // later slot change can end them.
    endEffects();
    for (const TokenEffectRecord& record : slot.effects)
        startEffect(record, record.node.c_str(), true);
}

void Token::pushClip(int clip, float fps, unsigned flags)
{
    if (clip < 0 || m_pAnimController == nullptr)
        return;
    TXAnimationController::AnimationSetupData setup;
    m_pAnimController->populateAnimationSetupData(unsigned(clip), &setup);
    setup.fps = fps;
    m_pAnimController->pushAnimation(unsigned(clip), &setup, 0, flags);
    if (!m_bInControllerUpdate) {
        m_pAnimController->update(0.0f);
        m_pSkeleton->update();
    }
}

// Chains slots as clips end: start-walk goes on to walk, and stop goes on to idle only if nothing
// replaced stop meanwhile. Fidget and a plain arrival return to the idle state. A jail leave goes
// in the air only when its clip carries position.
void Token::animCompleteCallback(unsigned, unsigned long token, unsigned long slot)
{
    auto* self = reinterpret_cast<Token*>(token);
    self->m_uFlags |= kAnimationCompleted;
    const bool levelChange = self->m_eState == kStateLevelUp || self->m_eState == kStateLevelDown;
    switch (slot) {
    case kAnimStartWalk:
        self->setAnimation(kAnimWalk);
        break;
    case kAnimStop:
        if (self->m_eAnimation == kAnimStop)
            self->setAnimation(kAnimIdle);
        break;
    case kAnimFidget:
        self->setState(kStateIdle);
        break;
    case kAnimArrive:
        // A level change goes on to its level clip once the arrival is done.
        if (!levelChange)
            self->setState(kStateIdle);
        break;
    case kAnimLeave:
        if (self->m_bJailAnimHasPosition && self->m_eState == kStateLeaveForJail)
            self->setState(kStateInAir);
        break;
    case kAnimLevelUp:
    case kAnimLevelDown:
        if (levelChange)
            self->endLevelChange();
        break;
    default:
        break;
    }
}

// Notes each tracked clip's time before the controller update and compares it after, firing the
// track events that lie between the two. At most kMaxTrackedEntries entries are noted, each
// matched to its first slot with that clip.
void Token::processAnimation(float dt)
{
    if (m_pAnimController == nullptr)
        return;
    struct Noted {
        const TXAnimationLayer::AnimInfo* info;
        int slot;
        float time;
    };
    Noted noted[kMaxTrackedEntries];
    int count = 0;
    // Layers are walked until getLayer returns null.
    for (unsigned i = 0; TXAnimationLayer* layer = m_pAnimController->getLayer(i); ++i) {
        for (const auto* list : {&layer->getActiveList(), &layer->getFadingList()}) {
            for (const TXAnimationLayer::AnimInfo* info : *list) {
                for (int s = 0; s < kAnimationSlots && count < kMaxTrackedEntries; ++s) {
                    if (m_aSlots[s].clip == int(info->key)) {
                        noted[count++] = {info, s, info->frame / m_aSlots[s].framesPerSecond};
                        break;
                    }
                }
            }
        }
    }
    // Set for the update so that setAnimation or pushClip called from an end callback skip their
    // own controller update.
    m_bInControllerUpdate = true;
    m_pAnimController->update(dt);
    m_bInControllerUpdate = false;
    m_pSkeleton->update();

    for (int n = 0; n < count; ++n) {
        const AnimationSlot& slot = m_aSlots[noted[n].slot];
        const TXAnimationLayer::AnimInfo* info = noted[n].info;
        // The entry may have gone back to the pool during the update.
        bool alive = false;
        for (unsigned i = 0; TXAnimationLayer* layer = m_pAnimController->getLayer(i); ++i)
            alive = alive || inList(layer->getActiveList(), info)
                || inList(layer->getFadingList(), info);
        // Entries that were freed, have no event track or have faded to zero weight fire nothing.
        if (!alive || slot.events == nullptr || info->weight <= 0.0f)
            continue;
        const float time = info->frame / slot.framesPerSecond;
        if (time != noted[n].time) {
            VantryAnimationEvents& track = *slot.events;
            const int events = track.getEvents(noted[n].time, time);
            // The events start at getFirstIndex and the index wraps to 0 past the last event.
            for (int e = 0, i = track.getFirstIndex(); e < events;
                 ++e, i = (i + 1) % track.getEventCount())
                fireEvent(track.getEventId(i), track.getEventName(i));
        }
        // Walk progress follows the time after the update even when it did not change.
        if (noted[n].slot == kAnimWalk && (m_uFlags & kMovementWindowFound))
            advanceMovementWindow(time);
    }
}

// Maps clip time to progress through the movement window: window 0.4 to 0.8 s at time 0.6 gives
// 0.5. Past the window, progress part way snaps to 1 so the step completes, while 1 or 0 becomes
// 0; a window with end not after start always lands here.
void Token::advanceMovementWindow(float time)
{
    if (time < m_fWindowStart)
        m_fMovementProgress = 0.0f;
    else if (time <= m_fWindowEnd && m_fWindowEnd > m_fWindowStart)
        m_fMovementProgress = (time - m_fWindowStart) / (m_fWindowEnd - m_fWindowStart);
    else
        m_fMovementProgress
            = m_fMovementProgress > 0.0f && m_fMovementProgress < 1.0f ? 1.0f : 0.0f;
}

// Without a movement window the token is not moved by the animation and `progress` is left
// untouched.
bool Token::isAnimMovementDriven(float& progress) const
{
    if (!(m_uFlags & kMovementWindowFound))
        return false;
    progress = m_fMovementProgress;
    return true;
}

// Three ids map to fixed sounds; any other id starts every effect record of the definition with
// that id, unkept, at the event's node.
void Token::fireEvent(uint32_t id, const char* node)
{
    switch (id) {
    case kEventSoundA:
        playSound(kSoundEventA);
        return;
    case kEventSoundB:
        playSound(kSoundEventB);
        return;
    case kEventMovingLoop:
        // When setAnimation started the loop, it is stopped before being played again.
        if (!(m_uFlags & kWalkFollowsAnimation))
            stopSound(kSoundMovingLoop);
        playSound(kSoundMovingLoop);
        return;
    default:
        for (const TokenEffectRecord& record : m_Definition.effects) {
            if (record.eventId == id)
                startEffect(record, node, false);
        }
    }
}

void Token::startEffect(const TokenEffectRecord& record, const char* nodeName, bool keep)
{
    tarnex::TXParticleSystem* system = SceneEffects::particleSystem();
    if (system == nullptr)
        return;
    tarnex::TXRunningParticleEffect* effect = nullptr;
    // The destination placement needs the board and a destination it can report; without them no
    // effect starts.
    if (nodeName != nullptr && std::strcmp(nodeName, kAtDestination) == 0) {
        tarnex::TXVector3 destination;
        if (m_pBoard == nullptr || !m_pBoard->getAnimatingPlayerDestInter(destination))
            return;
        effect = system->startEffect(destination, m_mRotation, record.eventId, nullptr);
    } else {
        TXGraphObject* model = m_eModel != kModelNone ? m_aModels[m_eModel].root : nullptr;
        if (model == nullptr)
            return;
        // A null, empty or unfound node name falls back to the figure's root.
        TXGraphObject* node = nodeName != nullptr && *nodeName != '\0'
            ? TXGraphObject::findByName(model, nodeName)
            : nullptr;
        if (node == nullptr)
            node = model;
        // Attached effects are given the node with a zero position and default matrix; the others
        // start at the node's current world position with the token's rotation and no node.
        effect = record.attach
            ? system->startEffect({}, tarnex::TXMatrix44 {}, record.eventId, node)
            : system->startEffect(node->getWorldPosition(), m_mRotation, record.eventId, nullptr);
    }
    if (effect == nullptr)
        return;
    if (record.tint) {
        effect->effectFlags |= tarnex::TXRunningParticleEffect::kTint;
        // Each highlight component is clamped to 0..1 and scaled: 0.5 gives 127.5, truncated to
        // 127.
        for (int c = 0; c < 3; ++c)
            effect->tint[c]
                = static_cast<uint8_t>(std::clamp(m_afHiliColor[c], 0.0f, 1.0f) * 255.0f);
    }
    // Only kept effects get the end callback and join the list, so endEffects can stop them; event
    // effects run on their own.
    if (keep) {
        effect->endCallback = &Token::effectEnded;
        effect->endData = this;
        m_ActiveEffects.push_back({effect});
    }
}

// Drops the ended effect from its token's list, called by the particle system.
void Token::effectEnded(tarnex::TXRunningParticleEffect* effect, void* token)
{
    auto& list = static_cast<Token*>(token)->m_ActiveEffects;
    list.erase(std::remove_if(list.begin(), list.end(),
                   [effect](const ActiveEffect& a) { return a.effect == effect; }),
        list.end());
}

void Token::endEffects()
{
    std::vector<ActiveEffect> running;
    // Swapping empties m_ActiveEffects first, and each callback is cleared before its end so
    // effectEnded is not called for effects ended here.
    running.swap(m_ActiveEffects);
    tarnex::TXParticleSystem* system = SceneEffects::particleSystem();
    for (const ActiveEffect& a : running) {
        a.effect->endCallback = nullptr;
        if (system != nullptr)
            system->endEffect(a.effect);
    }
}
