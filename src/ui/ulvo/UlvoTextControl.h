#pragma once
// Shows a text object (owned) laid out in the control's box, and, when
// clickable, reports an up inside its rectangle as a click. It marks every
// up it gets as handled.

#include "ui/ulvo/IUlvoText.h"
#include "ui/ulvo/UlvoControl.h"

#include <string>

namespace Ulvo {

class UlvoTextControl : public UlvoControl {
public:
    using ClickHandler = Delegate1<UlvoTextControl*>;

    // Takes over `text` (may be null: the control then shows nothing).
    UlvoTextControl(IUlvoText* text, UlvoPoint position, UlvoSize size);
    ~UlvoTextControl() override;

    // Keeps a copy of `text` (GetText returns it) and lays it out in the box.
    void SetText(const char16_t* text, float size);
    // Lays `text` out without keeping it.
    void SetText(const std::u16string& text, float size);
    std::u16string GetText() const { return m_text; }
    float GetActualTextHeight() const;
    float GetActualTextWidth() const;
    int GetLineCount() const;

    void SetClickable(bool clickable) { m_clickable = clickable; }
    bool GetClickable() const { return m_clickable; }
    void SetClickHandler(const ClickHandler& handler) { m_onClick = handler; }

    // The text object gets the alpha too.
    void SetAlpha(float alpha) override;
    // Lays the text out at the scale of its ancestors (up to the first with
    // id 0) and takes that scale out of its own.
    void OnScale() override;
    // Tells the text object only.
    void OnResize(bool keepScale) override;
    void OnPointerUp(TouchEvent& event) override;
    void OnRender(IUlvoGraphics* graphics) override;
    virtual void SetColor(unsigned colour);
    virtual IUlvoText* GetLabel() { return m_label; }
    virtual void OnEventClick();

private:
    void LayOut(const std::u16string& text, float size);

    ClickHandler m_onClick;
    bool m_clickable = false;
    IUlvoText* m_label;
    std::u16string m_text;
};

} // namespace Ulvo
