#pragma once
// The single screen object: its bounds are the display's size in pixels.

#include "objects/runtime/CGGeometry.h"
#include "objects/runtime/dClass.h"

// The display size from the game application module, which defines them;
// without that module both read 0.
float GameApplicationGetWidth();
float GameApplicationGetHeight();

class UIScreen : public dCocoa::dObject {
    D_DECLARE_CLASS(UIScreen, dCocoa::dObject)

public:
    // Created on first use with bounds (0, 0, display width, display height)
    // and the application frame equal to them; released at exit or by
    // shutdown_UIScreen.
    static UIScreen* mainScreen();

    CGRect bounds = {};
    CGRect applicationFrame = {};

protected:
    UIScreen() = default;
};

void shutdown_UIScreen();
