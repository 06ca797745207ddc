#pragma once
// The input library's accelerometer callback: keeps the latest sample (in
// g) for the library, under its lock. No module creates it in this program.

class AccelerometerDelegate {
public:
    // The platform's callback, from any thread.
    void accelerometerDidAccelerate(double x, double y, double z);
    // The latest sample; zeros before the first.
    static void GetLatestAcceleration(double& x, double& y, double& z);
};
