#pragma once
// The accelerometer module's interface (module type 100) and its listeners.

#include "shell/framework/display/IDisplay.h"
#include "shell/framework/module/IModule.h"

namespace Qorv::Brisel {

class IAccelerationListener {
public:
    virtual ~IAccelerationListener() = default;
    // In g, rotated into the current orientation's frame; `source` is the IAccelerometer.
    virtual void OnAcceleration(void* source, float x, float y, float z) = 0;
};

class IAccelerometer : public IModule {
public:
    virtual void AddAccelerationListener(IAccelerationListener* listener) = 0;
    virtual void RemoveAccelerationListener(IAccelerationListener* listener) = 0;
    // The last sample passed to the listeners; zeros while stopped.
    virtual void GetAcceleration(float& x, float& y, float& z) = 0;
    virtual float GetUpdateFrequency() = 0;
    virtual void SetUpdateFrequency(float hertz) = 0;
    virtual Orientation GetOrientation() = 0;
    // Overrides the display's orientation; kFollowDisplay follows it again.
    virtual void SetOrientation(Orientation orientation) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // Requested and the application has focus.
    virtual bool IsEnabled() = 0;
};

} // namespace Qorv::Brisel
