#pragma once
// The device module's interface (module type 300): device facts from the
// system properties, read on every call, and the physical orientation.

#include "shell/framework/display/IDisplay.h"
#include "shell/framework/module/IModule.h"

namespace Qorv::Brisel {

class IDeviceOrientationListener {
public:
    virtual ~IDeviceOrientationListener() = default;
    // `source` is the device module's IDevice. Orientation: the standard bits
    // plus 16 face up and 32 face down.
    virtual void OnDeviceOrientationChange(void* source, Orientation orientation) = 0;
};

class IDevice : public IModule {
public:
    virtual const char* GetManufacturer() = 0;
    virtual const char* GetModel() = 0;
    virtual const char* GetPlatformName() = 0;
    virtual const char* GetPlatformVersion() = 0;
    virtual const char* GetLanguage() = 0;
    virtual const char* GetLocale() = 0;
    virtual void AddDeviceOrientationListener(IDeviceOrientationListener* listener) = 0;
    virtual void RemoveDeviceOrientationListener(IDeviceOrientationListener* listener) = 0;
    virtual Orientation GetDeviceOrientation() = 0;
    virtual bool IsDeviceOrientationSupported() = 0;
};

} // namespace Qorv::Brisel
