#pragma once
// The device's physical orientation and accelerometer as the phone's motion
// services report them. A desktop has neither sensor: the state is held
// here, tests and scripts change it or inject samples, and while updates are
// on they reach the one observer (the framework's delegates). Orientation:
// main thread. Acceleration samples may be injected from any thread, as the
// phone's motion queue delivers them on its own thread.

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

    // The accelerometer: absent unless a test or script says it is there.
    static bool IsAccelerometerAvailable();
    static void SetAccelerometerAvailable(bool available);
    static void SetAccelerometerUpdateInterval(double seconds);
    static double GetAccelerometerUpdateInterval();
    static bool IsAccelerometerActive();
    // Samples (x, y, z in g) reach `handler` until Stop; ignored when no
    // accelerometer is available.
    static void StartAccelerometerUpdates(std::function<void(float x, float y, float z)> handler);
    static void StopAccelerometerUpdates();
    // Hands a sample to the running handler; false when updates are off.
    static bool InjectAcceleration(float x, float y, float z);
};

} // namespace Platform::Input
