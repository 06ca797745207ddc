#pragma once
// The life-cycle component's implementation. From its creation (with the
// core) it observes the six application notifications the host posts on the
// default notification centre. Order of core and observers by event:
//   launch, foreground           core first, then the observers
//   background, terminate        observers first, then the core
//   active, inactive             observers only

#include "sdk/KorrinApplicationLifeCycle.h"
#include "sdk/KorrinLogSource.h"

#include <vector>

class KorrinBaseCore;

class KorrinApplicationLifeCycleImpl final : public KorrinApplicationLifeCycle,
                                             public KorrinLogSource {
public:
    static constexpr char kComponentId[] = "com.qorv.korrin.applicationlifecycle";

    explicit KorrinApplicationLifeCycleImpl(const std::shared_ptr<KorrinBaseCore>& core);
    ~KorrinApplicationLifeCycleImpl() override;

    void notifyApplicationLaunch(const Korrin::Foundation::Dictionary& options);
    void notifyApplicationBackground();
    void notifyApplicationForeground();
    void notifyApplicationInactive();
    void notifyApplicationActive();
    void notifyApplicationTerminate();

    // Hooks (true) or unhooks (false) the notifications when the value changes.
    void useOSNotification(bool use);
    bool useOSNotification() const { return m_useOSNotification; }
    // Stores the value only.
    void setUseOSNotification(bool use) { m_useOSNotification = use; }
    void hookNotification();
    void unhookNotification();

    // KorrinApplicationLifeCycle
    bool notifyApplicationOpenedByUrlWithApplication(void* application, const std::string& url,
        const std::string& sourceApplication, const void* annotation) override;
    void notifyPushNotificationReceivedWithApplication(
        void* application, const Korrin::Foundation::Dictionary& userInfo) override;
    void registerApplicationLifecycleObserver(
        std::shared_ptr<KorrinApplicationLifecycleObserver> observer) override;
    void unregisterApplicationLifecycleObserver(
        const KorrinApplicationLifecycleObserver* observer) override;

    // KorrinComponent, KorrinLogSource
    std::string getComponentId() const override { return kComponentId; }
    // Hooks again (never twice).
    void setup() override;
    // Drops every observer and unhooks.
    void teardown() override;
    std::string getLogSourceTitle() const override { return "AppLifecycle"; }

private:
    // A copy: an observer's call may not change the list being walked.
    std::vector<std::shared_ptr<KorrinApplicationLifecycleObserver>> observers() const
    {
        return m_observers;
    }

    std::weak_ptr<KorrinBaseCore> m_core;
    std::vector<std::shared_ptr<KorrinApplicationLifecycleObserver>> m_observers;
    bool m_useOSNotification = false;
};
