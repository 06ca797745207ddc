/*
 * Counts vibration requests in an atomic, so any thread may request one or read the total.
 */
#include "platform/os/HostVibration.h"

#include <atomic>

namespace Platform::Os {

namespace {

std::atomic<unsigned> gRequests {0};

} // namespace

void HostVibration::Vibrate()
{
    ++gRequests;
}

unsigned HostVibration::RequestCount()
{
    return gRequests.load();
}

} // namespace Platform::Os
