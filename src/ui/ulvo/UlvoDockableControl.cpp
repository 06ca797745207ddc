/*
 * Places the control inside its parent whenever it is resized. OnResize first runs the base
 * resize. Unless the current scale is kept, it then takes a uniform scale from ScaleFromParent and
 * clamps it to the minimum and maximum. DockCoordinate then turns each axis code into an offset
 * from the parent's top left.
 */
#include "ui/ulvo/UlvoDockableControl.h"

namespace Ulvo {

UlvoDockableControl::UlvoDockableControl(UlvoPoint position, UlvoSize size, unsigned char hDock,
    unsigned char vDock, bool scaleWithParent, ScaleCriteria criteria)
    : UlvoControl(position, size, kAnchorTopLeft)
    , m_hDock(hDock)
    , m_vDock(vDock)
    , m_scaleWithParent(scaleWithParent)
    , m_criteria(criteria)
{
}

void UlvoDockableControl::SetDock(unsigned char hDock, unsigned char vDock, bool keepScale)
{
    m_hDock = hDock;
    m_vDock = vDock;
    // The new codes take effect at once, without waiting for the parent's next resize.
    OnResize(keepScale);
}

// A parent whose design size is 0 on the side that counts gives scale 1.
float UlvoDockableControl::ScaleFromParent(const UlvoSize& size, const UlvoSize& unscaled) const
{
    const bool same = size.width == unscaled.width && size.height == unscaled.height;
    if (same || !m_scaleWithParent)
        return 1.0f;
    bool byWidth = m_criteria == kScaleByWidth;
    // Ties go to the width: a 600 by 600 parent scales by its width.
    if (m_criteria == kScaleByShorterSide)
        byWidth = !(size.width > size.height);
    const float part = byWidth ? size.width : size.height;
    const float whole = byWidth ? unscaled.width : unscaled.height;
    return whole != 0.0f ? part / whole : 1.0f;
}

float UlvoDockableControl::DockCoordinate(
    unsigned char code, float parentExtent, float extent, float keep)
{
    switch (code) {
    case 0:
        return 0.0f;
    case 1:
        return (parentExtent - extent) / 2;
    case 2:
        return parentExtent - extent;
    default:
        return keep;
    }
}

void UlvoDockableControl::OnResize(bool keepScale)
{
    UlvoControl::OnResize(false);
    const UlvoControl* parent = GetParent();
    if (parent == nullptr)
        return;
    const UlvoSize size = parent->GetSize();
    // A kept scale is read from the y component alone, which equals x whenever this method set it.
    float s = GetScale().y;
    if (!keepScale) {
        s = ScaleFromParent(size, parent->GetSizeUnscaled());
        if (m_minScale != -1.0f && s < m_minScale)
            s = m_minScale;
        if (m_maxScale != -1.0f && s > m_maxScale)
            s = m_maxScale;
        SetScale({s, s});
    }
    const UlvoSize own = GetSize();
    const UlvoPoint from = parent->GetPosition();
    const UlvoPoint topLeft = parent->GetTopLeft();
    UlvoPoint at;
    // Example: a parent 800 wide and an own width of 100 at scale 1.5 give, with code 1, (800 -
    // 150) / 2 = 325 before the parent's top-left x is subtracted.
    at.x = DockCoordinate(m_hDock, size.width, s * own.width, from.x) - topLeft.x;
    at.y = DockCoordinate(m_vDock, size.height, s * own.height, from.y) - topLeft.y;
    SetPosition(at);
}

} // namespace Ulvo
