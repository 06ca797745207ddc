#pragma once
// The single application object of the view layer: the status-bar
// orientation the UI presenter keeps here and an ignore counter that nothing
// consults. Platform operations without a counterpart here answer 0.

#include "objects/views/UIResponder.h"

namespace dCocoa {
class dString;
}

class UIApplication : public UIResponder {
    D_DECLARE_CLASS(UIApplication, UIResponder)

public:
    // Created on first use; released at exit or by shutdown_UIApplication.
    static UIApplication* sharedApplication();

    void beginIgnoringInteractionEvents() { ++s_iIgnoreCount; }
    // Never below 0.
    void endIgnoringInteractionEvents();
    bool isIgnoringInteractionEvents() const { return s_iIgnoreCount > 0; }
    int enabledRemoteNotificationTypes() const { return 0; }
    int openURL(dCocoa::dString*);
    int canOpenURL(dCocoa::dString*);
    int sendEvent(dCocoa::dObject*);
    int sendAction(const char*, dCocoa::dObject*, dCocoa::dObject*, dCocoa::dObject*);
    int setStatusBarStyle(int, int);
    int setStatusBarHidden(int, int);
    int setStatusBarOrientation(int, int);
    int registerForRemoteNotificationTypes(int);
    int unregisterForRemoteNotifications();

    int32_t statusBarOrientation = 0;

protected:
    UIApplication() = default;

private:
    static int32_t s_iIgnoreCount;
};

void shutdown_UIApplication();
