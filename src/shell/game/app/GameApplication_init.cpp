// The module's start: modules, property files, display and GL, listeners,
// services, the frame object with the game flow, the 2-D front end and the
// first screens.
#include "shell/game/GameApplication.h"

#include "audio/game/AudioManager.h"
#include "board/BoardManager.h"
#include "board/scene/SceneManager.h"
#include "core/trace/TracePoint.h"
#include "engine/txbuffer/TXBufferAllocator.h"
#include "engine/txrender/TXGLES20Renderer.h"
#include "engine/txrender/TXGraphicsInterface.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "engine/txscreen/TXTouchManager.h"
#include "flow/UIManager.h"
#include "gfx/driver/GraphicsDriver.h"
#include "objects/views/MPP_UIView.h"
#include "objects/views/UIScreen.h"
#include "objects/views/UITouch.h"
#include "objects/views/UImageIO.h"
#include "services/AdManager.h"
#include "services/AdsConfigManager.h"
#include "services/DownloadManager.h"
#include "services/GeoLocationManager.h"
#include "services/TelemetryManager.h"
#include "shell/catalogue/ResourceManager.h"
#include "shell/framework/launcher/Launchers.h"
#include "shell/framework/module/ModuleManager.h"
#include "shell/framework/power/FrameworkServices.h"
#include "shell/framework/util/CoreNew.h"
#include "shell/framework/vibrator/IVibrator.h"
#include "shell/game/app/VantryAppDelegate.h"
#include "ui/Lumora2D.h"
#include "ui/ScreenManager.h"

#include <algorithm>

namespace Qorv::VantryDavivov {

namespace {

// Type ids of the framework's device and service modules.
enum ModuleType : int {
    kAccelerometerModule = 100,
    kDeviceModule = 300,
    kDisplayModule = 400,
    kPhysicalKeyboardModule = 600,
    kTouchScreenModule = 1000,
    kVibratorModule = 1200,
    kWebBrowserLauncherModule = 1700,
    kEmailLauncherModule = 1800,
    kNotificationModule = 1900,
};

// Default sizes of the engine's index, static and dynamic vertex buffers.
constexpr int kIndexBufferSize = 200000;
constexpr int kStaticVertexBufferSize = 650000;
constexpr int kDynamicVertexBufferSize = 600000;
constexpr int kBackgroundScreen = 1;
// Between information (25) and errors (150): printed without a source location.
constexpr int kTraceLevelWarning = 75;
// Screen ids for ScreenManager::GetScreenById. Init shows the background screen before the splash
// screen.
constexpr int kSplashScreen = 0;
// What the board assumes without the module: a tablet.
constexpr int kUnsetScreenSizeClass = 4;

const char* RootDownloadDir()
{
    // Callers get null before the module is constructed and after it is destroyed.
    return GameApplication::mApplication ? GameApplication::mApplication->GetRootDownloadDir()
                                         : nullptr;
}

// The engine asks the object layer for the main screen's size and for the
// position of a platform touch in a view.
void MainScreenSize(float& width, float& height)
{
    const CGRect frame = UIScreen::mainScreen()->applicationFrame;
    width = frame.size.width;
    height = frame.size.height;
}

// The board reads the screen-size class through a hook: it links below the
// module.
int ScreenSizeClass()
{
    // Before the module exists, or after it is destroyed, the board gets the tablet class 4.
    return GameApplication::mApplication ? GameApplication::mApplication->GetScreenSize()
                                         : kUnsetScreenSizeClass;
}

bool ReadTouch(const MPP_UIView* view, const UITouch* touch, tarnex::TXPlatformTouch& out)
{
    // A null view or touch yields false and leaves out untouched.
    if (view == nullptr || touch == nullptr)
        return false;
    // The object layer's location calls are not const, so the const inputs are cast.
    auto* mutableView = const_cast<MPP_UIView*>(view);
    auto* mutableTouch = const_cast<UITouch*>(touch);
    const CGPoint at = mutableTouch->locationInView(mutableView);
    const CGPoint before = mutableTouch->previousLocationInView(mutableView);
    out.x = at.x;
    out.y = at.y;
    out.prevX = before.x;
    out.prevY = before.y;
    out.timestamp = touch->timestamp;
    // The tap count is always reported as 1; the touch's own count is not read.
    out.tapCount = 1;
    return true;
}

} // namespace

template <typename I> I* GameApplication::FetchModule(int typeId)
{
    Brisel::IModule* module = mModuleManager ? mModuleManager->GetModule(typeId, 0) : nullptr;
    return static_cast<I*>(module);
}

int GameApplication::Init(
    Brisel::ISystem* system, const Brisel::ModuleInfo* info, Allocator::ICoreAllocator* allocator)
{
    // Both portrait flags start false. InitDisplay sets them once the display's shape is known.
    m_bPortraitNatural = false;
    SceneManager::s_bPortraitDisplay = false;
    Brisel::MemoryLogger::AddLabel("GameApplication::Init()");
    // The base Init comes first because the next line already uses mSystem.
    Application::Init(system, info, allocator);
    mSystem->SetKeepAwakeEnabled(false);
    // Modules must be registered before FetchModule can find them by type id. Any fetch that
    // yields null leaves its member null, and the later uses here guard against that.
    RegisterModules();
    mAccelerometer = FetchModule<Brisel::IAccelerometer>(kAccelerometerModule);
    mDevice = FetchModule<Brisel::IDevice>(kDeviceModule);
    mDisplay = FetchModule<Brisel::IDisplay>(kDisplayModule);
    mPhysicalKeyboard = FetchModule<Brisel::IModule>(kPhysicalKeyboardModule);
    mTouchScreen = FetchModule<Brisel::ITouchscreen>(kTouchScreenModule);
    mVibrator = FetchModule<Brisel::IVibrator>(kVibratorModule);
    mWebBrowserLauncher = FetchModule<Brisel::IWebBrowserLauncher>(kWebBrowserLauncherModule);
    mEmailLauncher = FetchModule<Brisel::IEmailLauncher>(kEmailLauncherModule);
    mNotification = FetchModule<Brisel::INotification>(kNotificationModule);
    // Stays landscape-right until the first device orientation event replaces it.
    mDeviceOrientation = Brisel::kOrientationLandscapeRight;
    // Both engine hooks are installed before TXTouchManager::init runs further down.
    tarnex::TXDeviceInfo::s_pfnMainScreenSize = MainScreenSize;
    tarnex::TXTouchManager::s_pfnReadTouch = ReadTouch;
    // Properties are loaded before InitDisplay, which reads "useOGLES2011" from them.
    LoadProperties();
    LoadSaveGame();
    InitDisplay();
    // Alert, badge and sound are requested only when the settings expose the iOS interface. Local
    // notifications and the listener are set up whenever the notification module exists.
    if (mNotification != nullptr) {
        Brisel::NotificationSettings* settings = mNotification->GetNotificationSettings();
        auto* ios = settings ? static_cast<Brisel::IOSNotificationSettings*>(
                        settings->AsInterface(Brisel::IOSNotificationSettings::kInterfaceId))
                             : nullptr;
        if (ios != nullptr)
            ios->mNotificationTypes = Brisel::IOSNotificationSettings::kAlert
                | Brisel::IOSNotificationSettings::kBadge | Brisel::IOSNotificationSettings::kSound;
        mLocalNotifications.Init(mNotification);
        mNotification->AddNotificationListener(this);
    }
    // Listeners are added only after the display exists, so display and pointer events never
    // arrive before set-up.
    AddUpdateListener(this);
    if (mAccelerometer)
        mAccelerometer->AddAccelerationListener(this);
    if (mDisplay)
        mDisplay->AddDisplayListener(this);
    if (mDevice)
        mDevice->AddDeviceOrientationListener(this);
    AddLifeCycleListener(this);
    if (mTouchScreen)
        mTouchScreen->AddPointerListener(this);
    // Needs mWidth and mHeight from InitDisplay and the device model, so it must follow both. The
    // board hook installed next reads its result.
    CalculateScreenSize();
    BoardManager::s_pfnScreenSizeClass = ScreenSizeClass;
    DownloadManager::GetInstance()->Init(system);
    // Both managers resolve the download directory through the module's static pointer on each
    // call, not through a stored copy.
    AudioManager::sGetRootDownloadDir = RootDownloadDir;
    ResourceManager::sGetRootDownloadDir = RootDownloadDir;
    GeoLocationManager::Instantiate();
    AdsConfigManager::Instantiate();
    AdManager::Instantiate();
    mAppDelegate = Brisel::CoreNew<VantryAppDelegate>(mAllocator, "VantryAppDelegate");
    if (mAppDelegate != nullptr) {
        // The delegate's last frame time is seeded with the current absolute time before
        // initialisation and launch.
        mAppDelegate->setLastFrameTime(VantryAppDelegate::s_pfnAbsoluteTime());
        mAppDelegate->performInitialization();
        mAppDelegate->applicationDidFinishLaunching(nullptr);
    }
    // The touch manager and image IO start after launch. The UI rotation then follows
    // TXDeviceInfo's current orientation, which is skipped if there is no UI manager.
    tarnex::TXTouchManager::init();
    UImageIO::init();
    if (UIManager* ui = UIManager::getInstance())
        ui->updateRotationAndBounds(unsigned(tarnex::TXDeviceInfo::s_orient));
    // The 2-D front end is started after InitDisplay has set up the graphics driver. The screens
    // are shown in order, background first, so the splash is shown last.
    Lumora2D::GetInstance()->InitGraphics2D();
    ScreenManager::GetInstance()->GetScreenById(kBackgroundScreen)->show();
    ScreenManager::GetInstance()->GetScreenById(kSplashScreen)->show();
    // Fetched only if not already set; RecordNotificationText fetches it too.
    if (mTelemetry == nullptr)
        mTelemetry = TelemetryManager::GetInstance();
    // Always reports success. Earlier failures are only traced or leave members null.
    return 0;
}

// GL ES 2.0 view and context (the ES 1.1 option is refused: the display
// makes no such context), the graphics driver, the engine renderer and its
// buffer allocator, and the display scale.
void GameApplication::InitDisplay()
{
    // A GL ES 2.0 view is preferred and DSA is the fallback. With neither, or with no display, no
    // view or context is made.
    if (mDisplay != nullptr
        && mDisplay->IsNativeViewTypeSupported(Brisel::kNativeViewTypeOpenGLES2)) {
        mDisplay->CreateView(Brisel::kNativeViewTypeOpenGLES2);
        // The natural orientation is decided once here: 1024x768 gives landscape and 768x1024
        // gives portrait, while a square display counts as portrait. MapOrientation uses this flag
        // for every later orientation event.
        const bool landscape = mDisplay->GetWidth() > mDisplay->GetHeight();
        bNormalOrientationIsLandscape = landscape;
        m_bPortraitNatural = !landscape;
        SceneManager::s_bPortraitDisplay = m_bPortraitNatural;
        tarnex::TXDeviceInfo::initialize(
            landscape ? tarnex::kOrientationLandscape : tarnex::kOrientationPortrait, false);
        // The property only produces a warning; the context below is ES 2.0 either way.
        if (mApplicationProperties.GetPropertyAsBool("useOGLES2011"))
            QORV_TRACE(kModuleName, kTraceLevelWarning,
                "\"useOGLES2011\" asks for GL ES 1.1, which this display cannot make; GL ES 2.0 "
                "is used");
        mDisplay->CreateGraphicsContext(Brisel::kGraphicsImplementationOpenGLES20, mAllocator);
    } else if (mDisplay != nullptr
        && mDisplay->IsNativeViewTypeSupported(Brisel::kNativeViewTypeDSA)) {
        mDisplay->CreateView(Brisel::kNativeViewTypeDSA);
        mDisplay->CreateGraphicsContext(Brisel::kGraphicsImplementationDSA, mAllocator);
    }
    // The context's implementation type becomes the interface name used to look up the GL
    // interface. Without a display, type 0 is converted.
    mGraphicInterface = GraphicImplementationToString(
        mDisplay ? int(mDisplay->GetGraphicsContextImplementationType()) : 0);
    void* gl = mDisplay ? mDisplay->GetGraphicsInterface(mGraphicInterface.c_str()) : nullptr;
    if (mDisplay != nullptr) {
        // The size is read after the view is created, so it reflects that view.
        mWidth = int(mDisplay->GetWidth());
        mHeight = int(mDisplay->GetHeight());
    }
    // Without a GL interface, the driver, renderer and buffer allocator are never set up, and only
    // the size is kept.
    if (gl == nullptr) {
        QORV_TRACE_ERROR(
            kModuleName, "no GL interface (%s): nothing will be drawn", mGraphicInterface.c_str());
    } else {
        GraphicsDriver::Init(mAllocator, gl, mGraphicInterface.c_str());
        tarnex::setGraphicsInterfaceLookup(GameApplicationGetGraphicsInterface);
        // The renderer is made with plain new rather than with the module's allocator.
        auto* renderer = new tarnex::TXGLES20Renderer();
        renderer->init();
        tarnex::TXBufferAllocator::init(
            kIndexBufferSize, kStaticVertexBufferSize, kDynamicVertexBufferSize, 1, 1);
    }
    const int longer = std::max(mWidth, mHeight);
    // The scale is kScaleReference over the longer side, so a longer side of 1024 gives
    // kScaleReference / 1024. A zero size, as with no display, gives 1 instead of dividing by
    // zero.
    mDisplayScale = longer > 0 ? kScaleReference / float(longer) : 1.0f;
}

int GameApplication::CalculateScreenSize()
{
    // A null model is passed when there is no device module. The class is stored for GetScreenSize
    // and also returned.
    mScreenSize = ScreenSizeClassFor(mDevice ? mDevice->GetModel() : nullptr, mWidth, mHeight);
    return mScreenSize;
}

} // namespace Qorv::VantryDavivov
