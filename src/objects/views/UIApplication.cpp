/*
 * Keeps one lazily created application object and the counter behind ignoring interaction events.
 * Each platform request without a counterpart passes false and its own message to the console
 * assert and returns 0. shutdown_UIApplication releases the object and clears the global, so a
 * later sharedApplication call builds a new one.
 */
#include "objects/views/UIApplication.h"

#include <cstdlib>

D_IMPLEMENT_CLASS(UIApplication, "UIApplication", UIResponder)

int32_t UIApplication::s_iIgnoreCount = 0;

namespace {

UIApplication* g_pApplication = nullptr;

int Unsupported(const char* what)
{
    dCocoa::__TheConsoleAssert(false, what);
    return 0;
}

} // namespace

UIApplication* UIApplication::sharedApplication()
{
    if (g_pApplication == nullptr) {
        g_pApplication = _alloc_impl();
        g_pApplication->dObject::init();
        // The static local makes the atexit registration happen once, even when the object is shut
        // down and created again.
        static const bool registered = std::atexit(shutdown_UIApplication) == 0;
        (void)registered;
    }
    return g_pApplication;
}

void UIApplication::endIgnoringInteractionEvents()
{
    // Keeps the counter from going below 0, so an unmatched end call does not need an extra begin
    // to cancel it.
    if (s_iIgnoreCount > 0) {
        --s_iIgnoreCount;
    }
}

int UIApplication::openURL(dCocoa::dString*)
{
    return Unsupported("openURL is not supported");
}

int UIApplication::canOpenURL(dCocoa::dString*)
{
    return Unsupported("canOpenURL is not supported");
}

int UIApplication::sendEvent(dCocoa::dObject*)
{
    return Unsupported("sendEvent is not supported");
}

int UIApplication::sendAction(const char*, dCocoa::dObject*, dCocoa::dObject*, dCocoa::dObject*)
{
    return Unsupported("sendAction is not supported");
}

int UIApplication::setStatusBarStyle(int, int)
{
    return Unsupported("setStatusBarStyle is not supported");
}

int UIApplication::setStatusBarHidden(int, int)
{
    return Unsupported("setStatusBarHidden is not supported");
}

int UIApplication::setStatusBarOrientation(int, int)
{
    return Unsupported("setStatusBarOrientation is not supported");
}

int UIApplication::registerForRemoteNotificationTypes(int)
{
    return Unsupported("registerForRemoteNotificationTypes is not supported");
}

int UIApplication::unregisterForRemoteNotifications()
{
    return Unsupported("unregisterForRemoteNotifications is not supported");
}

void shutdown_UIApplication()
{
    if (g_pApplication != nullptr) {
        // The global is cleared before the release, so a second shutdown call or a later
        // sharedApplication never hands out the released object.
        UIApplication* application = g_pApplication;
        g_pApplication = nullptr;
        application->release();
    }
}
