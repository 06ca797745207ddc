#pragma once
// The window: a view with no behaviour of its own.

#include "objects/views/MPP_UIView.h"

class UIWindow : public MPP_UIView {
    D_DECLARE_CLASS(UIWindow, MPP_UIView)

protected:
    UIWindow() = default;
};
