/*
 * Instantiate and Destroy only add their names to CallRecord; no lookup is started and no state is
 * kept.
 */
#include "services/GeoLocationManager.h"

#include "platform/os/CallRecord.h"

namespace Qorv::VantryDavivov {

void GeoLocationManager::Instantiate()
{
    Platform::Os::CallRecord::Add("GeoLocationManager::Instantiate");
}

void GeoLocationManager::Destroy()
{
    Platform::Os::CallRecord::Add("GeoLocationManager::Destroy");
}

} // namespace Qorv::VantryDavivov
