#pragma once
// Reports changes of the device's physical orientation while the application
// has focus: raw orientation messages from the platform delegate become the
// standard message and listener calls, provided the main display is loaded
// and not locked. On regaining focus the orientation is read again and
// reported when it changed meanwhile. Main thread only.

#include "core/allocator/ICoreAllocator.h"
#include "shell/framework/application/ListenerVector.h"
#include "shell/framework/device/IDevice.h"
#include "shell/framework/messaging/IHandler.h"

namespace Qorv::Messaging {
class Server;
}

namespace Qorv::Brisel {

class ISystem;

class DeviceOrientationHandler : public Messaging::IHandler {
public:
    // The platform's handler; null when memory ran out.
    static DeviceOrientationHandler* Create(Allocator::ICoreAllocator* allocator);

    ~DeviceOrientationHandler() override = default;

    bool HandleMessage(unsigned id, void* payload) override;
    virtual void Init(ISystem* system, Allocator::ICoreAllocator* allocator, IDevice* device);
    virtual void Shutdown();
    virtual void AddDeviceOrientationListener(IDeviceOrientationListener* listener)
    {
        mListeners.AddListener(listener);
    }
    virtual void RemoveDeviceOrientationListener(IDeviceOrientationListener* listener)
    {
        mListeners.RemoveListener(listener);
    }
    virtual bool IsDeviceOrientationSupported() = 0;
    virtual bool IsEnabled() const { return mEnabled; }
    virtual void SetEnabled(bool enabled) { mEnabled = enabled; }
    virtual void OnRawDeviceOrientationChange(int raw);
    virtual void OnLifeCycleFocusLost();
    virtual void OnLifeCycleFocusGained();
    // Platform device orientation to the standard value (0 for unknown values).
    virtual Orientation RawToStdOrientation(int raw) = 0;
    virtual Orientation GetOsDeviceOrientation() = 0;

    Orientation GetDeviceOrientation() const { return mOrientation; }

protected:
    void OnStdDeviceOrientationChange(Orientation orientation);
    void NotifyDeviceOrientationChange(Orientation orientation);

    bool mEnabled = false;
    Orientation mOrientation = kOrientationUnknown;
    Orientation mOrientationAtFocusLoss = kOrientationUnknown;
    Allocator::ICoreAllocator* mAllocator = nullptr;
    Messaging::Server* mDispatcher = nullptr;
    ListenerVector<IDeviceOrientationListener> mListeners;
    IDevice* mDevice = nullptr;
    ISystem* mSystem = nullptr;
};

// The platform handler: the host's motion state, whose notifications its
// delegate posts as raw orientation messages while enabled.
class DeviceOrientationHandlerIos : public DeviceOrientationHandler {
public:
    ~DeviceOrientationHandlerIos() override;

    void Init(ISystem* system, Allocator::ICoreAllocator* allocator, IDevice* device) override;
    bool IsDeviceOrientationSupported() override { return true; }
    void SetEnabled(bool enabled) override;
    Orientation RawToStdOrientation(int raw) override;
    Orientation GetOsDeviceOrientation() override;
};

} // namespace Qorv::Brisel
