/*
 * Keeps one lazily created screen object whose size comes from the game application's width and
 * height functions.
 */
#include "objects/views/UIScreen.h"

#include <cstdlib>

D_IMPLEMENT_CLASS(UIScreen, "UIScreen", dCocoa::dObject)

namespace {

UIScreen* g_pScreen = nullptr;

} // namespace

// Stand-ins until the game application module is linked: its definitions
// replace these.
__attribute__((weak)) float GameApplicationGetWidth()
{
    return 0.0f;
}

__attribute__((weak)) float GameApplicationGetHeight()
{
    return 0.0f;
}

UIScreen* UIScreen::mainScreen()
{
    if (g_pScreen == nullptr) {
        g_pScreen = _alloc_impl();
        g_pScreen->dObject::init();
        g_pScreen->bounds = {{0, 0}, {GameApplicationGetWidth(), GameApplicationGetHeight()}};
        g_pScreen->applicationFrame = g_pScreen->bounds;
        // The static local makes the atexit registration happen only on the first creation.
        static const bool registered = std::atexit(shutdown_UIScreen) == 0;
        (void)registered;
    }
    return g_pScreen;
}

void shutdown_UIScreen()
{
    if (g_pScreen != nullptr) {
        UIScreen* screen = g_pScreen;
        // The pointer is cleared before the release, so a second call does nothing and a later
        // mainScreen builds a new screen.
        g_pScreen = nullptr;
        screen->release();
    }
}
