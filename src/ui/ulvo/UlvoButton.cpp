/*
 * Each pointer handler calls the base handler first, then turns the event into press, release or
 * click handler calls; an unset handler does nothing.
 */
#include "ui/ulvo/UlvoButton.h"

namespace Ulvo {

UlvoButton::UlvoButton(UlvoPoint position, UlvoSize size, unsigned char anchorFlags)
    : UlvoControl(position, size, anchorFlags)
{
}

bool UlvoButton::IsInside(const TouchEvent& event) const
{
    const UlvoSize size = GetSize();
    // The test is half-open: with width 100, x = 100 is already outside.
    return event.x >= 0 && event.x < size.width && event.y >= 0 && event.y < size.height;
}

void UlvoButton::OnPointerDown(TouchEvent& event)
{
    UlvoControl::OnPointerDown(event);
    OnEventPress();
    event.handled = true;
}

void UlvoButton::OnPointerMove(TouchEvent& event)
{
    UlvoControl::OnPointerMove(event);
    if (IsInside(event)) {
        OnEventPress();
        event.handled = true;
    } else {
        OnEventRelease();
        // Outside the button the event is marked unhandled, unlike every other case here.
        event.handled = false;
    }
}

void UlvoButton::OnPointerUp(TouchEvent& event)
{
    UlvoControl::OnPointerUp(event);
    // Release fires before click, on every up.
    OnEventRelease();
    if (IsInside(event))
        OnEventClick();
    event.handled = true;
}

void UlvoButton::OnPointerCancel(TouchEvent& event)
{
    UlvoControl::OnPointerCancel(event);
    OnEventRelease();
    event.handled = true;
}

void UlvoButton::OnEventPress()
{
    m_onPress(this);
}

void UlvoButton::OnEventRelease()
{
    m_onRelease(this);
}

void UlvoButton::OnEventClick()
{
    m_onClick(this);
}

} // namespace Ulvo
