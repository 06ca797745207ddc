#pragma once
// The life-cycle component: it turns the application's events into calls on
// the SDK core and on its observers, and carries the two events the platform
// gives only to the application delegate, an opened URL and a received push,
// which the delegate hands it first. Main thread.

#include "sdk/KorrinComponent.h"
#include "sdk/foundation/Dictionary.h"

#include <memory>
#include <string>

class KorrinApplicationLifecycleObserver;

class KorrinApplicationLifeCycle : public KorrinComponent {
public:
    // The core's life-cycle component (no state check); null without a core.
    static std::shared_ptr<KorrinApplicationLifeCycle> getComponent();

    // Tells every observer, then asks them in turn to handle the URL; true
    // when one did. The core is not told.
    virtual bool notifyApplicationOpenedByUrlWithApplication(void* application,
        const std::string& url, const std::string& sourceApplication, const void* annotation)
        = 0;
    // Hands the observers a copy of the payload with "app.resume.pn" set by
    // the application's state; the payload itself is not changed.
    virtual void notifyPushNotificationReceivedWithApplication(
        void* application, const Korrin::Foundation::Dictionary& userInfo)
        = 0;
    // An observer added twice is called twice; removing removes every occurrence.
    virtual void registerApplicationLifecycleObserver(
        std::shared_ptr<KorrinApplicationLifecycleObserver> observer)
        = 0;
    virtual void unregisterApplicationLifecycleObserver(
        const KorrinApplicationLifecycleObserver* observer)
        = 0;
};
