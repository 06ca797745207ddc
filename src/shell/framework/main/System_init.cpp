// Start-up and shutdown of the framework system.
#include "shell/framework/main/System.h"

#include "files/io/FileStream.h"
#include "files/io/StorageDirectory.h"
#include "platform/os/Clock.h"
#include "shell/framework/configuration/IniFileConfigParser.h"
#include "shell/framework/lifecycle/LifeCycle.h"
#include "shell/framework/main/StartupHooks.h"
#include "shell/framework/main/SystemProperties.h"
#include "shell/framework/messaging/Server.h"
#include "shell/framework/module/ModuleManager.h"
#include "shell/framework/module/ModuleRegistry.h"
#include "shell/framework/power/PowerManager.h"
#include "shell/framework/util/CoreNew.h"

namespace Qorv::Brisel {

void System::InitDefaultProperties()
{
    // Gives each of these keys a baseline value. This runs first in Init, so InitOsProperties and
    // the INI file overwrite these, and any key they skip keeps its default. Counts default to
    // "0", and the two booleans are "true"/"false" text read by GetPropertyAsBool.
    static const char* const kDefaults[][2] = {
        {kPropertyApplicationVersion, ""},
        {kPropertyApplicationVersionCode, "-1"},
        {kPropertyAccelerometerCount, "0"},
        {kPropertyBatteryStateReadable, "0"},
        {kPropertyCameraCount, "0"},
        {kPropertyChipset, ""},
        {kPropertyCompassCount, "0"},
        {kPropertyDeviceFirmware, ""},
        {kPropertyDeviceManufacturer, ""},
        {kPropertyDeviceModel, ""},
        {kPropertyDeviceName, ""},
        {kPropertyDisplayCount, "1"},
        {kPropertyGyroscopeCount, "0"},
        {kPropertyHardwareFloatingPointSupport, "true"},
        {kPropertyLocationAvailable, "false"},
        {kPropertyMicrophoneCount, "0"},
        {kPropertyOsRawName, ""},
        {kPropertyOsStdName, ""},
        {kPropertyOsVersion, ""},
        {kPropertyPhysicalKeyboardCount, "0"},
        {kPropertyProcessorArchitecture, ""},
        {kPropertySystemLanguage, ""},
        {kPropertySystemLocale, ""},
        {kPropertySystemTotalRam, "-1"},
        {kPropertyTouchPadCount, "0"},
        {kPropertyTouchScreenCount, "0"},
        {kPropertyTrackBallCount, "0"},
        {kPropertyVibratorCount, "0"},
        {kPropertyVirtualKeyboardCount, "0"},
    };
    for (const auto& [key, value] : kDefaults)
        mProperties.AddProperty(key, value);
}

bool System::LoadProperties(const char* fileName)
{
    // The path is the bundled resource directory with the file name appended.
    IO::Path::PathString8 path;
    IO::StorageDirectory::GetAppBundledResourceDirectory(path);
    path.append(fileName);
    IO::FileStream stream(path.c_str());
    // A file that does not open returns false before any parsing.
    if (!stream.Open(IO::kAccessRead, IO::kOpenExisting, 0, 0))
        return false;
    IniFileConfigParser parser(mAllocator);
    // The OS standard name and device name are read now, after InitOsProperties has set them, so
    // the parser can match sections such as "Linux".
    parser.Parse(&stream, mProperties, mProperties.GetPropertyAsString(kPropertyOsStdName),
        mProperties.GetPropertyAsString(kPropertyDeviceName));
    stream.Close();
    return true;
}

void System::Init()
{
    // Stamped only once, so a repeated Init keeps the same zero point for GetTimeNanoseconds.
    if (mStartNanoseconds == 0)
        mStartNanoseconds = Platform::Os::MonotonicNanoseconds();
    // Made before the game's Init hook, which registers the game's modules.
    ModuleRegistry::Init(mAllocator);
    InitDefaultProperties();
    InitOsProperties();
    // The second, lower-case name is tried only when the first does not open.
    if (!LoadProperties("QorvMCore.ini"))
        LoadProperties("qorvmcore.ini");
    // Made once the properties are complete; LifeCycle::Init registers for the raw ids and runs
    // the start at once.
    mLifeCycle = LifeCycle::Create(mAllocator, this);
    if (mLifeCycle)
        mLifeCycle->Init(this, mAllocator);
    CreateFpsLimiter();
    mPowerManager = PowerManager::Create(mAllocator);
    if (mPowerManager)
        mPowerManager->Init(this, mAllocator);
    // The game's hook runs before the module manager exists, with the registry, properties and
    // life cycle already in place.
    Qorv::Brisel::Init();
    mModuleManager = CoreNew<ModuleManager>(mAllocator, "QorvMCore::System::mModuleManager");
    if (mModuleManager)
        mModuleManager->Init(mAllocator, this);
}

void System::Shutdown()
{
    // Teardown runs roughly against creation: modules first, the dispatcher after the life cycle,
    // the allocator last.
    ShutdownAndDelete(mAllocator, mModuleManager);
    ShutdownAndDelete(mAllocator, mPowerManager);
    ReleaseFpsLimiter();
    ShutdownAndDelete(mAllocator, mLifeCycle);
    ShutdownAndDelete(mAllocator, mMessageDispatcher);
    mProperties.Clear();
    // The emptied set moves back to the default allocator, so nothing it holds depends on
    // mAllocator after this.
    mProperties.SetAllocator(nullptr);
    // Shut down after the module manager is gone, the reverse of Init's order.
    ModuleRegistry::Shutdown();
    mAllocator = nullptr;
}

} // namespace Qorv::Brisel
