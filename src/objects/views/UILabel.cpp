/*
 * Keeps a label's retained text; dealloc passes null to the setter to release it.
 */
#include "objects/views/UILabel.h"

#include "objects/runtime/dString.h"

D_IMPLEMENT_CLASS(UILabel, "UILabel", MPP_UIView)

void UILabel::_set_text(dCocoa::dString* text)
{
    dCocoa::_dRetainAssign(m_pText, text);
}

void UILabel::dealloc()
{
    _set_text(nullptr);
    MPP_UIView::dealloc();
}
