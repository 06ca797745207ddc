/*
 * Relays the host application's life-cycle notifications to the SDK core and to registered
 * observers. The constructor subscribes six handlers on the default notification centre, and each
 * handler forwards to one notify method; those methods are public and can also be called directly.
 * Each notify method locks the weakly held core and walks a copy of the observer list, so
 * observers may register or unregister during a call without disturbing the walk. URL and push
 * events arrive only through the interface methods and go to the observers alone.
 */
#include "sdk/KorrinApplicationLifeCycleImpl.h"

#include "sdk/KorrinApplicationLifecycleObserver.h"
#include "sdk/KorrinBaseCore.h"
#include "sdk/KorrinConstants.h"
#include "sdk/KorrinLog.h"
#include "sdk/foundation/Application.h"
#include "sdk/foundation/NotificationCenter.h"

#include <algorithm>

using Korrin::Foundation::Application;
using Korrin::Foundation::Dictionary;
using Korrin::Foundation::Notification;
using Korrin::Foundation::NotificationCenter;

KorrinApplicationLifeCycleImpl::KorrinApplicationLifeCycleImpl(
    const std::shared_ptr<KorrinBaseCore>& core)
    : m_core(core)
{
    // The hook is made unconditionally at construction and the flag is then set to match, so a
    // later useOSNotification(false) is what unhooks.
    hookNotification();
    m_useOSNotification = true;
}

KorrinApplicationLifeCycleImpl::~KorrinApplicationLifeCycleImpl()
{
    unhookNotification();
}

void KorrinApplicationLifeCycleImpl::hookNotification()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    using namespace Korrin::Foundation;
    // Launch passes the notification's userInfo on as the launch options; the other five handlers
    // ignore the notification's contents.
    center.addObserver(this, UIApplicationDidFinishLaunchingNotification,
        [this](
            const Notification& notification) { notifyApplicationLaunch(notification.userInfo); });
    center.addObserver(this, UIApplicationDidEnterBackgroundNotification,
        [this](const Notification&) { notifyApplicationBackground(); });
    center.addObserver(this, UIApplicationWillEnterForegroundNotification,
        [this](const Notification&) { notifyApplicationForeground(); });
    center.addObserver(this, UIApplicationWillResignActiveNotification,
        [this](const Notification&) { notifyApplicationInactive(); });
    center.addObserver(this, UIApplicationDidBecomeActiveNotification,
        [this](const Notification&) { notifyApplicationActive(); });
    center.addObserver(this, UIApplicationWillTerminateNotification,
        [this](const Notification&) { notifyApplicationTerminate(); });
}

void KorrinApplicationLifeCycleImpl::unhookNotification()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KorrinApplicationLifeCycleImpl::useOSNotification(bool use)
{
    // Only a change of value hooks or unhooks, so repeated calls with the same value add or remove
    // nothing.
    if (use == m_useOSNotification)
        return;
    m_useOSNotification = use;
    if (use)
        hookNotification();
    else
        unhookNotification();
}

void KorrinApplicationLifeCycleImpl::setup()
{
    if (!m_useOSNotification)
        return;
    // The constructor has already hooked, so unhooking first keeps the subscriptions from being
    // doubled.
    unhookNotification();
    hookNotification();
}

void KorrinApplicationLifeCycleImpl::teardown()
{
    // Observers are dropped whatever the flag, so any event delivered later reaches only the core.
    m_observers.clear();
    if (m_useOSNotification)
        unhookNotification();
}

void KorrinApplicationLifeCycleImpl::notifyApplicationLaunch(const Dictionary& options)
{
    // Once the core is gone, the lock yields null and only the observers are told.
    if (const std::shared_ptr<KorrinBaseCore> core = m_core.lock())
        core->onApplicationLaunchWithOptions(options);
    for (const auto& observer : observers())
        observer->onApplicationLaunchWithOptions(options);
}

void KorrinApplicationLifeCycleImpl::notifyApplicationForeground()
{
    if (const std::shared_ptr<KorrinBaseCore> core = m_core.lock())
        core->onApplicationForeground();
    for (const auto& observer : observers())
        observer->onApplicationForeground();
}

void KorrinApplicationLifeCycleImpl::notifyApplicationBackground()
{
    for (const auto& observer : observers())
        observer->onApplicationBackground();
    // Observers see the background before the core suspends the components, the reverse of
    // foreground's order.
    if (const std::shared_ptr<KorrinBaseCore> core = m_core.lock())
        core->onApplicationBackground();
}

void KorrinApplicationLifeCycleImpl::notifyApplicationTerminate()
{
    // The core's terminate tears this component down: its observers are
    // taken first, and the core is kept alive for the call.
    const std::shared_ptr<KorrinBaseCore> core = m_core.lock();
    // The copy is taken before the core's terminate can clear this component, so every observer
    // registered at this point is told.
    for (const auto& observer : observers())
        observer->onApplicationTerminate();
    if (core != nullptr)
        core->onApplicationTerminate();
}

void KorrinApplicationLifeCycleImpl::notifyApplicationActive()
{
    for (const auto& observer : observers())
        observer->onApplicationActive();
}

void KorrinApplicationLifeCycleImpl::notifyApplicationInactive()
{
    for (const auto& observer : observers())
        observer->onApplicationInactive();
}

bool KorrinApplicationLifeCycleImpl::notifyApplicationOpenedByUrlWithApplication(void* application,
    const std::string& url, const std::string& sourceApplication, const void* annotation)
{
    KorrinLog::getComponent()->write(KorrinLog::kLevelDebug, this,
        "notifyApplicationOpenedByUrlWithApplication(%p) url(%s) sourceApp(%s) annotation(%p)",
        application, url.c_str(), sourceApplication.c_str(), annotation);
    const auto walk = observers();
    for (const auto& observer : walk)
        observer->onApplicationOpenedByUrl(url, sourceApplication, annotation);
    // Every observer is told of the URL first; then the handlers are asked in order, and any_of
    // stops at the first true. With three observers where the second returns true, the third is
    // never asked and the result is true; with no observers the result is false.
    return std::any_of(walk.begin(), walk.end(), [&](const auto& observer) {
        return observer->handleApplicationOpenedByUrl(url, sourceApplication, annotation);
    });
}

void KorrinApplicationLifeCycleImpl::notifyPushNotificationReceivedWithApplication(
    void* application, const Dictionary& userInfo)
{
    KorrinLog::getComponent()->write(KorrinLog::kLevelDebug, this,
        "notifyPushNotificationReceivedWithApplication(%p) userInfo(%s)", application,
        userInfo.description().c_str());
    // Active gives "FALSE"; any other application state gives "TRUE", marking the push as a resume
    // from outside.
    const bool active = Application::applicationState() == Application::kStateActive;
    Dictionary payload = userInfo;
    payload.set(KORRIN_DICTIONARY_KEY_APPRESUME_FROM_PN, active ? "FALSE" : "TRUE");
    for (const auto& observer : observers())
        observer->onPushNotificationReceivedWithUserInfo(payload);
}

void KorrinApplicationLifeCycleImpl::registerApplicationLifecycleObserver(
    std::shared_ptr<KorrinApplicationLifecycleObserver> observer)
{
    // Null is dropped and duplicates are not checked, so an observer registered twice receives
    // each event twice.
    if (observer != nullptr)
        m_observers.push_back(std::move(observer));
}

void KorrinApplicationLifeCycleImpl::unregisterApplicationLifecycleObserver(
    const KorrinApplicationLifecycleObserver* observer)
{
    // Matches by address and removes every entry for it; an unknown or null pointer removes
    // nothing.
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                          [observer](const auto& entry) { return entry.get() == observer; }),
        m_observers.end());
}
