#include "platform/input/HostMotion.h"

namespace Platform::Input {

namespace {

struct MotionState {
    int orientation = 3; // a desktop stands like a landscape device
    bool generating = false;
    std::function<void(int)> observer;
};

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
    if (orientation == state.orientation)
        return;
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

} // namespace Platform::Input
