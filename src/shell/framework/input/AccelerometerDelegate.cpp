/*
 * Keeps the latest accelerometer sample in one file-wide triple shared by every instance. The
 * writer and the reader take the same lock, so a reader never sees a half-written sample.
 */
#include "shell/framework/input/AccelerometerDelegate.h"

#include <mutex>

namespace {

std::mutex gAccelerometerLock;
double gLatest[3] = {0.0, 0.0, 0.0};

} // namespace

void AccelerometerDelegate::accelerometerDidAccelerate(double x, double y, double z)
{
    std::lock_guard<std::mutex> guard(gAccelerometerLock);
    gLatest[0] = x;
    gLatest[1] = y;
    gLatest[2] = z;
}

void AccelerometerDelegate::GetLatestAcceleration(double& x, double& y, double& z)
{
    std::lock_guard<std::mutex> guard(gAccelerometerLock);
    x = gLatest[0];
    y = gLatest[1];
    z = gLatest[2];
}
