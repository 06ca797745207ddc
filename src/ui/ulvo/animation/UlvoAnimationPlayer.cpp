/*
 * Plays one animation through an owned binding. Only from the created or stopped state does Start
 * reset the time and apply time 0; from any other state it just resumes. Update waits out the
 * delay, then Advance moves the elapsed time, which is then applied.
 */
#include "ui/ulvo/animation/UlvoAnimationPlayer.h"

#include "ui/ulvo/animation/IUlvoAnimationBinding.h"
#include "ui/ulvo/animation/UlvoAnimationBase.h"

namespace Ulvo {

UlvoAnimationPlayer::~UlvoAnimationPlayer()
{
    delete m_binding;
}

void UlvoAnimationPlayer::Start()
{
    if (m_binding && (m_state == kCreated || m_state == kStopped)) {
        m_elapsed = 0.0f;
        m_reversing = false;
        m_binding->Begin();
        m_binding->ApplyTime(0.0f);
    }
    m_state = kPlaying;
}

void UlvoAnimationPlayer::Stop()
{
    m_state = kStopped;
    m_onStop(this);
}

void UlvoAnimationPlayer::Update(float dt)
{
    if (m_state != kPlaying || m_binding == nullptr)
        return;
    if (m_delay - dt > 0.0f) {
        m_delay -= dt;
        return;
    }
    if (Advance(dt))
        m_binding->ApplyTime(m_elapsed);
}

bool UlvoAnimationPlayer::Advance(float dt)
{
    const UlvoAnimationBase* animation = m_binding->GetAnimation();
    const float duration = animation->GetDuration();
    if (m_reversing) {
        m_elapsed -= dt;
        if (m_elapsed < 0.0f) {
            m_elapsed = -m_elapsed;
            m_reversing = false;
        }
        return true;
    }
    m_elapsed += dt;
    if (m_elapsed <= duration)
        return true;
    switch (animation->GetRepeatMode()) {
    case UlvoAnimationBase::kLoop:
        m_elapsed -= duration;
        return true;
    case UlvoAnimationBase::kPingPong:
        // Ping-pong reflects the overshoot: with duration 1, elapsed 1.2 becomes 0.8 and runs
        // back, while looping gives 0.2.
        m_elapsed = 2.0f * duration - m_elapsed;
        m_reversing = true;
        return true;
    default:
        m_binding->ApplyEnd();
        // The state is set to stopped before the handler runs, so a handler that calls Start
        // restarts from time 0.
        m_state = kStopped;
        m_onStop(this);
        return false;
    }
}

} // namespace Ulvo
