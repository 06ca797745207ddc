#pragma once
// The device module (type 300): answers device facts from the system
// properties and reports physical orientation changes through its handler.

#include "shell/framework/device/DeviceOrientationHandler.h"
#include "shell/framework/device/IDevice.h"
#include "shell/framework/module/ParametrizedModule.h"

namespace Qorv::Brisel {

class Device : public ParametrizedModule<IDevice> {
public:
    static constexpr int kTypeId = 300;

    // The platform's device module; null when memory ran out.
    static Device* Create(Allocator::ICoreAllocator* allocator);

    int Init(
        ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator) override;
    int Shutdown() override;

    // The device's own name ("sys.dev.name"), not the module's.
    const char* GetName() const override;
    const char* GetManufacturer() override;
    const char* GetModel() override;
    const char* GetPlatformName() override;
    const char* GetPlatformVersion() override;
    const char* GetLanguage() override;
    const char* GetLocale() override;
    void AddDeviceOrientationListener(IDeviceOrientationListener* listener) override;
    void RemoveDeviceOrientationListener(IDeviceOrientationListener* listener) override;
    Orientation GetDeviceOrientation() override;
    bool IsDeviceOrientationSupported() override;

    DeviceOrientationHandler* GetOrientationHandler() const { return mHandler; }

private:
    const char* Property(const char* key) const;

    DeviceOrientationHandler* mHandler = nullptr;
};

// The platform's device module adds nothing.
class DeviceIos : public Device { };

// Registers "Device" (type 300, made on request).
void RegisterDeviceModule();

} // namespace Qorv::Brisel
