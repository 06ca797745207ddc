#pragma once
// An object told of the application's events by the life-cycle component.
// Every operation is optional (the default does nothing); all arrive on the
// main thread, observers in registration order.

#include "sdk/foundation/Dictionary.h"

#include <string>

class KorrinApplicationLifecycleObserver {
public:
    virtual ~KorrinApplicationLifecycleObserver() = default;

    // The launch options (empty when there were none); components are set up
    // and restored by now.
    virtual void onApplicationLaunchWithOptions(const Korrin::Foundation::Dictionary&) { }
    virtual void onApplicationTerminate() { }
    virtual void onApplicationForeground() { }
    virtual void onApplicationBackground() { }
    virtual void onApplicationActive() { }
    virtual void onApplicationInactive() { }
    virtual void onApplicationOpenedByUrl(const std::string& /*url*/,
        const std::string& /*sourceApplication*/, const void* /*annotation*/)
    {
    }
    // True when the observer handled the URL; the first that does ends the walk.
    virtual bool handleApplicationOpenedByUrl(const std::string& /*url*/,
        const std::string& /*sourceApplication*/, const void* /*annotation*/)
    {
        return false;
    }
    // The push payload with "app.resume.pn" added: "TRUE" when the application
    // was not active (opened from outside), else "FALSE".
    virtual void onPushNotificationReceivedWithUserInfo(const Korrin::Foundation::Dictionary&) { }
};
