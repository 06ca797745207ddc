/*
 * Builds the shell at launch, keeps it running and tears it down. didFinishLaunchingWithOptions
 * works in a fixed order: tracing and clock, run loop, SDK, surface and screen, root controller
 * and GL view, then the system's PreInit, which supplies the dispatcher and allocator that the
 * views and later callbacks need, then Init, after which the run loop takes this object as its
 * source and the GL view starts animating. Run drives the loop until Terminate stops it. Lifecycle
 * callbacks post raw framework messages and tell the SDK the new application state, and Terminate
 * does its work only once, guarded by mTerminated.
 */
#include "shell/host/AppDelegate.h"

#include "core/trace/TracePoint.h"
#include "platform/gl/GlContext.h"
#include "platform/gl/PngFrameWriter.h"
#include "platform/input/SdlEventSource.h"
#include "platform/notify/HostNotification.h"
#include "sdk/foundation/Application.h"
#include "sdk/foundation/MainRunLoop.h"
#include "shell/framework/host/EAGLView.h"
#include "shell/framework/host/ES2Renderer.h"
#include "shell/framework/host/OrientationHelper.h"
#include "shell/framework/host/RootViewController.h"
#include "shell/framework/main/CoreConfiguration.h"
#include "shell/framework/main/StartupHooks.h"
#include "shell/framework/main/SystemProperties.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"
#include "shell/framework/trace/LogFormatter.h"

#include <algorithm>

namespace Qorv::Brisel {

// The system is built holding a pointer to this delegate.
AppDelegate::AppDelegate()
    : mSystem(this)
{
}

AppDelegate::~AppDelegate()
{
    // A delegate that launched but was never terminated runs the full Terminate first; the shared
    // application's delegate and main screen are then cleared only while they still point here, so
    // another delegate's registration is left alone.
    if (mLaunched && !mTerminated)
        Terminate(&mSystem, false);
    Korrin::Foundation::MainRunLoop::uninstall(mRunLoop.get());
    if (PlatformApplication::Shared().GetDelegate() == this)
        PlatformApplication::Shared().SetDelegate(nullptr);
    if (PlatformApplication::Shared().GetMainScreen() == &mScreen)
        PlatformApplication::Shared().SetMainScreen(nullptr);
}

bool AppDelegate::CreateSurface(const HostLaunchOptions& options)
{
    Platform::Gl::GlContextOptions surface;
    surface.kind = options.surface;
    surface.width = options.width;
    surface.height = options.height;
    surface.title = options.title;
    surface.resizable = options.resizable;
    std::string error;
    // On failure the reason is written into error and logged, and the launch returns false before
    // the system's PreInit.
    mSurface = Platform::Gl::CreateGlContext(surface, &error);
    if (mSurface == nullptr) {
        QORV_TRACE_ERROR("Shell", "no surface to draw into: %s", error.c_str());
        return false;
    }
    // The screen is the window, in points; its scale is the drawable's pixels per point.
    mScreen.mWidth = float(options.width);
    mScreen.mHeight = float(options.height);
    // Example: a window 800 points wide with a drawable 1600 pixels wide gives a scale of 2.0; a
    // zero width falls back to 1.0 instead of dividing by zero.
    mScreen.mScale = options.width ? float(mSurface->Width()) / float(options.width) : 1.0f;
    PlatformApplication::Shared().SetMainScreen(&mScreen);
    // A caller-supplied event source is used but not owned; otherwise one is made on the native
    // window and owned through mOwnEvents.
    if (options.events) {
        mEvents = options.events;
    } else {
        mOwnEvents = Platform::Input::CreateSdlEventSource(mSurface->NativeWindow());
        mEvents = mOwnEvents.get();
    }
    return true;
}

void AppDelegate::CreateViews(Properties& launch)
{
    const CoreConfiguration* configuration = GetCoreConfiguration();
    mRootViewController = std::make_unique<::RootViewController>(&mScreen);
    // The framework finds the root controller through this launch property.
    launch.AddProperty(
        kPropertyPlatformViewController, static_cast<void*>(mRootViewController.get()));
    EAGLView::Frame frame {0.0f, 0.0f, mScreen.mWidth, mScreen.mHeight};
    // With a landscape status bar the longer side becomes the width, so a 600 x 800 screen gives
    // an 800 x 600 frame.
    if (PlatformApplication::Shared().IsStatusBarLandscape()) {
        frame.mWidth = std::max(mScreen.mWidth, mScreen.mHeight);
        frame.mHeight = std::min(mScreen.mWidth, mScreen.mHeight);
    }
    mGLView = std::make_unique<EAGLView>(
        frame, configuration->mRetinaDisplayEnabled, &mScreen, 0, mSurface.get(), mRunLoop.get());
    // Each drawn frame is counted toward the frame limit.
    mGLView->setFrameObserver([this] { OnFrameDrawn(); });
}

bool AppDelegate::didFinishLaunchingWithOptions(const HostLaunchOptions& options)
{
    mLaunchOptions = options;
    PlatformApplication::Shared().SetDelegate(this);
    PlatformApplication::Shared().SetApplicationIconBadgeNumber(0);
    Qorv::Brisel::PreInit();
    InitTraceSystem();
    // Without a clock in the options, an owned monotonic clock drives the run loop.
    if (options.clock == nullptr)
        mOwnClock = std::make_unique<Platform::Os::MonotonicFrameClock>();
    mRunLoop = std::make_unique<Platform::Os::RunLoop>(options.clock ? *options.clock : *mOwnClock);
    StartSdk();
    if (!CreateSurface(options))
        return false;
    Properties launch(Allocator::ICoreAllocator::GetDefaultAllocator());
    CreateViews(launch);
    launch.AddProperty(kPropertyPlatformLaunchOptions, static_cast<void*>(&mLaunchOptions));
    handlePendingNotifications(launch);
    // The dispatcher and allocator exist only after PreInit, which is why the views and controller
    // receive them afterwards.
    mSystem.PreInit(&launch);
    mDispatcher = mSystem.GetMessageDispatcher();
    mAllocator = mSystem.GetMemoryAllocator();
    mGLView->setDispatcher(mDispatcher);
    mGLView->setAllocator(mAllocator);
    mGLView->setSystem(&mSystem);
    mRootViewController->setDispatcher(mDispatcher);
    mRootViewController->setAllocator(mAllocator);
    // Frames are captured only when a directory is given; if it cannot be opened the failure is
    // logged and the launch goes on without capture.
    if (!options.framesDirectory.empty()) {
        mFrameWriter = std::make_unique<Platform::Gl::PngFrameWriter>();
        std::string error;
        if (mFrameWriter->Open(options.framesDirectory, &error)) {
            ES2Renderer::SetPresentObserver(
                [](Platform::Gl::IGlContext& surface, void* context) {
                    auto* self = static_cast<AppDelegate*>(context);
                    // Example: an interval of 3 writes presented frames 0, 3, 6 and so on; an
                    // interval of 0 is treated as 1, so every frame is written.
                    const unsigned interval = std::max(1u, self->mLaunchOptions.frameInterval);
                    if (self->mFramesPresented++ % interval != 0)
                        return;
                    std::string failure;
                    if (!self->mFrameWriter->WriteFrame(surface, &failure))
                        QORV_TRACE_ERROR("Shell", "frame not written: %s", failure.c_str());
                },
                this);
        } else {
            QORV_TRACE_ERROR("Shell", "frames are not written: %s", error.c_str());
        }
    }
    mSystem.Init();
    // Set only after Init: until then Run returns 1 and the destructor skips Terminate.
    mLaunched = true;
    mRunLoop->SetSource(this);
    mGLView->startAnimation();
    TellSdkLaunched();
    // A limit of 1 must exit here, since OnFrameDrawn compares mFramesDrawn + 1, which is at least
    // 2 after the first frame.
    if (options.frameLimit == 1)
        mSystem.Exit(0);
    return true;
}

void AppDelegate::handlePendingNotifications(Properties& launch)
{
    // Each pending notification is announced with a count of 1 and a pointer to the host's object;
    // the push also passes its description text.
    if (const Platform::Notify::HostPushPayload* push = mLaunchOptions.remoteNotification) {
        launch.AddProperty(kPropertyPushNotificationData, push->description.c_str());
        launch.AddProperty(kPropertyPushNotificationCount, 1);
        launch.AddProperty(kPropertyPushNotificationRawDataPointer,
            const_cast<void*>(static_cast<const void*>(push)));
    }
    if (const Platform::Notify::HostLocalNotification* local = mLaunchOptions.localNotification) {
        launch.AddProperty(kPropertyLocalNotificationCount, 1);
        launch.AddProperty(kPropertyLocalNotificationRawDataPointer,
            const_cast<void*>(static_cast<const void*>(local)));
    }
}

int AppDelegate::Run()
{
    if (!mLaunched)
        return 1;
    // Blocks until Terminate stops the loop.
    mRunLoop->Run();
    return mSystem.GetExitCode();
}

// Asks for the exit one frame ahead: the frame that handles it is the last.
void AppDelegate::OnFrameDrawn()
{
    ++mFramesDrawn;
    // Example: with a limit of 3 the exit is requested after the second drawn frame, so the third
    // frame is the last; a limit of 0 means no limit.
    if (mLaunchOptions.frameLimit != 0 && mFramesDrawn + 1 == mLaunchOptions.frameLimit)
        mSystem.Exit(0);
}

void AppDelegate::PostRaw(unsigned id)
{
    // Before PreInit and after Terminate the dispatcher is null and the message is dropped.
    if (mDispatcher)
        mDispatcher->MessagePost(id, nullptr, 0);
}

void AppDelegate::applicationWillResignActive()
{
    PostRaw(MessageId::kRawFocusLost);
    // Processing the queue at once gets focus-lost handled before the SDK hears of the inactive
    // state; the pause posted on entering the background is handled the same way.
    if (mDispatcher)
        mDispatcher->ProcessQueue();
    TellSdk(Korrin::Foundation::UIApplicationWillResignActiveNotification,
        Korrin::Foundation::Application::kStateInactive);
}

void AppDelegate::applicationDidBecomeActive()
{
    PostRaw(MessageId::kRawFocusGained);
    Qorv::Brisel::ApplicationResumingToForeground();
    TellSdk(Korrin::Foundation::UIApplicationDidBecomeActiveNotification,
        Korrin::Foundation::Application::kStateActive);
}

void AppDelegate::applicationDidEnterBackground()
{
    Qorv::Brisel::ApplicationGoingToBackground();
    // The frame pump stops before the pause is posted and restarts on entering the foreground.
    if (mGLView)
        mGLView->stopAnimation();
    PostRaw(MessageId::kRawPause);
    if (mDispatcher)
        mDispatcher->ProcessQueue();
    TellSdk(Korrin::Foundation::UIApplicationDidEnterBackgroundNotification,
        Korrin::Foundation::Application::kStateBackground);
}

void AppDelegate::applicationWillEnterForeground()
{
    PostRaw(MessageId::kRawResume);
    if (mGLView)
        mGLView->startAnimation();
    // The badge is cleared on each return to the foreground, as at launch.
    PlatformApplication::Shared().SetApplicationIconBadgeNumber(0);
    TellSdk(Korrin::Foundation::UIApplicationWillEnterForegroundNotification,
        Korrin::Foundation::Application::kStateInactive);
}

void AppDelegate::applicationDidReceiveMemoryWarning()
{
    QORV_TRACE("Shell", 50, "*** Low Memory Warning! ***");
    PostRaw(MessageId::kRawLowMemory);
}

void AppDelegate::applicationWillTerminate()
{
    Terminate(&mSystem, false);
}

unsigned AppDelegate::supportedInterfaceOrientationsForWindow(bool mainWindow) const
{
    if (!mainWindow)
        return 0;
    return OrientationHelper::stdOrientationMaskToRawOrientationMask(
        unsigned(GetCoreConfiguration()->mSupportedOrientations));
}

// The run ends whether the exit is forced or not: Run then returns the
// system's exit code, which the process entry ends the process with.
void AppDelegate::Terminate(ISystem*, bool)
{
    // Terminate can be reached from the quit event, the destructor and the system itself; only the
    // first call does anything.
    if (mTerminated)
        return;
    mTerminated = true;
    if (mGLView)
        mGLView->stopAnimation();
    mSystem.Shutdown();
    Qorv::Brisel::Shutdown();
    // Detaching the present observer stops frames from reaching the writer; the null dispatcher
    // makes later callbacks post nothing; stopping the loop last lets Run return the exit code.
    ES2Renderer::SetPresentObserver(nullptr, nullptr);
    mDeviceToken.clear();
    mOpenUrlData.Clear();
    mPushNotificationData.Clear();
    mLocalNotificationData.Clear();
    mDispatcher = nullptr;
    StopSdk();
    if (mRunLoop)
        mRunLoop->Stop();
}

EAGLView* AppDelegate::GetGLView(unsigned index) const
{
    // Only index 0 exists; any other index gives null.
    return index == 0 ? mGLView.get() : nullptr;
}

PlatformScreen* AppDelegate::GetScreen(unsigned index) const
{
    // The screen is reported only once a surface exists.
    return index == 0 && mSurface ? const_cast<PlatformScreen*>(&mScreen) : nullptr;
}

unsigned AppDelegate::GetFpsLimit()
{
    // 0 before the GL view is made.
    return mGLView ? mGLView->getFpsLimit() : 0;
}

void AppDelegate::SetFpsLimit(unsigned fps)
{
    if (mGLView)
        mGLView->setFpsLimit(fps);
}

void* AppDelegate::GetPlatformRootViewController()
{
    return mRootViewController.get();
}

} // namespace Qorv::Brisel
