/*
 * Keeps one process-wide component that only counts token registrations and ignores the token
 * bytes.
 */
#include "sdk/KorrinPushNotification.h"

KorrinPushNotification* KorrinPushNotification::getComponent()
{
    static KorrinPushNotification component;
    return &component;
}

void KorrinPushNotification::registerDeviceTokenWithTessaro(const uint8_t*, size_t)
{
    ++mTokensRegistered;
}
