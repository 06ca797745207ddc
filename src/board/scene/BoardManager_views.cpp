// The reveals after a purchase: the property view shows each square whose
// owner marker waits, one camera look at a time, and hands a completed group
// to the group view, which celebrates every group one seat now owns whole.
#include "board/BoardManager.h"
#include "board/IBoardPlayHost.h"
#include "board/scene/ManageCamera.h"
#include "board/scene/SceneEffects.h"
#include "rules/Game.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace {

// The network override state in which the property view skips its camera move; the look time is
// still used up.
constexpr int kOverrideManage = 47;
// The game states in which both views advance (viewsRunInState).
constexpr int kStateNewGame = 12;
constexpr int kStateTurn = 16;
constexpr int kStateDecide = 35;
constexpr int kStateEndTurn = 41;
constexpr int kStateEndTurnRemote = 46;

// Station and utility groups are celebrated one square at a time. Group searches stop at
// kUtilityGroup.
constexpr short kStationGroup = 9;
constexpr short kUtilityGroup = 10;
constexpr int kGroupSound = 1;
constexpr unsigned kGroupEffect = 0x9a757a90u;
constexpr float kTableHeight = 0.317f;

// Property view states.
constexpr int kViewIdle = 0;
constexpr int kViewWatch = 1; // the camera settles on the square's group
constexpr int kViewLook = 2; // a half-second look before the reveal
constexpr int kViewReveal = 3;
constexpr int kViewHandedOver = 4; // the group view celebrates first

// Reveal timing: the look lasts 0.5 s, the owner is set 0.05 s into the reveal, and the next
// square follows at 1 s. A group stop lasts 2.25 s.
constexpr float kLookTime = 0.5f;
constexpr float kOwnerTime = 0.05f;
constexpr float kRevealTime = 1.0f;
constexpr float kCelebrationTime = 2.25f;

// The lowest square of `set` above `after` (-1: from the start), or -1.
short lowestSquare(uint64_t set, int after)
{
    // For example, set=0b10110 with after=1 masks with ~0<<2 and keeps 0b10100, so countr_zero
    // gives square 2. An `after` of 63 or more would shift by 64 or more, so the result is treated
    // as empty.
    const uint64_t above = after < 0 ? set : (after >= 63 ? 0 : set & (~0ull << (after + 1)));
    return above == 0 ? short(-1) : short(std::countr_zero(above));
}

bool isStationOrUtility(short group)
{
    return group == kStationGroup || group == kUtilityGroup;
}

} // namespace

// look() uses m_fLookDuration and then zeroes it. So only the first look after a reset gets the
// 0.5 s move, and later looks get 0.
void BoardManager::resetPropertyViewTimer()
{
    m_fLookDuration = kLookTime;
}

bool BoardManager::viewsRunInState() const
{
    const int s = m_iGameStateCopy;
    return s == kStateNewGame || s == kStateTurn || s == kStateDecide || s == kStateEndTurn
        || s == kStateEndTurnRemote;
}

// Groups 0 and 16 or above read as incomplete, which keeps the shift inside the 16-bit mask. For
// example, group 3 tests bit 8.
bool BoardManager::isGroupComplete(int group) const
{
    return group > 0 && group < 16 && (m_uCompleteGroupMask & (1u << group)) != 0;
}

void BoardManager::processPropertyView(float dt)
{
    // The view works only while a square is being shown or some owner marker is still deferred.
    if (!viewsRunInState() || (m_sPropertyViewSquare < 0 && m_uDeferredOwners == 0))
        return;
    m_fPropertyViewTimer += dt;
    const auto enter = [this](int state) {
        m_iPropertyViewState = state;
        m_fPropertyViewTimer = 0.0f;
    };
    // Camera look for a square; see resetPropertyViewTimer for how the duration is used once.
    const auto look = [this](short square) {
        const float duration = m_fLookDuration;
        m_fLookDuration = 0.0f;
        if (m_pPlayHost == nullptr || m_pPlayHost->getNetworkOverrideState() != kOverrideManage)
            lookAtPropertyGroup(square, duration);
    };
    switch (m_iPropertyViewState) {
    case kViewIdle:
        // A new reveal waits until tokens stop animating and loading is complete.
        if (isAnimating() || m_iLoadingStep != kLoadingReady)
            return;
        // Deferred squares are taken lowest first.
        m_sPropertyViewSquare = lowestSquare(m_uDeferredOwners, -1);
        if (m_sPropertyViewSquare < 0)
            return;
        enter(kViewLook);
        look(m_sPropertyViewSquare);
        return;
    case kViewLook:
        if (m_fPropertyViewTimer >= kLookTime)
            enter(kViewWatch);
        return;
    case kViewWatch: {
        // The view waits only when its camera is one of the two manage cameras and that camera is
        // still moving; any other camera passes straight through.
        const auto* manage = static_cast<const ManageCamera*>(m_pPropertyViewCamera);
        const bool isManage = manage != nullptr
            && (manage == m_pManageCameraVert || manage == m_pManageCameraHoriz);
        if (isManage && (manage->isAnimating() || manage->isUpdating()))
            return;
        enter(kViewReveal);
        spawnMarkerParticle(m_sPropertyViewSquare);
        return;
    }
    case kViewReveal: {
        // This fires on exactly one frame, the one where the timer crosses 0.05: its previous
        // value (timer-dt) was below and the current value is at or above. With dt=0.033 it fires
        // on the second frame (0.066).
        if (m_fPropertyViewTimer - dt < kOwnerTime && m_fPropertyViewTimer >= kOwnerTime)
            setPropertyOwner(m_sPropertyViewSquare);
        if (m_fPropertyViewTimer < kRevealTime)
            return;
        const short shown = m_sPropertyViewSquare;
        m_uDeferredOwners &= ~(1ull << shown);
        // Searching above the square just shown keeps the reveal order ascending.
        const short next = lowestSquare(m_uDeferredOwners, shown);
        m_sPropertyViewSquare = next;
        if (next < 0) {
            enter(kViewIdle);
            return;
        }
        const short group = m_pGame != nullptr ? short(m_pGame->getPropertyGroupID(next)) : 0;
        // Is another deferred square in the next square's group still waiting? The group is
        // celebrated only when `next` is the last one pending.
        bool othersDeferred = false;
        for (short s = 0; m_pGame != nullptr && s < m_iSquareCount; ++s) {
            if (s != next && (m_uDeferredOwners >> s & 1) != 0
                && m_pGame->getPropertyGroupID(s) == group)
                othersDeferred = true;
        }
        // The group view picks up m_sGroupViewGroup while a square is set. The reveal waits here
        // until processVantryView puts it back into state 2 and looks at the square again.
        if (isGroupComplete(group) && !othersDeferred) {
            enter(kViewHandedOver);
            m_sGroupViewGroup = group;
        } else {
            enter(kViewLook);
            look(next);
        }
        return;
    }
    case kViewHandedOver:
        // A group no longer complete has nothing to celebrate: the reveal
        // goes on rather than waiting for a hand-back that never comes.
        if (!isGroupComplete(m_sGroupViewGroup)) {
            m_sGroupViewGroup = -1;
            enter(kViewLook);
            look(m_sPropertyViewSquare);
        }
        return;
    default:
        return;
    }
}

// Moves to group view state 1 and turns the camera to the group's first member. For stations and
// utilities it also tracks that member so that squares are celebrated one by one. A group with no
// members stays in state 1 with no camera move.
void BoardManager::startGroupCelebration(short group)
{
    m_sGroupViewGroup = group;
    m_sGroupViewSquare = -1;
    m_iGroupViewState = 1;
    m_fGroupViewTimer = 0.0f;
    if (m_pGame == nullptr)
        return;
    const std::vector<short>& members = m_pGame->getGroupMembers(group);
    if (members.empty())
        return;
    if (isStationOrUtility(group))
        m_sGroupViewSquare = members.front();
    lookAtPropertyGroup(members.front(), m_fLookDuration);
}

// The sound and effects of a group: on the square shown, or on every square
// of the group when the view shows the group as a whole.
void BoardManager::celebrateGroupStop()
{
    // The sound plays once per stop, however many squares get effects.
    if (m_pPlayHost != nullptr)
        m_pPlayHost->playSFX(kGroupSound);
    std::vector<short> squares;
    if (m_sGroupViewSquare >= 0)
        squares.push_back(m_sGroupViewSquare);
    else if (m_pGame != nullptr)
        squares = m_pGame->getGroupMembers(m_sGroupViewGroup);
    for (short s : squares) {
        // Square indices outside the tile table are skipped.
        if (s < 0 || s >= m_iSquareCount)
            continue;
        const tarnex::TXRectF& tile = m_aTileRects[s];
        // The effect sits at the tile's centre at table height; the rect's y maps to world z.
        SceneEffects::startAt(
            kGroupEffect, {tile.x + tile.width / 2, kTableHeight, tile.y + tile.height / 2});
        spawnMarkerParticle(s);
    }
}

// Group view states: 0 chooses a group, 1 waits for the camera, and 2 holds the celebration. The
// view runs while any complete-group bit is set.
void BoardManager::processVantryView(float dt)
{
    if (!viewsRunInState() || m_uCompleteGroupMask == 0)
        return;
    m_fGroupViewTimer += dt;
    switch (m_iGroupViewState) {
    case 0: {
        if (isAnimating() || m_iLoadingStep != kLoadingReady)
            return;
        short group = m_sGroupViewGroup;
        // With no group handed over, it takes the lowest complete group from 1 to 10. A
        // handed-over group waits until the property view has a square set.
        if (group < 0) {
            for (short g = 1; g <= kUtilityGroup && group < 0; ++g) {
                if (isGroupComplete(g))
                    group = g;
            }
            if (group < 0)
                return;
        } else if (m_sPropertyViewSquare < 0) {
            return;
        }
        startGroupCelebration(group);
        return;
    }
    case 1: {
        const auto* manage = static_cast<const ManageCamera*>(m_pPropertyViewCamera);
        // Unlike the property view, this waits on any camera that is still moving.
        if (manage != nullptr && (manage->isAnimating() || manage->isUpdating()))
            return;
        celebrateGroupStop();
        m_iGroupViewState = 2;
        m_fGroupViewTimer = 0.0f;
        return;
    }
    case 2:
        break;
    default:
        return;
    }
    if (m_fGroupViewTimer < kCelebrationTime)
        return;
    const short group = m_sGroupViewGroup;
    // Stations and utilities step on to the square findNextPropertyOfGroup returns. This stops
    // once that is negative or back at the first member, so one pass over the group ends.
    if (isStationOrUtility(group) && m_pGame != nullptr && m_sGroupViewSquare >= 0) {
        const std::vector<short>& members = m_pGame->getGroupMembers(group);
        const short next = m_pGame->findNextPropertyOfGroup(m_sGroupViewSquare);
        if (next >= 0 && !members.empty() && next != members.front()) {
            m_sGroupViewSquare = next;
            m_iGroupViewState = 1;
            m_fGroupViewTimer = 0.0f;
            lookAtPropertyGroup(next, m_fLookDuration);
            return;
        }
    }
    // The celebrated group's bit is cleared so it is not celebrated again.
    if (group > 0 && group < 16)
        m_uCompleteGroupMask &= uint16_t(~(1u << group));
    // State 4 means the reveal is waiting on this group. Further groups are then left in the mask
    // for a later pass, and control goes back to the reveal.
    const bool revealWaits = m_iPropertyViewState == 4;
    short nextGroup = -1;
    // Only groups above the current one are chained here. Lower complete groups wait for state 0's
    // search.
    for (short g = short(group + 1); g <= kUtilityGroup && nextGroup < 0 && !revealWaits; ++g) {
        if (isGroupComplete(g))
            nextGroup = g;
    }
    if (nextGroup >= 0) {
        startGroupCelebration(nextGroup);
        return;
    }
    m_sGroupViewGroup = m_sGroupViewSquare = -1;
    m_iGroupViewState = 0;
    m_fGroupViewTimer = 0.0f;
    // Hands back to the reveal: property state 2 is kViewLook, its timer restarts, and the camera
    // returns to the waiting square.
    if (revealWaits) {
        m_iPropertyViewState = 2;
        m_fPropertyViewTimer = 0.0f;
        lookAtPropertyGroup(m_sPropertyViewSquare, m_fLookDuration);
    }
}
