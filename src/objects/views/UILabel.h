#pragma once
// The text-label view, so far only its text: the label's layout and drawing
// are not built yet, and it draws nothing.

#include "objects/views/MPP_UIView.h"

class UILabel : public MPP_UIView {
    D_DECLARE_CLASS(UILabel, MPP_UIView)

public:
    // Retains the new text and releases the old one.
    virtual void _set_text(dCocoa::dString* text);
    virtual dCocoa::dString* _get_text() { return m_pText; }

protected:
    UILabel() = default;
    void dealloc() override;

private:
    dCocoa::dString* m_pText = nullptr;
};
