#pragma once
// The host's application object, standing in for the phone's shared
// application: the status-bar orientation (one variable, which the display,
// the views and the game's UI presenter all read and set), the icon badge,
// the main screen and the application delegate. Main thread only.

class EAGLView;
class RootViewController;

namespace Qorv::Brisel {

class ISystem;

// A screen: its bounds in points and its pixels per point.
struct PlatformScreen {
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mScale = 1.0f;
};

// What the framework asks of the application delegate.
class IAppDelegate {
public:
    virtual ~IAppDelegate() = default;
    // The GL view of a display index (0 main, 1 second screen); null when none.
    virtual EAGLView* GetGLView(unsigned index) const = 0;
    virtual PlatformScreen* GetScreen(unsigned index) const = 0;
    virtual RootViewController* GetRootViewController() const = 0;
    // Stops the frame pump and shuts the system down; with `forceExit` the
    // run ends with the system's exit code.
    virtual void Terminate(ISystem* system, bool forceExit) = 0;
    // The queues of received platform objects (local notifications, push
    // payloads, opened URLs), safe from any thread: the head (null when
    // empty) and removing it.
    virtual const void* getHeadLocalNotificationData() = 0;
    virtual void popLocalNotificationData() = 0;
    virtual const void* getHeadPushNotificationData() = 0;
    virtual void popPushNotificationData() = 0;
    virtual const void* getHeadOpenUrlData() = 0;
    virtual void popOpenUrlData() = 0;
};

class PlatformApplication {
public:
    static PlatformApplication& Shared();

    // Raw interface orientation, 1 to 4.
    int GetStatusBarOrientation() const { return mStatusBarOrientation; }
    void SetStatusBarOrientation(int orientation) { mStatusBarOrientation = orientation; }
    bool IsStatusBarLandscape() const
    {
        return mStatusBarOrientation == 3 || mStatusBarOrientation == 4;
    }
    int GetApplicationIconBadgeNumber() const { return mBadgeNumber; }
    void SetApplicationIconBadgeNumber(int number) { mBadgeNumber = number; }

    IAppDelegate* GetDelegate() const { return mDelegate; }
    void SetDelegate(IAppDelegate* delegate) { mDelegate = delegate; }
    // The main screen; null until the delegate sets it.
    PlatformScreen* GetMainScreen() const { return mMainScreen; }
    void SetMainScreen(PlatformScreen* screen) { mMainScreen = screen; }

private:
    int mStatusBarOrientation = 3; // a desktop window is landscape
    int mBadgeNumber = 0;
    IAppDelegate* mDelegate = nullptr;
    PlatformScreen* mMainScreen = nullptr;
};

} // namespace Qorv::Brisel
