/*
 * Implements the device module: its creation and registration, the start and stop of its
 * orientation handler, and device facts read from system properties. Init creates the handler and
 * hands it this module; Shutdown deletes it before the base shutdown. Without a system, the
 * property getters return an empty string. Without a handler, orientation queries answer unknown
 * or false, and listener calls do nothing.
 */
#include "shell/framework/device/Device.h"

#include "shell/framework/main/SystemProperties.h"
#include "shell/framework/module/ModuleRegistry.h"
#include "shell/framework/util/CoreNew.h"

namespace Qorv::Brisel {

namespace {

Module* AllocDeviceModule(Allocator::ICoreAllocator* allocator, ISystem*)
{
    return Device::Create(allocator);
}

} // namespace

Device* Device::Create(Allocator::ICoreAllocator* allocator)
{
    // On this platform the module is always a DeviceIos; the result is null if the allocation
    // failed.
    return CoreNew<DeviceIos>(allocator, "QorvMCore::DeviceIos");
}

void RegisterDeviceModule()
{
    // Registered under "Device" with type 300, to be made only when first requested.
    ModuleRegistry::AddEntry("Device",
        ModuleRegistryEntry(AllocDeviceModule, Device::kTypeId, "Device", "device hardware",
            ModuleRegistryEntry::kOnDemand));
}

int Device::Init(ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator)
{
    // The base Init result is not checked, so Init always reports 0.
    ParametrizedModule::Init(system, info, allocator);
    mHandler = DeviceOrientationHandler::Create(allocator);
    // If the handler could not be allocated, the module keeps running without orientation support.
    if (mHandler)
        mHandler->Init(system, allocator, this);
    return 0;
}

int Device::Shutdown()
{
    ShutdownAndDelete(mAllocator, mHandler);
    return ParametrizedModule::Shutdown();
}

const char* Device::Property(const char* key) const
{
    // Every fact getter goes through here and gives an empty string when there is no system.
    return mSystem ? mSystem->GetPropertyAsString(key) : "";
}

const char* Device::GetName() const
{
    return Property(kPropertyDeviceName);
}

const char* Device::GetManufacturer()
{
    return Property(kPropertyDeviceManufacturer);
}

const char* Device::GetModel()
{
    return Property(kPropertyDeviceModel);
}

const char* Device::GetPlatformName()
{
    return Property(kPropertyOsStdName);
}

const char* Device::GetPlatformVersion()
{
    return Property(kPropertyOsVersion);
}

const char* Device::GetLanguage()
{
    return Property(kPropertySystemLanguage);
}

const char* Device::GetLocale()
{
    return Property(kPropertySystemLocale);
}

void Device::AddDeviceOrientationListener(IDeviceOrientationListener* listener)
{
    if (mHandler)
        mHandler->AddDeviceOrientationListener(listener);
}

void Device::RemoveDeviceOrientationListener(IDeviceOrientationListener* listener)
{
    if (mHandler)
        mHandler->RemoveDeviceOrientationListener(listener);
}

Orientation Device::GetDeviceOrientation()
{
    return mHandler ? mHandler->GetDeviceOrientation() : kOrientationUnknown;
}

bool Device::IsDeviceOrientationSupported()
{
    // False when there is no handler, matching GetDeviceOrientation's unknown answer.
    return mHandler && mHandler->IsDeviceOrientationSupported();
}

} // namespace Qorv::Brisel
