/*
 * The bubble owns its dots through its child list and keeps them in m_dots in creation order; the
 * selected index picks the one that shows the selected image. The constructor sizes the row from
 * the selected image and the scale, then builds the dots one by one, then selects one.
 */
#include "ui/ulvo/UlvoBubble.h"

#include "ui/ulvo/UlvoImageControl.h"

#include <utility>

namespace Ulvo {

UlvoBubble::UlvoBubble(Image normal, Image selected, short count, short index, float spacing,
    Orientation orientation, float scale)
    : UlvoControl({0.0f, 0.0f}, {0.0f, 0.0f}, kAnchorTopLeft)
    , m_normal(std::move(normal))
    , m_selected(std::move(selected))
    , m_spacing(spacing)
    , m_scale(scale)
    , m_orientation(orientation)
{
    const UlvoSize dot = m_selected ? m_selected->GetSize() : UlvoSize();
    const float n = count, p = spacing, s = scale;
    if (Horizontal())
        SetSize({n * dot.width * s + (n - 1) * p * s, dot.height * s});
    else
        SetSize({dot.width * s, n * dot.height * s + (n - 1) * p * s});
    // The count starts at 0: each AddBubble counts its own dot.
    for (short i = 0; i < count; ++i)
        AddBubble();
    // m_index is still 0 here, so SetIndex resets dot 0 before it selects; an out-of-range index
    // leaves every dot normal.
    SetIndex(index);
}

UlvoBubble::~UlvoBubble()
{
    for (UlvoImageControl* dot : m_dots)
        dot->SetImage(m_normal);
}

UlvoImageControl* UlvoBubble::GetDot(short index) const
{
    return index >= 0 && size_t(index) < m_dots.Size() ? m_dots[size_t(index)] : nullptr;
}

void UlvoBubble::AddBubble()
{
    auto* dot = new UlvoImageControl(m_normal);
    if (dot == nullptr)
        return;
    // Room is reserved before the dot joins the children, so a failed reserve frees the dot
    // without leaving it half added.
    if (!m_dots.Reserve(m_dots.Size() + 1)) {
        delete dot;
        return;
    }
    dot->SetAnchorPoint({0.0f, 0.0f});
    const UlvoSize size = dot->GetSize();
    UlvoPoint at = GetPosition();
    // The first dot goes at the bubble's position, and each next one a spacing plus one dot width
    // past the last. Width 10 and spacing 4 give offsets 0, 14 and 28, and a row length of 3*10 +
    // 2*4 = 38.
    if (!m_dots.Empty()) {
        at = m_dots[m_dots.Size() - 1]->GetPosition();
        if (Horizontal())
            at.x += m_spacing + size.width;
        else
            at.y += m_spacing + size.height;
    }
    dot->SetPosition(at);
    AddToChildren(dot);
    m_dots.Append(dot);
    const float k = float(m_dots.Size());
    UlvoSize own = GetSize();
    if (Horizontal())
        own.width = k * size.width + m_spacing * (k - 1);
    else
        own.height = k * size.height + m_spacing * (k - 1);
    SetSize(own);
    ++m_count;
}

void UlvoBubble::SetIndex(short index)
{
    UlvoImageControl* next = GetDot(index);
    if (next == nullptr)
        return;
    if (UlvoImageControl* current = GetDot(m_index))
        current->SetImage(m_normal);
    next->SetImage(m_selected);
    m_index = index;
}

} // namespace Ulvo
