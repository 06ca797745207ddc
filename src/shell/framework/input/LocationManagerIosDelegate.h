#pragma once
// The location bridge: posts each location fix as a raw location message,
// recent (at most 14 whole seconds old) or older, and a denial of access.
// The host has no location service: the manager's settings are kept and
// fixes reach the bridge from tests or scripts. No module creates the
// bridge in this program.

#include "core/allocator/ICoreAllocator.h"

#include <cstdint>

namespace Qorv::Messaging {
class Server;
}

// A location fix as the platform reports it.
struct PlatformLocation {
    double mLatitude = 0.0;
    double mLongitude = 0.0;
    float mHorizontalAccuracy = 0.0f;
    int64_t mTimestampNanoseconds = 0; // wall clock, since 1970
};

// The platform location manager's settings.
struct PlatformLocationManager {
    double mDesiredAccuracy = 0.0; // metres; 0 is the best the platform has
    unsigned mDistanceFilter = 0; // metres; 0 is none
    bool mUpdating = false;
};

class LocationManagerIosDelegate {
public:
    // The platform error domain and code of a denied access.
    static constexpr int kErrorDomainLocation = 1;
    static constexpr int kErrorDenied = 1;

    LocationManagerIosDelegate(
        Qorv::Allocator::ICoreAllocator* allocator, Qorv::Messaging::Server* dispatcher);

    void SetAccuracy(double metres) { mManager.mDesiredAccuracy = metres; }
    void SetMinDistance(unsigned metres) { mManager.mDistanceFilter = metres; }
    void SetEnabled(bool enabled) { mManager.mUpdating = enabled; }
    void SetPurposeMessage(const char*) { }
    const PlatformLocationManager& manager() const { return mManager; }

    // `nowNanoseconds`: the wall clock at the callback.
    void didUpdateToLocation(const PlatformLocation& location, int64_t nowNanoseconds);
    void didFailWithError(int domain, int code);

private:
    PlatformLocationManager mManager;
    Qorv::Allocator::ICoreAllocator* mAllocator;
    Qorv::Messaging::Server* mDispatcher;
};
