#include "sdk/KorrinApplicationLifeCycle.h"

KorrinApplicationLifeCycle* KorrinApplicationLifeCycle::getComponent()
{
    static KorrinApplicationLifeCycle component;
    return &component;
}

void KorrinApplicationLifeCycle::notifyPushNotificationReceivedWithApplication(void*, const void*)
{
    ++mPushNotificationsReceived;
}

void KorrinApplicationLifeCycle::notifyApplicationOpenedByUrlWithApplication(
    void*, const char*, const char*, const void*)
{
    ++mUrlsOpened;
}
