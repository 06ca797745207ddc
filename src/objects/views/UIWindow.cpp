/*
 * Registers UIWindow with the class system under the name "UIWindow", as a subclass of MPP_UIView.
 */
#include "objects/views/UIWindow.h"

D_IMPLEMENT_CLASS(UIWindow, "UIWindow", MPP_UIView)
