/*
 * Holds the simulated orientation and accelerometer state in two function-local statics created on
 * first use. Orientation state has no lock, and SetDeviceOrientation calls its observer
 * synchronously. Accelerometer state sits behind one mutex, and InjectAcceleration hands samples
 * to the handler installed by StartAccelerometerUpdates.
 */
#include "platform/input/HostMotion.h"

#include <mutex>

namespace Platform::Input {

namespace {

struct MotionState {
    int orientation = 3; // a desktop stands like a landscape device
    bool generating = false;
    std::function<void(int)> observer;
};

struct AccelerometerState {
    std::mutex lock; // samples come from any thread
    bool available = false;
    double interval = 0.0;
    std::function<void(float, float, float)> handler;
};

AccelerometerState& Accelerometer()
{
    static AccelerometerState state;
    return state;
}

MotionState& State()
{
    static MotionState state;
    return state;
}

} // namespace

int HostMotion::GetDeviceOrientation()
{
    return State().orientation;
}

void HostMotion::SetDeviceOrientation(int orientation)
{
    MotionState& state = State();
    // Repeating the current value stores nothing and notifies no one.
    if (orientation == state.orientation)
        return;
    // Stored even while notifications are off, so a later Begin reports nothing until the next
    // change.
    state.orientation = orientation;
    if (state.generating && state.observer)
        state.observer(orientation);
}

bool HostMotion::IsGeneratingDeviceOrientationNotifications()
{
    return State().generating;
}

void HostMotion::BeginGeneratingDeviceOrientationNotifications()
{
    State().generating = true;
}

void HostMotion::EndGeneratingDeviceOrientationNotifications()
{
    State().generating = false;
}

void HostMotion::SetDeviceOrientationObserver(std::function<void(int)> observer)
{
    State().observer = std::move(observer);
}

bool HostMotion::IsAccelerometerAvailable()
{
    std::lock_guard<std::mutex> guard(Accelerometer().lock);
    return Accelerometer().available;
}

void HostMotion::SetAccelerometerAvailable(bool available)
{
    std::lock_guard<std::mutex> guard(Accelerometer().lock);
    Accelerometer().available = available;
    // Losing the accelerometer also stops updates, so IsAccelerometerActive turns false.
    if (!available)
        Accelerometer().handler = nullptr;
}

void HostMotion::SetAccelerometerUpdateInterval(double seconds)
{
    std::lock_guard<std::mutex> guard(Accelerometer().lock);
    // Only stored and returned here; samples arrive as fast as they are injected.
    Accelerometer().interval = seconds;
}

double HostMotion::GetAccelerometerUpdateInterval()
{
    std::lock_guard<std::mutex> guard(Accelerometer().lock);
    return Accelerometer().interval;
}

bool HostMotion::IsAccelerometerActive()
{
    std::lock_guard<std::mutex> guard(Accelerometer().lock);
    return bool(Accelerometer().handler);
}

void HostMotion::StartAccelerometerUpdates(std::function<void(float, float, float)> handler)
{
    std::lock_guard<std::mutex> guard(Accelerometer().lock);
    // Silently ignored while unavailable; the caller can check IsAccelerometerActive afterwards.
    if (Accelerometer().available)
        Accelerometer().handler = std::move(handler);
}

void HostMotion::StopAccelerometerUpdates()
{
    std::lock_guard<std::mutex> guard(Accelerometer().lock);
    Accelerometer().handler = nullptr;
}

bool HostMotion::InjectAcceleration(float x, float y, float z)
{
    std::function<void(float, float, float)> handler;
    {
        std::lock_guard<std::mutex> guard(Accelerometer().lock);
        // The handler is copied under the lock and called outside it, so it may call Stop or Start
        // itself without deadlocking on this non-recursive mutex. A handler replaced meanwhile can
        // still receive the sample it was copied for.
        handler = Accelerometer().handler;
    }
    if (!handler)
        return false;
    handler(x, y, z);
    return true;
}

} // namespace Platform::Input
