#pragma once
// The platform shell between the host and the framework. At launch it builds
// the surface (a window or an off-screen buffer), the root view controller
// and the full-screen GL view, runs the framework's start-up and starts the
// frame pump. Afterwards it turns each host event into the matching
// application callback (focus, background, memory, touches, quit), and each
// callback into raw framework messages. It keeps the queues of received
// local notifications, push payloads and opened URLs for the notification
// module (each behind its own mutex), and ends the run through Terminate.

#include "platform/input/HostEvent.h"
#include "platform/os/RunLoop.h"
#include "shell/framework/host/PlatformApplication.h"
#include "shell/framework/main/SystemIos.h"
#include "shell/host/HostLaunchOptions.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class EAGLView;
class RootViewController;

namespace Platform::Gl {
class IGlContext;
class PngFrameWriter;
} // namespace Platform::Gl
namespace Platform::Notify {
struct HostUrl;
}

namespace Qorv::Brisel {

class AppDelegate final : public IAppDelegate,
                          public IPlatformShell,
                          private Platform::Os::IRunLoopSource {
public:
    AppDelegate();
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The launch sequence; false (with the reason logged) when no surface
    // could be made, in which case nothing of the framework was started.
    bool didFinishLaunchingWithOptions(const HostLaunchOptions& options);
    // Runs the loop until Terminate; returns the system's exit code.
    int Run();

    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidReceiveMemoryWarning();
    void applicationWillTerminate();
    // The window now measures `width` x `height` points.
    void windowDidResize(float width, float height);
    void didReceiveRemoteNotification(const Platform::Notify::HostPushPayload* payload);
    void didReceiveLocalNotification(const Platform::Notify::HostLocalNotification* notification);
    void didRegisterForRemoteNotificationsWithDeviceToken(const uint8_t* token, size_t size);
    void didFailToRegisterForRemoteNotificationsWithError(int code, const char* description);
    bool handleOpenURL(const Platform::Notify::HostUrl* url);
    bool openURL(const Platform::Notify::HostUrl* url, const char* sourceApplication,
        const void* annotation);
    // The platform mask of the main window's orientations; 0 for another window.
    unsigned supportedInterfaceOrientationsForWindow(bool mainWindow) const;

    // Queue access for the notification module (any thread): the head
    // (null when empty), removing the head, appending.
    const void* getHeadLocalNotificationData() override { return mLocalNotificationData.Head(); }
    void popLocalNotificationData() override { mLocalNotificationData.Pop(); }
    void pushLocalNotificationData(const void* data) { mLocalNotificationData.Push(data); }
    const void* getHeadPushNotificationData() override { return mPushNotificationData.Head(); }
    void popPushNotificationData() override { mPushNotificationData.Pop(); }
    void pushPushNotificationData(const void* data) { mPushNotificationData.Push(data); }
    const void* getHeadOpenUrlData() override { return mOpenUrlData.Head(); }
    void popOpenUrlData() override { mOpenUrlData.Pop(); }
    void pushOpenUrlData(const void* data) { mOpenUrlData.Push(data); }

    // IAppDelegate
    EAGLView* GetGLView(unsigned index) const override;
    PlatformScreen* GetScreen(unsigned index) const override;
    ::RootViewController* GetRootViewController() const override
    {
        return mRootViewController.get();
    }
    void Terminate(ISystem* system, bool forceExit) override;

    // IPlatformShell
    unsigned GetFpsLimit() override;
    void SetFpsLimit(unsigned fps) override;
    void* GetPlatformRootViewController() override;

    SystemIos& system() { return mSystem; }
    EAGLView* glView() const { return mGLView.get(); }
    Platform::Os::RunLoop* runLoop() const { return mRunLoop.get(); }
    Platform::Gl::IGlContext* surface() const { return mSurface.get(); }
    unsigned framesDrawn() const { return mFramesDrawn; }

private:
    // A queue of platform objects; each operation holds the lock for itself.
    class DataQueue {
    public:
        const void* Head();
        void Pop();
        void Push(const void* data);
        void Clear();

    private:
        std::mutex mLock;
        std::deque<const void*> mItems;
    };

    // The services SDK: made before the launch with the run loop as its main
    // one, told of each application event and state through its
    // notification centre, and of the end of the run (AppDelegate_sdk.cpp).
    void StartSdk();
    void TellSdkLaunched();
    void TellSdk(const char* notification, int applicationState);
    void TellSdkPushReceived(const Platform::Notify::HostPushPayload* payload);
    void TellSdkUrlOpened(const Platform::Notify::HostUrl* url, const char* sourceApplication,
        const void* annotation);
    void StopSdk();

    bool CreateSurface(const HostLaunchOptions& options);
    void CreateViews(Properties& launch);
    void handlePendingNotifications(Properties& launch);
    void HandleHostEvent(const Platform::Input::HostEvent& event);
    void PostRaw(unsigned id);
    void OnFrameDrawn();
    // IRunLoopSource
    void Wait(Platform::Os::IFrameClock& clock, uint64_t deadline) override;
    void Dispatch() override;

    SystemIos mSystem;
    Allocator::ICoreAllocator* mAllocator = nullptr;
    Messaging::Server* mDispatcher = nullptr;
    std::vector<uint8_t> mDeviceToken;
    HostLaunchOptions mLaunchOptions;
    PlatformScreen mScreen;
    std::unique_ptr<Platform::Os::IFrameClock> mOwnClock;
    std::unique_ptr<Platform::Os::RunLoop> mRunLoop;
    std::unique_ptr<Platform::Gl::IGlContext> mSurface;
    std::unique_ptr<Platform::Input::IHostEventSource> mOwnEvents;
    Platform::Input::IHostEventSource* mEvents = nullptr;
    std::unique_ptr<::RootViewController> mRootViewController;
    std::unique_ptr<EAGLView> mGLView;
    std::unique_ptr<Platform::Gl::PngFrameWriter> mFrameWriter;
    DataQueue mLocalNotificationData;
    DataQueue mPushNotificationData;
    DataQueue mOpenUrlData;
    unsigned mFramesDrawn = 0;
    unsigned mFramesPresented = 0;
    bool mLaunched = false;
    bool mTerminated = false;
};

} // namespace Qorv::Brisel
