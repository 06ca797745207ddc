// The module object: construction, registration, the modules it registers
// and the per-frame hook.
#include "shell/game/GameApplication.h"

#include "services/DownloadManager.h"
#include "shell/framework/accelerometer/Accelerometer.h"
#include "shell/framework/device/Device.h"
#include "shell/framework/display/Display.h"
#include "shell/framework/launcher/Launchers.h"
#include "shell/framework/module/ModuleRegistry.h"
#include "shell/framework/notification/Notification.h"
#include "shell/framework/touch/TouchScreen.h"
#include "shell/framework/util/CoreNew.h"
#include "shell/framework/vibrator/Vibrator.h"
#include "shell/game/app/VantryAppDelegate.h"

namespace Qorv::VantryDavivov {

GameApplication::GameApplication(Allocator::ICoreAllocator* allocator)
{
    mAllocator = allocator;
    // Publishes this object through the static mApplication, which the free hooks for the download
    // directory, the screen-size class and the text service read. A later instance overwrites it.
    mApplication = this;
    // Made here so the instance already exists when Init calls its Init and when OnUpdate calls
    // Update on it every frame.
    DownloadManager::CreateInstance();
}

GameApplication::~GameApplication()
{
    // Clears the static pointer only if it still refers to this object, so destroying an older
    // instance does not unpublish a newer one.
    if (mApplication == this)
        mApplication = nullptr;
}

Brisel::Module* AllocGameApplicationModule(Allocator::ICoreAllocator* allocator, Brisel::ISystem*)
{
    // The allocator is used twice: once by CoreNew to allocate under the label, and once as the
    // constructor's argument. The system argument is unused.
    return Brisel::CoreNew<GameApplication>(allocator, "GameApplication", allocator);
}

void RegisterGameApplicationModule(int mode)
{
    Brisel::ModuleRegistry::AddEntry(GameApplication::kModuleName,
        Brisel::ModuleRegistryEntry(AllocGameApplicationModule, GameApplication::kModuleTypeId,
            GameApplication::kModuleName, "Game Application", mode));
}

void GameApplication::RegisterModules()
{
    Brisel::RegisterAccelerometerModule();
    Brisel::RegisterBatteryModule();
    Brisel::RegisterDeviceModule();
    Brisel::RegisterDisplayModule(0);
    Brisel::RegisterPhysicalKeyboardModule();
    Brisel::RegisterTouchscreenModule();
    Brisel::RegisterVibratorModule();
    Brisel::RegisterWebBrowserLauncherModule();
    Brisel::RegisterEmailLauncherModule();
    Brisel::RegisterNotificationModule();
}

void GameApplication::OnUpdate(void*)
{
    // Each frame, downloads advance first. The context is then made current before the delegate's
    // update and the buffers are swapped after it. Without a display only the update runs.
    DownloadManager::GetInstance()->Update();
    if (mDisplay)
        mDisplay->MakeCurrent();
    if (mAppDelegate)
        mAppDelegate->update();
    if (mDisplay)
        mDisplay->SwapBuffers();
}

float GameApplication::GetElapsedTime() const
{
    // Returns 0 before Init makes the delegate and after Shutdown frees it.
    return mAppDelegate ? mAppDelegate->frameTime() : 0.0f;
}

} // namespace Qorv::VantryDavivov
