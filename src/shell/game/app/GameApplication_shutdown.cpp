// The module's end, in the reverse order of its start: services, the 2-D
// front end, the controller's termination save and the frame object (whose
// game view takes the engine and the controller down), "SaveGameData.ini",
// the object layer's singletons, the text service, the engine's files,
// listeners and modules.
#include "shell/game/GameApplication.h"

#include "board/BoardManager.h"
#include "engine/txfile/TXFileManager.h"
#include "objects/runtime/CFPreferences.h"
#include "objects/runtime/dAutoPool.h"
#include "objects/runtime/dBundle.h"
#include "objects/runtime/dString.h"
#include "objects/runtime/dThread.h"
#include "objects/views/CGLImage.h"
#include "objects/views/UIApplication.h"
#include "objects/views/UIColor.h"
#include "objects/views/UIScreen.h"
#include "services/AdManager.h"
#include "services/AdsConfigManager.h"
#include "services/DownloadManager.h"
#include "services/GeoLocationManager.h"
#include "shell/framework/launcher/Launchers.h"
#include "shell/framework/module/ModuleManager.h"
#include "shell/framework/power/FrameworkServices.h"
#include "shell/framework/util/CoreNew.h"
#include "shell/framework/vibrator/IVibrator.h"
#include "shell/game/app/VantryAppDelegate.h"
#include "text/TextService.h"
#include "ui/GameFontManager.h"
#include "ui/Lumora2D.h"

namespace Qorv::VantryDavivov {

namespace {

Text::TextService* sTextService = nullptr;
// Whether the module made the service (the font manager's is not freed here).
bool sOwnsTextService = false;
constexpr int kGlyphCacheSide = 512;

} // namespace

int GameApplication::Shutdown()
{
    AdManager::Destroy();
    GeoLocationManager::Destroy();
    AdsConfigManager::Destroy();
    Lumora2D::GetInstance()->ShutdownGraphics2D();
    DownloadManager::Destroy();
    if (mAppDelegate != nullptr) {
        mAppDelegate->applicationWillSaveBeforeEnd(nullptr);
        mAppDelegate->releaseGameView();
        Brisel::CoreDelete(mAllocator, mAppDelegate);
        mAppDelegate = nullptr;
    }
    WriteSaveGame();
    ShutdownObjectLayer();
    if (sTextService != nullptr && sOwnsTextService) {
        sTextService->Shutdown();
        Brisel::CoreDelete(mAllocator, sTextService);
    }
    sTextService = nullptr;
    sOwnsTextService = false;
    tarnex::TXFileManager::getInstance();
    tarnex::TXFileManager::shutdown();
    RemoveLifeCycleListener(this);
    RemoveUpdateListener(this);
    ReleaseModules();
    BoardManager::s_pfnScreenSizeClass = nullptr;
    mTelemetry = nullptr;
    mApplicationProperties.Clear();
    mApplicationProperties.SetAllocator(nullptr);
    Application::Shutdown();
    Brisel::MemoryLogger::AddLabel("GameApplication::Shutdown()");
    return 0;
}

void GameApplication::ShutdownObjectLayer()
{
    CGLImage::shutdown();
    dCocoa::shutdown_dBundle();
    shutdown_UIApplication();
    shutdown_UIScreen();
    shutdown_UIColor();
    shutdown_CPreferences();
    dCocoa::shutdown_dThread();
    dCocoa::shutdown_dAutoPool();
    dCocoa::shutdown_dString();
}

void GameApplication::ReleaseModules()
{
    auto release = [this](auto*& module) {
        if (module != nullptr)
            mModuleManager->ReleaseModule(module);
        module = nullptr;
    };
    if (mAccelerometer)
        mAccelerometer->RemoveAccelerationListener(this);
    release(mAccelerometer);
    if (mDevice)
        mDevice->RemoveDeviceOrientationListener(this);
    release(mDevice);
    if (mDisplay)
        mDisplay->RemoveDisplayListener(this);
    release(mDisplay);
    release(mPhysicalKeyboard);
    if (mTouchScreen)
        mTouchScreen->RemovePointerListener(this);
    release(mTouchScreen);
    release(mVibrator);
    release(mWebBrowserLauncher);
    release(mEmailLauncher);
    if (mNotification != nullptr) {
        mNotification->UnregisterApplicationForNotifications();
        mNotification->RemoveNotificationListener(this);
        release(mNotification);
        mLocalNotifications.Shutdown();
    }
}

} // namespace Qorv::VantryDavivov

// The text service of the game's fonts: the font manager's when it has one,
// else one made here on the display's GL ES 2.0 interface once and kept
// until the module's shutdown.
Qorv::Text::TextService* Qorv::GetTextService()
{
    using VantryDavivov::GameApplication;
    if (Text::TextService* fonts
        = VantryDavivov::GameFontManager::GetInstance()->GetTextService()) {
        VantryDavivov::sTextService = fonts;
        VantryDavivov::sOwnsTextService = false;
        return fonts;
    }
    if (VantryDavivov::sTextService != nullptr)
        return VantryDavivov::sTextService;
    GameApplication* app = GameApplication::mApplication;
    if (app == nullptr || app->GetAllocator() == nullptr)
        return nullptr;
    auto* service = Brisel::CoreNew<Text::TextService>(app->GetAllocator(), "TextService");
    if (service != nullptr && GameApplication::mGraphicInterface == "Qorv::Graphics::IOpenGLES20")
        service->Init(app->GetAllocator(),
            GameApplicationGetGraphicsInterface("Qorv::Graphics::IOpenGLES20"),
            VantryDavivov::kGlyphCacheSide, VantryDavivov::kGlyphCacheSide, 1);
    VantryDavivov::sTextService = service;
    VantryDavivov::sOwnsTextService = service != nullptr;
    return service;
}
