/*
 * Steps through one animation of a sprite by elapsed time and draws the current frame. SetCrtAnim
 * primes the timer with the first frame's duration. UpdateCrtAnim counts the timer down and moves
 * one frame when it runs out; past the last frame it sets the ended flag, which the next update
 * clears unless the animation holds. Render draws either a static frame or the current animation
 * frame, using the low three flag bits as the transform.
 */
#include "gfx/lumora/cDravoPlayer.h"

#include "gfx/lumora/cDravo.h"

namespace Lumora {

float cDravoPlayer::DurationOf(int aframe) const
{
    const int ticks = m_sprite ? m_sprite->AFrameDuration(m_anim, aframe) : -1;
    return ticks < 0 ? 0.0f : float(ticks) * 0.033f;
}

void cDravoPlayer::SetCrtAnim(int anim)
{
    if (anim == -1) {
        m_anim = -1;
        m_frame = -1;
        return;
    }
    m_anim = anim;
    m_frame = 0;
    m_flags = 0;
    m_timer = -1.0f;
    if (m_sprite == nullptr)
        return;
    const int count = m_sprite->AFrameCount(anim);
    // A last frame of duration 0 makes the animation stay on that frame once it ends, instead of
    // looping.
    if (count > 0 && m_sprite->AFrameDuration(anim, count - 1) == 0)
        m_flags |= kFlagHold;
    m_timer = DurationOf(0);
}

bool cDravoPlayer::IsCrtAnimEnded() const
{
    return m_anim >= 0 && (m_flags & kFlagEnded);
}

void cDravoPlayer::SetStaticFrame(int frame)
{
    m_anim = -1;
    m_frame = frame;
}

void cDravoPlayer::SetTransformFlags(int transform)
{
    m_flags = short((m_flags & ~kTransformMask) | (transform & kTransformMask));
}

void cDravoPlayer::UpdateCrtAnim(float dt)
{
    if (m_anim < 0 || ((m_flags & kFlagHold) && (m_flags & kFlagEnded)))
        return;
    m_flags &= ~kFlagEnded;
    m_timer -= dt;
    if (m_timer > 0)
        return;
    const int count = m_sprite ? m_sprite->AFrameCount(m_anim) : 0;
    if (++m_frame >= count) {
        m_frame = (m_flags & kFlagHold) && count > 0 ? count - 1 : 0;
        m_flags |= kFlagEnded;
    }
    m_timer = DurationOf(m_frame);
}

void cDravoPlayer::Render(float x, float y)
{
    if (m_sprite == nullptr)
        return;
    if (m_anim < 0)
        m_sprite->DrawFrame(m_frame, x, y, m_flags & kTransformMask);
    else
        m_sprite->DrawAnimFrame(m_anim, m_frame, x, y, m_flags & kTransformMask);
}

} // namespace Lumora
