/*
 * Wraps an owned text object in a control. SetText lays the text out in the control's box, and
 * OnScale folds the ancestors' scale into the text and the box. When the control is clickable, a
 * pointer up inside it becomes a call to the stored click handler.
 */
#include "ui/ulvo/UlvoTextControl.h"

#include <algorithm>

namespace Ulvo {

UlvoTextControl::UlvoTextControl(IUlvoText* text, UlvoPoint position, UlvoSize size)
    : UlvoControl(position, size, kAnchorTopLeft)
    , m_label(text)
{
}

UlvoTextControl::~UlvoTextControl()
{
    // The text object passed to the constructor is deleted here, so no other code may delete it.
    delete m_label;
}

void UlvoTextControl::SetText(const char16_t* text, float size)
{
    // A null pointer is stored as an empty string.
    m_text = text ? text : u"";
    LayOut(m_text, size);
}

void UlvoTextControl::SetText(const std::u16string& text, float size)
{
    LayOut(text, size);
}

void UlvoTextControl::LayOut(const std::u16string& text, float size)
{
    if (m_label == nullptr)
        return;
    const UlvoSize box = GetSize();
    // The box is passed as whole numbers: a height of 20.7 becomes 20.
    m_label->SetHeight(short(box.height));
    m_label->SetWidth(short(box.width));
    m_label->SetText(text, size);
}

float UlvoTextControl::GetActualTextHeight() const
{
    return m_label ? m_label->GetRealHeight() : 0.0f;
}

float UlvoTextControl::GetActualTextWidth() const
{
    return m_label ? m_label->GetRealWidth() : 0.0f;
}

int UlvoTextControl::GetLineCount() const
{
    return m_label ? m_label->GetLineCount() : 0;
}

void UlvoTextControl::SetAlpha(float alpha)
{
    UlvoControl::SetAlpha(alpha);
    if (m_label)
        m_label->SetAlpha(alpha);
}

void UlvoTextControl::SetColor(unsigned colour)
{
    if (m_label)
        m_label->SetColor(colour);
}

void UlvoTextControl::OnScale()
{
    float factor = 1.0f;
    for (const UlvoControl* p = GetParent(); p && p->GetId() != 0; p = p->GetParent())
        factor *= std::max(p->GetScale().x, p->GetScale().y);
    if (!(factor > 0.0f))
        return; // an ancestor scaled to 0 or less: nothing to lay out against
    if (factor != 1.0f) {
        if (m_label)
            m_label->OnScale(factor);
        const UlvoSize size = GetSize();
        SetSize({factor * size.width, factor * size.height});
    }
    const UlvoPoint scale = GetScale();
    SetScale({scale.x / factor, scale.y / factor});
}

void UlvoTextControl::OnResize(bool keepScale)
{
    if (m_label)
        m_label->OnResize(keepScale);
}

void UlvoTextControl::OnPointerUp(TouchEvent& event)
{
    UlvoControl::OnPointerUp(event);
    const UlvoSize size = GetSize();
    // The point is in the control's own coordinates; the right and bottom edges count as outside.
    const bool inside
        = event.x >= 0 && event.x < size.width && event.y >= 0 && event.y < size.height;
    event.handled = true;
    if (m_clickable && inside)
        OnEventClick();
}

void UlvoTextControl::OnRender(IUlvoGraphics* graphics)
{
    UlvoControl::OnRender(graphics);
    if (m_label)
        m_label->Render(graphics, 0.0f, 0.0f);
}

void UlvoTextControl::OnEventClick()
{
    m_onClick(this);
}

} // namespace Ulvo
