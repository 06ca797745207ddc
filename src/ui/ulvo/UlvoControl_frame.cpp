// The per-frame work of a control: tree metrics, update, drawing, the
// follow-pointer motion and the scale-and-move animations. None of it
// allocates.

#include "ui/ulvo/IUlvoGraphics.h"
#include "ui/ulvo/UlvoControl.h"

#include <cmath>

namespace Ulvo {

void UlvoControl::Render(IUlvoGraphics* graphics)
{
    UlvoColor colour = m_backgroundColor;
    // The colour's alpha is scaled by the effective tree alpha. Example: an opaque colour on a
    // control of alpha 0.5 under a parent of alpha 0.5 draws at 0.25.
    colour.alpha *= m_treeAlpha;
    graphics->SetColor(colour);
    OnRender(graphics);
}

void UlvoControl::OnRender(IUlvoGraphics* graphics)
{
    // The background is off by default, so the base draws nothing. The colour is still set for a
    // subclass's OnRender.
    if (m_drawBackground)
        graphics->FillRect({0.0f, 0.0f}, m_size);
}

void UlvoControl::UpdateTreeMetrics(const UlvoMatrix& parentWorld, float parentAlpha)
{
    m_treeAlpha = m_alpha * parentAlpha;
    // The local transform is rebuilt before it is combined with the parent's world matrix. The
    // children, updated below, then receive this frame's matrix.
    m_transform.UpdateTransform();
    m_transform.UpdateTransformByParent(parentWorld);
    const UlvoMatrix& world = m_transform.GetWorldMatrix();
    m_bounds = UlvoRectTransform(world, {0.0f, 0.0f, m_size.width, m_size.height});
    for (size_t i = 0; i < m_children.Size(); ++i) {
        UlvoControl* child = m_children[i];
        child->UpdateTreeMetrics(world, m_treeAlpha);
        // A clipping control's bounds stay its own rectangle. Its children still get their
        // metrics.
        if (!m_clipChildren)
            m_bounds = Union(m_bounds, child->m_bounds);
    }
}

void UlvoControl::Update(float dt)
{
    // A hidden control skips OnUpdate and its whole subtree, including any follow-pointer step.
    if (!m_visible)
        return;
    OnUpdate(dt);
    if (m_follow && m_moving)
        Drag(m_target.x, m_target.y);
    for (size_t i = 0; i < m_children.Size(); ++i)
        m_children[i]->Update(dt);
}

void UlvoControl::Drag(float x, float y)
{
    m_target = {x, y};
    const UlvoPoint at = GetAbsolutePosition();
    const float dx = x - at.x, dy = y - at.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The step is proportional to the remaining distance. With a gain of 20 and a divisor of 100,
    // a target 50 away gives a step of 10, 20% per call. The new position is the absolute position
    // plus that step.
    if (distance > m_arrivalDistance) {
        m_currentStep = m_stepGain * distance / m_stepDivisor;
        m_position = {at.x + dx / distance * m_currentStep, at.y + dy / distance * m_currentStep};
        return;
    }
    // Within the arrival distance of 5 the motion stops, and a return home ends.
    if (m_returning && m_returnHome)
        m_returning = false;
    m_moving = false;
}

void UlvoControl::SetAnimationScales(
    const std::vector<float>& xs, const std::vector<float>& ys, AnimationType type)
{
    // Out-of-range types, kAnimationNone included, are ignored.
    if (type < 0 || type >= kAnimationTypeCount)
        return;
    m_animScalesX[type].Assign(xs.data(), xs.size());
    m_animScalesY[type].Assign(ys.data(), ys.size());
}

void UlvoControl::RunLoadAnimation(float triggerFraction)
{
    m_triggerFraction = triggerFraction;
    m_scaleMoveStep = 0;
    m_scaleMoveAnimating = true;
    m_scaleMoveType = kAnimationLoad;
}

void UlvoControl::SetScaleAndMoveAnimating(bool on, AnimationType type)
{
    m_scaleMoveStep = 0;
    m_scaleMoveAnimating = on;
    m_scaleMoveType = type;
    // Only switching off fires the finished handler, and it fires for the type passed in.
    if (!on) {
        m_scaleMoveType = kAnimationNone;
        FireFinished(type);
    }
}

void UlvoControl::ScaleAndMoveAnimate()
{
    if (!m_scaleMoveAnimating)
        return;
    const size_t i = m_scaleMoveStep;
    const AnimationType type = m_scaleMoveType;
    // The call after the last entry, an invalid type or a shorter Y list ends the animation.
    if (type < 0 || type >= kAnimationTypeCount || i >= m_animScalesX[type].Size()
        || i >= m_animScalesY[type].Size()) {
        FinishScaleAndMove();
        return;
    }
    const float sx = m_animScalesX[type][i], sy = m_animScalesY[type][i];
    const UlvoSize size = GetSize();
    const UlvoSize extent {sx * size.width, sy * size.height};
    // The position moves back by half the change in extent, scaled by the default scale, so the
    // control grows about its centre. Example: width 100 with sx going from 1.0 to 1.2 gives x -=
    // 10.
    m_position.x -= (extent.width - m_previousExtent.width) * m_defaultScale.x * 0.5f;
    m_position.y -= (extent.height - m_previousExtent.height) * m_defaultScale.y * 0.5f;
    m_previousExtent = extent;
    m_scale = {sx * m_defaultScale.x, sy * m_defaultScale.y};
    m_scaleMoveStep = i + 1;
    // The fraction uses the index before the step. With 10 entries and a trigger fraction of 0.5,
    // the trigger handler fires on the sixth call (i = 5).
    const float done = float(i) / float(m_animScalesX[type].Size());
    if (type == kAnimationLoad && done >= m_triggerFraction && !m_triggerFired) {
        m_triggerFired = true;
        m_onLoadTrigger(this);
    }
}

// The state is settled before the handler runs, so that a handler may start
// the next animation.
void UlvoControl::FinishScaleAndMove()
{
    const AnimationType type = m_scaleMoveType;
    m_scaleMoveStep = 0;
    m_scaleMoveAnimating = false;
    m_scaleMoveType = kAnimationNone;
    FireFinished(type);
}

void UlvoControl::FireFinished(AnimationType type)
{
    // The press and release types fire no handler.
    if (type == kAnimationLoad)
        m_onLoadFinished(this);
    else if (type == kAnimationUnload)
        m_onUnloadFinished(this);
}

} // namespace Ulvo
