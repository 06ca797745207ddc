#pragma once
// The services SDK's push component: the application delegate hands it the
// device token it registered with. The SDK is not built yet: the component
// counts the registrations and sends nothing.

#include <cstddef>
#include <cstdint>

class KorrinPushNotification {
public:
    static KorrinPushNotification* getComponent();

    void registerDeviceTokenWithTessaro(const uint8_t* token, size_t size);

    int tokensRegistered() const { return mTokensRegistered; }

private:
    int mTokensRegistered = 0;
};
