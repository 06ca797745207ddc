#pragma once
// The services SDK's life-cycle component: the application delegate hands it
// received push payloads and opened URLs for the SDK's observers. The SDK is
// not built yet: the component counts the calls and forwards nothing.

class KorrinApplicationLifeCycle {
public:
    static KorrinApplicationLifeCycle* getComponent();

    void notifyPushNotificationReceivedWithApplication(void* application, const void* userInfo);
    void notifyApplicationOpenedByUrlWithApplication(
        void* application, const char* url, const char* sourceApplication, const void* annotation);

    int pushNotificationsReceived() const { return mPushNotificationsReceived; }
    int urlsOpened() const { return mUrlsOpened; }

private:
    int mPushNotificationsReceived = 0;
    int mUrlsOpened = 0;
};
