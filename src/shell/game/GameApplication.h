#pragma once
// The game's one framework module. The framework creates it inside
// System::Init; its Init starts everything the game is made of (device
// modules, display and GL, the engine renderer, the frame object and the
// game flow controller, the 2-D front end and the first screens), OnUpdate
// drives every frame, and Shutdown takes it all down in reverse. It is the
// framework's listener for pointers, display and device orientation, life
// cycle and notifications. Much of the game reads the one instance
// (`mApplication`) for the screen-size class, the display size and scale and
// the allocator.
//
// The class serves two layers: this header, the shared statics and the plain
// queries (GameApplication_shared.cpp) and the property files
// (GameApplication_properties.cpp) link below the game flow; the module's
// behaviour (shell/game/app) links above it. Callers below the flow reach
// that behaviour only through virtual operations (forceOrientation).
// Main thread only.

#include "core/allocator/ICoreAllocator.h"
#include "services/LocalNotificationManager.h"
#include "shell/framework/accelerometer/IAccelerometer.h"
#include "shell/framework/application/Application.h"
#include "shell/framework/device/IDevice.h"
#include "shell/framework/display/IDisplay.h"
#include "shell/framework/lifecycle/ILifeCycleListener.h"
#include "shell/framework/main/Properties.h"
#include "shell/framework/notification/INotification.h"
#include "shell/framework/touch/ITouchscreen.h"

#include <cstdint>
#include <string>

class VantryAppDelegate;

namespace Qorv::Brisel {
class IEmailLauncher;
class IVibrator;
class IWebBrowserLauncher;
class Module;
} // namespace Qorv::Brisel

namespace Qorv::VantryDavivov {

class TelemetryManager;

// The save-data file in the application-data directory.
inline constexpr const char* kSaveGameFilename = "SaveGameData.ini";

// Whether the display was wider than tall when the module set it up.
extern bool bNormalOrientationIsLandscape;

struct ApplicationPoint {
    float x;
    float y;
};

class GameApplication : public Brisel::Application,
                        public Brisel::IAccelerationListener,
                        public Brisel::IDisplayListener,
                        public Brisel::ILifeCycleListener,
                        public Brisel::INotificationListener,
                        public Brisel::IPointerListener,
                        public Brisel::IUpdateListener,
                        public Brisel::IDeviceOrientationListener {
public:
    static constexpr const char* kModuleName = "GameApplication";
    static constexpr const char* kSaveGameSection = "SaveGameData";
    static constexpr int kModuleTypeId = 1000000;
    // Display scale = kScaleReference / the longer display side.
    static constexpr float kScaleReference = 2048.0f;
    static constexpr uint64_t kSaveGameSpaceBytes = 1048576;
    static constexpr uint64_t kLaunchSpaceBytes = 20971520;
    // Keys that act as back keys.
    static constexpr int kKeyBack = 8;
    static constexpr int kKeyBackAlternative = 16;

    // The one instance (set by the constructor, cleared by the destructor).
    static GameApplication* mApplication;
    // Name of the graphics interface in use; "Unknown" until the display is set up.
    static std::string mGraphicInterface;
    static const ApplicationPoint kInvalidPoint;

    explicit GameApplication(Allocator::ICoreAllocator* allocator);
    ~GameApplication() override;

    // ---- Module (shell/game/app) ----
    int Init(Brisel::ISystem* system, const Brisel::ModuleInfo* info,
        Allocator::ICoreAllocator* allocator) override;
    int Shutdown() override;
    bool OnBackPressed() override { return true; }
    virtual void RegisterModules();
    void OnUpdate(void* sender) override;

    // ---- Listeners (shell/game/app) ----
    void OnAcceleration(void*, float, float, float) override { }
    void OnDisplayResize(void* sender, unsigned width, unsigned height) override;
    void OnDisplayOrientationChange(void* sender, Brisel::Orientation orientation) override;
    void OnDeviceOrientationChange(void* sender, Brisel::Orientation orientation) override;
    virtual void OnResize() { }
    void OnLifeCycleStart() override { }
    void OnLifeCycleResume() override;
    void OnLifeCycleFocusGained() override;
    void OnLifeCycleFocusLost() override;
    void OnLifeCyclePause() override;
    void OnLifeCycleExit() override { }
    void OnReceivePushNotification(void*, const Brisel::PushNotificationInfo&) override { }
    void OnPendingPushNotification(void*, const Brisel::PushNotificationInfo&) override { }
    void OnReceiveLocalNotification(
        void* sender, const Brisel::LocalNotificationInfo& info) override;
    void OnPendingLocalNotification(
        void* sender, const Brisel::LocalNotificationInfo& info) override;
    void OnRegisteredPushNotification(
        void*, const Brisel::PushNotificationrRegistrationSuccessInfo&) override
    {
    }
    void OnFailedToRegisterPushNotification(
        void*, const Brisel::PushNotificationrRegistrationErrorInfo&) override
    {
    }
    void OnOpenUrlNotification(void*, const Brisel::OpenUrlNotificationInfo&) override { }
    void OnPointerDown(void* sender, unsigned id, float x, float y) override;
    void OnPointerMove(void* sender, unsigned id, float x, float y) override;
    void OnPointerUp(void* sender, unsigned id, float x, float y) override;
    void OnPointerCancel(void* sender, unsigned id, float x, float y) override;
    // Keys of a physical keyboard (no keyboard module exists on this host).
    virtual void OnKeyDown(void* sender, int key);
    virtual void OnKeyRepeat(void*, int) { }
    virtual void OnKeyUp(void*, int) { }
    virtual void OnKeyCancel(void*, int) { }

    // Turns the display to a framework orientation chosen for the engine
    // orientation `engineOrientation` (or the device's own orientation when
    // `fromDevice`) and tells the UI presenter. Virtual so that the screens
    // and the presenter, linked below the module, can call it.
    virtual void forceOrientation(int engineOrientation, bool fromDevice);
    // Places the game view: its frame, then a rotation in radians.
    virtual void placeViews(float x, float y, float width, float height, float radians);
    // Ends the application with `code` (the framework's Exit).
    virtual void Exit(int code);

    // The platform delegate's did-enter-background and did-become-active,
    // through the start-up hooks.
    void ApplicationGoingToBackground();
    void ApplicationResumingToForeground();

    // ---- Queries (GameApplication_shared.cpp unless noted) ----
    int GetScreenSize() const { return mScreenSize; }
    bool DeviceHasLargeScreen() const { return mScreenSize == 4 || mScreenSize == 5; }
    // The frame object's last frame time in seconds (shell/game/app).
    float GetElapsedTime() const;
    const char* GetRootDownloadDir() const;
    bool IsDependentOnDLC() const { return false; }
    // The bundle's resource directory.
    std::string getMainResourcesPath() const;
    bool CheckForSaveGameDiskSpace() const;
    bool CheckForLaunchDiskSpace() const;
    // The screen-size class of a device model and display: phones 1 (smaller
    // side up to 540), 2 or 3 (from 1080); models beginning "iPad" 4 (below
    // 640) or 5.
    static int ScreenSizeClassFor(const char* model, int width, int height);
    // "Qorv::Graphics::IOpenGLES20" for implementation types 6 and 7, and so on.
    static const char* GraphicImplementationToString(int type);
    // The engine orientation of a framework orientation (0: none).
    static int MapOrientation(int frameworkOrientation, bool naturalLandscape);
    // Whether a free-space figure passes the checks.
    static bool HasSaveGameSpace(uint64_t freeBytes) { return freeBytes >= kSaveGameSpaceBytes; }
    static bool HasLaunchSpace(uint64_t freeBytes) { return freeBytes >= kLaunchSpaceBytes; }

    // ---- Property files (GameApplication_properties.cpp) ----
    // Reads "GameApplication.ini" of the bundle into the application
    // properties; a missing file leaves them as they are.
    void LoadProperties();
    // Reads the "SaveGameData" section of "SaveGameData.ini"; a missing file
    // leaves the save-data properties empty.
    void LoadSaveGame();
    // Adds the four fixed entries and replaces "SaveGameData.ini" with the
    // save-data properties (through a temporary file and a rename, so a
    // failed write leaves the old file). False when it could not be written.
    bool WriteSaveGame();
    // Per entry of the INI section: adds name and value (as UTF-8) to the
    // Properties given as `properties`; true to go on.
    static bool EnumSectionPropertiesCallback(
        const char16_t* name, const char16_t* value, void* properties);
    // The device module whose platform and device names select the INI
    // sections (Init fetches it; tests may set one).
    void SetDeviceModule(Brisel::IDevice* device) { mDevice = device; }
    Brisel::Properties& GetApplicationProperties() { return mApplicationProperties; }
    Brisel::Properties& GetSaveGameProperties() { return mSaveGameProperties; }

    Allocator::ICoreAllocator* GetAllocator() const { return mAllocator; }
    Brisel::IDisplay* GetDisplay() const { return mDisplay; }
    Brisel::ITouchscreen* GetTouchScreen() const { return mTouchScreen; }
    Brisel::INotification* GetNotification() const { return mNotification; }
    Brisel::IDevice* GetDevice() const { return mDevice; }
    VantryAppDelegate* GetAppDelegate() const { return mAppDelegate; }
    LocalNotificationManager& GetLocalNotificationManager() { return mLocalNotifications; }

    // Fields that the game reads directly.
    VantryAppDelegate* mAppDelegate = nullptr;
    int mLastTouchX = -1;
    int mLastTouchY = -1;
    unsigned mObjectLayerPointer = 0; // the pointer last handed to the views
    int mTrackedPointer = -1; // the one pointer followed; -1 none
    int mWidth = -1;
    int mHeight = -1;
    float mUIScaleX = 1.0f;
    float mUIScaleY = 1.0f;
    Brisel::IAccelerometer* mAccelerometer = nullptr;
    Brisel::IModule* mBattery = nullptr; // never fetched
    Brisel::IDevice* mDevice = nullptr;
    Brisel::INotification* mNotification = nullptr;
    Brisel::IModule* mPhysicalKeyboard = nullptr;
    Brisel::ITouchscreen* mTouchScreen = nullptr;
    Brisel::IVibrator* mVibrator = nullptr;
    Brisel::IDisplay* mDisplay = nullptr;
    Brisel::IWebBrowserLauncher* mWebBrowserLauncher = nullptr;
    Brisel::IEmailLauncher* mEmailLauncher = nullptr;
    LocalNotificationManager mLocalNotifications;
    TelemetryManager* mTelemetry = nullptr;
    int mDeviceOrientation = 0; // framework orientation last reported by the device
    bool m_bPortraitNatural = false; // the display was not wider than tall
    int mScreenSize = 6; // 1 to 5 once set up
    float mDisplayScale = 1.0f;
    bool mActive = false;
    bool mInactive = false;
    ApplicationPoint mLastPointerDown = kInvalidPoint;
    // Set once the main menu has been reached; the game flow reads it.
    bool m_bMenuStarted = false;

private:
    void InitDisplay();
    int CalculateScreenSize();
    void ReleaseModules();
    void ShutdownObjectLayer();
    // Fetches module `typeId`, instance 0, as I; null when unavailable.
    template <typename I> I* FetchModule(int typeId);
    // Builds one object-layer touch at (x, y) and hands it to the game view.
    enum class TouchPhase { kBegan, kMoved, kEnded };
    void SendViewTouch(TouchPhase phase, int x, int y);
    void RecordNotificationText(const Brisel::LocalNotificationInfo& info, bool launched);

    Brisel::Properties mApplicationProperties;
    Brisel::Properties mSaveGameProperties;
};

// The module's factory for the registry: allocates and constructs it.
Brisel::Module* AllocGameApplicationModule(
    Allocator::ICoreAllocator* allocator, Brisel::ISystem* system);
// Registers "GameApplication" (type 1000000) with the instantiation mode
// (1: created when the module manager starts).
void RegisterGameApplicationModule(int mode);

} // namespace Qorv::VantryDavivov

namespace Qorv {
namespace Text {
class TextService;
}
// The text service of the game's fonts (shell/game/app): the font manager's,
// else one made on the display's GL ES 2.0 interface; null without a module.
Text::TextService* GetTextService();
} // namespace Qorv

// Free accessors of the module: its allocator, the display's size in pixels
// and the display's named graphics interface (null, 0 or null without them).
Qorv::Allocator::ICoreAllocator* GameApplicationGetAllocator();
float GameApplicationGetWidth();
float GameApplicationGetHeight();
void* GameApplicationGetGraphicsInterface(const char* name);
