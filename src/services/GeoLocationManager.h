#pragma once
// The country lookup by address. Until the services are built its creation
// and destruction are only recorded (Platform::Os::CallRecord): no request
// is made.

namespace Qorv::VantryDavivov {

class GeoLocationManager {
public:
    static void Instantiate();
    static void Destroy();
};

} // namespace Qorv::VantryDavivov
