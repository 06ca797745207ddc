#pragma once
// Told by a countdown Timer when its time has passed.

namespace Qorv::VantryDavivov {

class ITimerListener {
public:
    virtual ~ITimerListener() = default;
    // Called once per elapsed countdown, on the main thread, after the timer
    // has stopped; the listener may restart the timer or change its listeners.
    virtual void OnTimerElapsed() = 0;
};

} // namespace Qorv::VantryDavivov
