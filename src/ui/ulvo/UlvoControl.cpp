// Construction, placement and the list of children.

#include "ui/ulvo/UlvoControl.h"

#include "core/trace/TracePoint.h"
#include "ui/ulvo/animation/UlvoAnimationManager.h"
#include "ui/ulvo/animation/UlvoAnimationPlayer.h"

namespace Ulvo {

// The unscaled size is captured once here. The anchor point is derived from the flags at once, so
// GetTopLeft is right before any SetSize.
UlvoControl::UlvoControl(UlvoPoint position, UlvoSize size, unsigned char anchorFlags)
    : m_position(position)
    , m_size(size)
    , m_sizeUnscaled(size)
    , m_anchorFlags(anchorFlags)
{
    UpdateAnchorPoint();
}

UlvoControl::~UlvoControl()
{
    // m_player is cleared before the player is stopped and freed. OnAnimationStop then sees a
    // player it no longer holds and fires no finished handler.
    if (UlvoAnimationPlayer* player = m_player) {
        m_player = nullptr;
        UlvoAnimationManager::GetInstance()->RemovePlayer(player);
        delete player;
    }
    // The children go first. RemoveAllChildren clears their parent pointers, so their destructors
    // do not reach back into this list.
    RemoveAllChildren(true);
    if (m_parent)
        m_parent->RemoveFromChildren(this);
}

void UlvoControl::UpdateAnchorPoint()
{
    // A custom anchor point is left exactly as set. Any other combination is rebuilt from (0, 0);
    // the left and top flags keep 0.
    if (m_anchorFlags & kAnchorCustom)
        return;
    m_anchorPoint = {};
    // Example: a 100 x 40 control with kAnchorHCenter | kAnchorBottom gets the anchor point (50,
    // 40).
    if (m_anchorFlags & kAnchorHCenter)
        m_anchorPoint.x = m_size.width / 2;
    else if (m_anchorFlags & kAnchorRight)
        m_anchorPoint.x = m_size.width;
    if (m_anchorFlags & kAnchorVCenter)
        m_anchorPoint.y = m_size.height / 2;
    else if (m_anchorFlags & kAnchorBottom)
        m_anchorPoint.y = m_size.height;
}

void UlvoControl::SetSize(UlvoSize size)
{
    m_size = size;
    UpdateAnchorPoint();
    OnResize(false);
}

void UlvoControl::SetAlpha(float alpha)
{
    m_alpha = alpha;
    for (size_t i = 0; i < m_children.Size(); ++i)
        m_children[i]->SetAlpha(alpha);
}

void UlvoControl::OnScale()
{
    for (size_t i = 0; i < m_children.Size(); ++i)
        m_children[i]->OnScale();
}

void UlvoControl::OnResize(bool keepScale)
{
    for (size_t i = 0; i < m_children.Size(); ++i)
        m_children[i]->OnResize(keepScale);
}

void UlvoControl::SetAnchorPoint(UlvoPoint anchor)
{
    m_anchorPoint = anchor;
    // The flags are replaced, not combined, so a later SetSize leaves this point in place.
    m_anchorFlags = kAnchorCustom;
}

void UlvoControl::SetAnchorType(unsigned char flags)
{
    m_anchorFlags = flags;
    UpdateAnchorPoint();
}

void UlvoControl::SetDefaultScale(UlvoPoint scale)
{
    m_defaultScale = scale;
    m_scale = scale;
}

void UlvoControl::RotatePI()
{
    m_anchorFlags = kAnchorRight | kAnchorBottom;
    m_anchorPoint = {m_size.width, m_size.height};
    m_rotation = 3.1415927f;
}

UlvoPoint UlvoControl::GetTopLeft() const
{
    return {m_position.x - m_anchorPoint.x, m_position.y - m_anchorPoint.y};
}

UlvoPoint UlvoControl::GetAbsolutePosition() const
{
    UlvoPoint at = m_position;
    for (const UlvoControl* p = m_parent; p; p = p->m_parent) {
        const UlvoSize size = p->GetSize();
        at.x += p->m_position.x;
        at.y += p->m_position.y;
        // The correction uses each ancestor's size times its scale, not its stored anchor point.
        // Example: an ancestor at (200, 100) with kAnchorHCenter, width 80 and scale 1 puts a
        // child at (10, 0) at (170, 100).
        if (p->m_anchorFlags & kAnchorHCenter)
            at.x -= size.width * p->m_scale.x / 2;
        else if (p->m_anchorFlags & kAnchorRight)
            at.x -= size.width * p->m_scale.x;
        if (p->m_anchorFlags & kAnchorVCenter)
            at.y -= size.height * p->m_scale.y / 2;
        else if (p->m_anchorFlags & kAnchorBottom)
            at.y -= size.height * p->m_scale.y;
    }
    return at;
}

bool UlvoControl::IsWithinBounds(float x, float y) const
{
    const float w = m_size.width, h = m_size.height;
    const float tx = m_touchAreaScaleX, ty = m_touchAreaScaleY;
    // The right and bottom edges are exclusive.
    if (tx == 1.0f && ty == 1.0f)
        return x >= 0 && x < w && y >= 0 && y < h;
    // The area is scaled about the centre. Example: with w = 100 and tx = 1.5, ox = 50 - 75 = -25,
    // so x hits in [-25, 125).
    const float ox = w / 2 - tx * w / 2, oy = h / 2 - ty * h / 2;
    return x >= ox && x < ox + tx * w && y >= oy && y < oy + ty * h;
}

void UlvoControl::ScaleArea(
    UlvoPoint& outPos, UlvoSize& outSize, UlvoPoint offset, float sx, float sy, bool centred) const
{
    outSize = {sx * m_size.width, sy * m_size.height};
    outPos.x = m_size.width / 2 - outSize.width / 2;
    outPos.y = m_size.height / 2 - outSize.height / 2;
    if (!centred) {
        outPos.x += offset.x;
        outPos.y += offset.y;
    }
}

UlvoControl* UlvoControl::FindById(int id)
{
    // Ids default to -1, so FindById(-1) returns the first control whose id was never set.
    if (m_id == id)
        return this;
    for (size_t i = 0; i < m_children.Size(); ++i) {
        if (UlvoControl* found = m_children[i]->FindById(id))
            return found;
    }
    return nullptr;
}

void UlvoControl::AddToChildren(UlvoControl* child)
{
    if (child == nullptr || child == this)
        return;
    // The child is detached from its old parent before the append. If the append fails, the child
    // is left with no parent at all.
    if (child->m_parent)
        child->m_parent->RemoveFromChildren(child);
    if (!m_children.Append(child)) {
        QORV_TRACE_ERROR("Ulvo", "control %d not added to %d: out of memory", child->m_id, m_id);
        return;
    }
    child->m_parent = this;
}

bool UlvoControl::TakeOut(UlvoControl* child)
{
    if (child == nullptr || child->m_parent != this)
        return false;
    // TakeOut leaves the child's parent pointer alone. BringToFront and SendToBack rely on that to
    // reorder within the same parent.
    m_children.RemoveAll(child);
    return true;
}

void UlvoControl::RemoveFromChildren(UlvoControl* child)
{
    if (!TakeOut(child))
        return;
    child->m_parent = nullptr;
    // Dropping the capture stops later moves and ups from being routed to a control that has left
    // this list.
    if (m_captured == child)
        m_captured = nullptr;
}

void UlvoControl::RemoveFromParent()
{
    if (m_parent)
        m_parent->RemoveFromChildren(this);
}

void UlvoControl::RemoveAllChildren(bool deleteChildren)
{
    // The list is emptied first, so a child's destructor finds nothing to
    // take itself out of.
    while (!m_children.Empty()) {
        // Children are taken from the end, front-most first, so each removal is from the tail of
        // the list.
        UlvoControl* child = m_children[m_children.Size() - 1];
        m_children.RemoveAt(m_children.Size() - 1);
        child->m_parent = nullptr;
        if (deleteChildren)
            delete child;
    }
    m_captured = nullptr;
}

void UlvoControl::BringToFront(UlvoControl* child)
{
    // The end of the list is front-most: drawn last and hit first. Index 0 is the back-most.
    if (TakeOut(child))
        m_children.Append(child);
}

void UlvoControl::SendToBack(UlvoControl* child)
{
    if (TakeOut(child))
        m_children.Insert(0, child);
}

} // namespace Ulvo
