/*
 * Two child image controls, one for each state, sit on top of each other, and ShowState shows the
 * one that matches m_checked. A down swaps in the pressed images. An up or a cancel restores the
 * plain ones, then toggles the state and fires the changed handler when the pointer is within
 * bounds.
 */
#include "ui/ulvo/UlvoCheckBox.h"

#include "ui/ulvo/UlvoImageControl.h"

#include <utility>

namespace Ulvo {

UlvoCheckBox::UlvoCheckBox(
    Image checked, Image unchecked, Image checkedPressed, Image uncheckedPressed)
    : UlvoControl({0.0f, 0.0f}, {0.0f, 0.0f}, kAnchorTopLeft)
    , m_checkedImage(std::move(checked))
    , m_uncheckedImage(std::move(unchecked))
    , m_checkedPressedImage(std::move(checkedPressed))
    , m_uncheckedPressedImage(std::move(uncheckedPressed))
{
    // Size and hot spot come from the checked image only; without it the size stays 0 by 0 and
    // both state controls sit at a default-constructed point.
    UlvoPoint hotSpot;
    if (m_checkedImage) {
        SetSize(m_checkedImage->GetSize());
        hotSpot = m_checkedImage->GetHotSpot();
    }
    m_checkedControl = MakeStateControl(m_checkedImage, hotSpot);
    m_uncheckedControl = MakeStateControl(m_uncheckedImage, hotSpot);
    ShowState();
    SetAnchorPoint(hotSpot);
}

UlvoImageControl* UlvoCheckBox::MakeStateControl(const Image& image, UlvoPoint at)
{
    auto* control = new UlvoImageControl(image);
    // Allocation failure gives null, and every later use of the two state controls checks for it.
    if (control == nullptr)
        return nullptr;
    control->SetAnchorPoint({0.0f, 0.0f});
    control->SetPosition(at);
    AddToChildren(control);
    BringToFront(control);
    return control;
}

void UlvoCheckBox::ShowState()
{
    if (m_checkedControl)
        m_checkedControl->SetVisible(m_checked);
    if (m_uncheckedControl)
        m_uncheckedControl->SetVisible(!m_checked);
}

void UlvoCheckBox::SetChecked(bool checked)
{
    m_checked = checked;
    ShowState();
}

void UlvoCheckBox::OnPointerDown(TouchEvent& event)
{
    UlvoControl::OnPointerDown(event);
    // A missing pressed image keeps the plain one shown during the press.
    if (m_checkedControl && m_checkedPressedImage)
        m_checkedControl->SetImage(m_checkedPressedImage);
    if (m_uncheckedControl && m_uncheckedPressedImage)
        m_uncheckedControl->SetImage(m_uncheckedPressedImage);
    event.handled = true;
}

void UlvoCheckBox::OnPointerMove(TouchEvent& event)
{
    UlvoControl::OnPointerMove(event);
    event.handled = true;
}

void UlvoCheckBox::OnPointerUp(TouchEvent& event)
{
    UlvoControl::OnPointerUp(event);
    DoPointerUp(event);
    event.handled = true;
}

void UlvoCheckBox::OnPointerCancel(TouchEvent& event)
{
    UlvoControl::OnPointerCancel(event);
    // A cancel takes the same path as an up, so a cancel within bounds also toggles.
    DoPointerUp(event);
    event.handled = true;
}

void UlvoCheckBox::DoPointerUp(TouchEvent& event)
{
    if (m_checkedControl)
        m_checkedControl->SetImage(m_checkedImage);
    if (m_uncheckedControl)
        m_uncheckedControl->SetImage(m_uncheckedImage);
    if (!IsWithinBounds(event.x, event.y))
        return;
    m_checked = !m_checked;
    ShowState();
    m_onChanged(this);
}

} // namespace Ulvo
