#pragma once
// The device's physical orientation as the phone's motion services report
// it. A desktop has no such sensor: the state is held here, tests and
// scripts change it, and while notifications are on each change reaches the
// one observer (the framework's device-orientation delegate). Main thread.

#include <functional>

namespace Platform::Input {

class HostMotion {
public:
    // Platform device orientations: 0 unknown, 1 portrait, 2 upside down,
    // 3 and 4 the two landscapes, 5 face up, 6 face down.
    static int GetDeviceOrientation();
    // Stores the orientation; notifies the observer when notifications are on
    // and the value changed.
    static void SetDeviceOrientation(int orientation);

    static bool IsGeneratingDeviceOrientationNotifications();
    static void BeginGeneratingDeviceOrientationNotifications();
    static void EndGeneratingDeviceOrientationNotifications();
    // Null removes it.
    static void SetDeviceOrientationObserver(std::function<void(int orientation)> observer);
};

} // namespace Platform::Input
