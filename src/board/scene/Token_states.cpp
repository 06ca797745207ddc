// The token's state machine: idle with its fidgets, moving, winning, losing,
// the trip to jail (up, through the air, down) and the speed board's level
// changes (leave, swap the figure, drop back, arrive, the level clip).
#include "board/BoardManager.h"
#include "board/scene/SceneEffects.h"
#include "board/scene/Token.h"
#include "engine/txanim/TXAnimationController.h"

namespace {

// Seconds a timed step of the jail trip or of a level change takes.
constexpr float kStepSeconds = 0.6f;

} // namespace

// Asking for the current state does nothing, so the state's clip and timers are not restarted;
// _setState runs the entry steps whatever the current state.
void Token::setState(TokenState state)
{
    if (state != m_eState)
        _setState(state);
}

// Runs the entry steps of a state: it records the previous state, clears m_bStateShown and
// m_fTimeInState, then starts the state's clip. update advances m_fTimeInState each frame, and the
// timed states compare it with kStepSeconds.
void Token::_setState(int state)
{
    const TokenState previous = m_eState;
    // A fidget is taken only from idle, while the idle clip plays, on a token that has a fidget
    // clip. Any other fidget request leaves the state unchanged, including one from updateState's
    // idle timer.
    if (state == kStateFidget
        && (previous != kStateIdle || m_eAnimation != kAnimIdle || !hasAnimation(kAnimFidget)))
        return; // a fidget interrupts nothing
    // The moving loop sound stops on leaving the moving state unless kWalkFollowsAnimation is set;
    // update checks the same condition every frame.
    if (previous == kStateMoving && state != kStateMoving && !(m_uFlags & kWalkFollowsAnimation))
        stopSound(kSoundMovingLoop);
    m_ePreviousState = previous;
    m_eState = static_cast<TokenState>(state);
    m_bStateShown = false;
    m_fTimeInState = 0.0f;
    switch (state) {
    case kStateIdle:
        // The figure settles from the walking pose.
        pushClip(m_aSlots[kAnimWalk].clip, m_aSlots[kAnimWalk].framesPerSecond,
            tarnex::TXAnimationController::kKeepFrame | tarnex::TXAnimationController::kKeepWeight);
        // The stop clip plays only when the token comes from the moving state and has that clip;
        // otherwise the idle clip starts at once.
        setAnimation(previous == kStateMoving && hasAnimation(kAnimStop) ? kAnimStop : kAnimIdle);
        break;
    case kStateMoving:
        // updateState puts the walk clip in place whenever the animation reads as idle during the
        // moving state.
        setAnimation(hasAnimation(kAnimStartWalk) ? kAnimStartWalk : kAnimWalk);
        break;
    case kStateWin:
        setAnimation(kAnimWin);
        break;
    case kStateLose:
        setAnimation(kAnimLose);
        break;
    case kStateFidget:
        setAnimation(kAnimFidget);
        break;
    case kStateLeaveForJail:
        setAnimation(kAnimLeave);
        break;
    case kStateInAir:
        // The arrive clip starts here when the jail clip carries the position, and on landing
        // otherwise, so only one of the two states starts it.
        if (m_bJailAnimHasPosition)
            setAnimation(kAnimArrive);
        break;
    case kStateLandInJail:
        SceneEffects::startAt(kLandingEffect, m_vPosition);
        if (!m_bJailAnimHasPosition)
            setAnimation(kAnimArrive);
        break;
    case kStateLevelUp:
    case kStateLevelDown:
        // An animated change begins by leaving the board. Without animation it starts at the swap
        // step, which the next updateChangeSubstate call ends.
        if (m_bAnimateLevelChange) {
            _setChangeSubstate(kChangeLeave);
            setAnimation(kAnimLeave);
        } else {
            _setChangeSubstate(kChangeSwap);
        }
        break;
    default:
        setAnimation(kAnimIdle);
        break;
    }
}

// Sets the level-change step and restarts its timer. Only the arrive step (when animated) and the
// level clip step have entry actions.
void Token::_setChangeSubstate(TokenChangeSubstate substate)
{
    m_eChangeSubstate = substate;
    m_fTimeInSubstate = 0.0f;
    // Arriving plays the landing effect and the arrive clip, then asks the board, if there is one,
    // to show this seat's level-change tutorial.
    if (substate == kChangeArrive && m_bAnimateLevelChange) {
        SceneEffects::startAt(kLandingEffect, m_vPosition);
        setAnimation(kAnimArrive);
        if (m_pBoard != nullptr)
            m_pBoard->showLevelChangeTutorial(m_sSeat);
    } else if (substate == kChangeLevelClip) {
        const TokenAnimation clip = m_eState == kStateLevelUp ? kAnimLevelUp : kAnimLevelDown;
        if (hasAnimation(clip))
            setAnimation(clip);
        else
            endLevelChange(); // nothing would end it
    }
}

// Each timed step lasts kStepSeconds (0.6 s); at 60 frames a second (dt about 0.0167) one ends
// around the 36th frame. While a step runs, it sets kPositionChanged so that updateTokenTransform
// redraws the flight height from animatedHeight.
void Token::updateChangeSubstate(float dt)
{
    m_fTimeInSubstate += dt;
    const bool done = m_fTimeInSubstate >= kStepSeconds;
    switch (m_eChangeSubstate) {
    case kChangeLeave:
        if (m_bAnimateLevelChange && !done)
            m_uFlags |= kPositionChanged;
        else
            _setChangeSubstate(kChangeSwap);
        break;
    case kChangeSwap:
        // The swap step lasts one call. The figure is marked moved at the top of its flight, then
        // either drops back (when animated) or ends the change.
        m_uFlags |= kPositionChanged;
        if (m_bAnimateLevelChange)
            _setChangeSubstate(kChangeDrop);
        else
            endLevelChange();
        break;
    case kChangeDrop:
        if (!m_bAnimateLevelChange)
            endLevelChange();
        else if (!done)
            m_uFlags |= kPositionChanged;
        else
            _setChangeSubstate(kChangeArrive);
        break;
    case kChangeArrive:
        if (!done)
            m_uFlags |= kPositionChanged;
        else
            _setChangeSubstate(kChangeLevelClip);
        break;
    case kChangeLevelClip:
        // This step only keeps the transform fresh while the clip plays; it never moves to another
        // substate itself.
        if (!isAnimationCompleted())
            m_uFlags |= kPositionChanged;
        break;
    default:
        break;
    }
}

// The substate is cleared before idle is entered and set to kChangeDone after it, so the substate
// left behind reads kChangeDone with a fresh timer.
void Token::endLevelChange()
{
    m_eChangeSubstate = kChangeNone;
    setState(kStateIdle);
    _setChangeSubstate(kChangeDone);
}

void Token::updateState(float dt)
{
    switch (m_eState) {
    case kStateIdle:
        // The idle timer counts down only while the idle clip plays and the timer is positive.
        // When it reaches zero or below it requests a fidget, and it is not reset here.
        if (m_eAnimation == kAnimIdle && m_fIdleTimer > 0.0f) {
            m_fIdleTimer -= dt;
            if (m_fIdleTimer <= 0.0f)
                setState(kStateFidget);
        }
        break;
    case kStateMoving:
        if (m_eAnimation == kAnimIdle)
            setAnimation(kAnimWalk);
        break;
    case kStateLeaveForJail:
        m_uFlags |= kPositionChanged;
        // The token rises for 0.6 s and then goes into the air. When the jail clip carries the
        // position, this timer never moves it on.
        if (m_fTimeInState >= kStepSeconds && !m_bJailAnimHasPosition)
            setState(kStateInAir);
        break;
    case kStateInAir:
        m_uFlags |= kPositionChanged;
        if (m_fTimeInState >= kStepSeconds)
            setState(kStateLandInJail);
        break;
    case kStateLevelUp:
    case kStateLevelDown:
        updateChangeSubstate(dt);
        break;
    default:
        break;
    }
}

// Copies only the state, the substate, the animate flag and the substate timer. No entry steps
// run, and the previous state, the state timer and the clip are not copied.
void Token::copyStates(const Token& other)
{
    m_eState = other.m_eState;
    m_eChangeSubstate = other.m_eChangeSubstate;
    m_bAnimateLevelChange = other.m_bAnimateLevelChange;
    m_fTimeInSubstate = other.m_fTimeInSubstate;
}

void Token::changeLevel(bool up, bool animate)
{
    // The flag is set before the state because _setState picks the first step from it. A repeat
    // call in the same direction only updates the flag.
    m_bAnimateLevelChange = animate;
    setState(up ? kStateLevelUp : kStateLevelDown);
}
