/*
 * Accepts the alert calls and does nothing with them: adding a button answers 0, every button
 * title is null, and show and dismiss have empty bodies.
 */
#pragma once
// An alert view that is never shown.

#include "objects/views/MPP_UIView.h"

class UIAlertView : public MPP_UIView {
    D_DECLARE_CLASS(UIAlertView, MPP_UIView)

public:
    virtual long addButtonWithTitle(dCocoa::dString*) { return 0; }
    virtual dCocoa::dString* buttonTitleAtIndex(long) { return nullptr; }
    virtual void show() { }
    virtual void dismissWithClickedButtonIndex(long, int) { }

protected:
    UIAlertView() = default;
};
