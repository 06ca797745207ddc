/*
 * Drives the management view's camera along a looping clip of 501 frames at 30 frames per second.
 * Drags come in through updateManageAnim, flings through setManageVelocity, and each update coasts
 * the velocity down, re-picks the nearest stop after any move, and eases into that stop over half
 * a second. Every movement goes through moveBy, which advances the clip and reads the frame back
 * from the controller. Stop changes update the managed square, the board's highlight and the slot
 * layers through the host, game and board. Start and arrival notices are queued as flags and
 * posted at the start of the next update.
 */
#include "board/scene/ManageCamera.h"

#include "board/BoardManager.h"
#include "engine/txanim/TXAnimationController.h"
#include "engine/txutility/TXUtil.h"
#include "flow/events/EventHandler.h"
#include "rules/Game.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kFastFactor = 7.0f;
constexpr float kMaxVelocity = 6.0f;
constexpr float kCoastDeceleration = 4.0f;
constexpr float kSettleSeconds = 0.5f;
// The frame of the last colour-group stop; frames past it run to the loop's end and wrap back to
// stop 0.
constexpr float kLastStopFrame = 412.0f;
constexpr short kStationGroup = 9;

} // namespace

const float ManageCamera::m_afManageFrames[kStopCount]
    = {0, 34, 128, 159, 253, 284, 378, 412, 19, 144, 269, 394};

ManageCamera::ManageCamera(int clipCount, const char** files, const char* nodeName, float rate)
    : TXAnimatedCamera(clipCount, files, nodeName, rate)
{
    if (m_pCamera != nullptr)
        m_pCamera->setName("ManageCamera");
}

// The three ranges lie between stops 1 and 2, 3 and 4, and 5 and 6 (frames 34–128, 159–253 and
// 284–378). The last range runs from stop 7 to the loop's end. No other stop falls inside any of
// them.
bool ManageCamera::inFastRange(float f)
{
    return (f >= 34 && f <= 128) || (f >= 159 && f <= 253) || (f >= 284 && f <= 378)
        || f >= kLastStopFrame;
}

int ManageCamera::nearestStop(float frame)
{
    int best = 0;
    // Stop 0 is measured both at frame 0 and at frame 501. For example, frame 480 is 21 frames
    // from stop 0, 68 from stop 7 (412) and 86 from stop 11 (394), so it picks stop 0. The strict
    // comparison below lets the lower index win a tie.
    float bestDistance = std::min(std::fabs(frame), std::fabs(frame - kLoopFrames));
    for (int i = 1; i < kStopCount; ++i) {
        const float d = std::fabs(frame - m_afManageFrames[i]);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void ManageCamera::restOn(float frame)
{
    play(-1, 0, false);
    // Poses the clip at `frame` by advancing frame / 30 seconds, then holds it there.
    TXAnimatedCamera::update(frame / kFramesPerSecond);
    setPaused(true);
}

void ManageCamera::setup(int stop)
{
    // Out-of-range stops are clamped; for example, setup(15) rests on stop 11 at frame 394.
    m_iStop = std::clamp(stop, 0, kStopCount - 1);
    m_fFrame = m_fStopFrame = m_afManageFrames[m_iStop];
    m_fSettleStart = m_fSettleTarget = m_fSettleTimer = m_fVelocity = 0.0f;
    m_bMoved = m_bMovementStarted = m_bArrived = m_bSettling = false;
    restOn(m_fFrame);
}

// Copies only the motion state; the host, game, board and event handlers stay this camera's own.
void ManageCamera::copy(ManageCamera* other)
{
    if (other == nullptr)
        return;
    m_iStop = other->m_iStop;
    m_fFrame = other->m_fFrame;
    m_fStopFrame = other->m_fStopFrame;
    m_fSettleStart = other->m_fSettleStart;
    m_fSettleTarget = other->m_fSettleTarget;
    m_fSettleTimer = other->m_fSettleTimer;
    m_fVelocity = other->m_fVelocity;
    m_bMoved = other->m_bMoved;
    m_bMovementStarted = other->m_bMovementStarted;
    m_bArrived = other->m_bArrived;
    m_bSettling = other->m_bSettling;
    restOn(m_fFrame);
}

void ManageCamera::moveBy(float seconds)
{
    updateAnim(seconds);
    // The frame is read back from the controller so that it follows the clip's own wrapping;
    // m_bMoved makes the next update re-pick the stop.
    if (getAnimationController() != nullptr)
        m_fFrame = getAnimationController()->getAnimationFrame(0);
    m_bMoved = true;
}

void ManageCamera::updateManageAnim(float seconds)
{
    if (!m_bSettling && inFastRange(m_fFrame))
        seconds *= kFastFactor;
    moveBy(seconds);
}

void ManageCamera::startSettling()
{
    m_bSettling = true;
    m_fSettleStart = m_fFrame;
    m_fSettleTarget = m_fStopFrame;
    // Going from frame 480 to stop 0 eases from -21 up to 0, forward over the loop's end, instead
    // of back across the whole board.
    if (m_fStopFrame == 0.0f && m_fFrame > kLastStopFrame)
        m_fSettleStart = m_fFrame - kLoopFrames; // forward over the loop's end
    m_fSettleTimer = 0.0f;
}

void ManageCamera::setManageVelocity(float velocity)
{
    m_fVelocity = std::clamp(velocity, -kMaxVelocity, kMaxVelocity);
    // A clamped velocity never starts a settle here, even though it was stored.
    if (m_fVelocity != velocity)
        return;
    // While the build screen holds pending changes, a stop command leaves the view where it is.
    if (velocity == 0.0f && (m_pHost == nullptr || !m_pHost->hasPendingBuildingChanges()))
        startSettling();
}

void ManageCamera::manageStartMovement()
{
    m_bMovementStarted = true;
    m_bSettling = false;
}

bool ManageCamera::isUpdating() const
{
    // Stays true until postNotices has posted the start and arrival notices.
    return m_bSettling || m_bMovementStarted || m_bArrived || m_fVelocity != 0.0f;
}

void ManageCamera::postNotices()
{
    // While the build screen does not take notices, both flags are kept for a later update.
    if (m_pHost != nullptr && !m_pHost->buildScreenTakesNotices())
        return;
    // Each call posts at most one notice, and a movement start wins over an arrival.
    if (m_bMovementStarted) {
        if (m_pUI != nullptr) {
            m_pUI->enqueueEvent(kDragStartedEvent, nullptr);
            m_pUI->enqueueEvent(kDragStartedFollowEvent, nullptr);
        }
        m_bMovementStarted = false;
    } else if (m_bArrived) {
        if (m_pController != nullptr)
            m_pController->enqueueEvent(kSettledEvent, nullptr);
        m_bArrived = false;
    }
}

void ManageCamera::changeStop(int stop)
{
    const bool canBuild = m_pHost != nullptr && m_pHost->canManagePlayerBuild();
    const auto groupOfSquare = [this](short square) {
        return m_pGame != nullptr && square >= 0 ? m_pGame->getPropertyGroupID(square) : -1;
    };
    // The slot layer of the previously managed square's group is hidden before the new group's
    // layer is shown.
    if (canBuild && m_pBoard != nullptr)
        m_pBoard->showSlotLayer(groupOfSquare(m_pHost->getManagedSquare()), false);
    m_iStop = stop;
    m_fStopFrame = m_afManageFrames[stop];
    // Stops 0 to 7 are colour groups 1 to 8, and stops 8 to 11 pick the members of group 9; for
    // example, stop 10 manages the third member of group 9.
    const short group = stop < 8 ? short(stop + 1) : kStationGroup;
    if (m_pGame != nullptr && m_pHost != nullptr) {
        const std::vector<short>& members = m_pGame->getGroupMembers(group);
        const size_t member = stop < 8 ? 0 : size_t(stop - 8);
        if (member < members.size())
            m_pHost->setManagedSquare(members[member]);
    }
    if (m_pBoard != nullptr) {
        m_pBoard->setManageStop(stop);
        m_pBoard->highlightPropGroup(group);
        if (canBuild)
            m_pBoard->showSlotLayer(group, true);
    }
}

void ManageCamera::update(float dt)
{
    postNotices();
    if (m_fVelocity != 0.0f) {
        const float slowed = m_fVelocity > 0.0f ? m_fVelocity - kCoastDeceleration * dt
                                                : m_fVelocity + kCoastDeceleration * dt;
        // A step that flips the sign or lands on zero ends the coast. At 4 units per second, a
        // velocity of 6 is used up after 1.5 seconds.
        if ((slowed > 0.0f) != (m_fVelocity > 0.0f) || slowed == 0.0f) {
            m_fVelocity = 0.0f;
            if (m_pHost == nullptr || !m_pHost->hasPendingBuildingChanges())
                startSettling();
        } else {
            m_fVelocity = slowed;
            // For example, velocity 5.6 and dt 0.1 give a 0.56-second step, or 3.92 seconds (about
            // 118 frames) inside a fast range.
            float step = m_fVelocity * dt;
            if (!m_bSettling && inFastRange(m_fFrame))
                step *= kFastFactor;
            moveBy(step);
        }
    }
    if (m_bMoved) {
        const int stop = nearestStop(m_fFrame);
        if (stop != m_iStop)
            changeStop(stop);
        m_bMoved = false;
    }
    if (m_bSettling) {
        m_fSettleTimer += dt;
        if (m_fSettleTimer >= kSettleSeconds) {
            m_fSettleTimer = kSettleSeconds;
            m_bArrived = true;
            m_bSettling = false;
            m_fFrame = m_fStopFrame;
            restOn(m_fFrame);
        } else {
            float f = tarnex::TXUtil::interpolateF(m_fSettleStart, m_fSettleTarget, m_fSettleTimer,
                kSettleSeconds, tarnex::kInterpolationEaseOut);
            // A settle that started below zero maps its negative frames back onto the loop; for
            // example, f = -10 becomes frame 491.
            if (f <= 0.0f && m_fSettleStart < 0.0f)
                f += kLoopFrames;
            moveBy((f - m_fFrame) / kFramesPerSecond);
        }
    }
    TXAnimatedCamera::update(dt);
}
