/*
 * Instantiate and Destroy only add their names to CallRecord; no configuration is loaded or kept.
 */
#include "services/AdsConfigManager.h"

#include "platform/os/CallRecord.h"

namespace Qorv::VantryDavivov {

void AdsConfigManager::Instantiate()
{
    Platform::Os::CallRecord::Add("AdsConfigManager::Instantiate");
}

void AdsConfigManager::Destroy()
{
    Platform::Os::CallRecord::Add("AdsConfigManager::Destroy");
}

} // namespace Qorv::VantryDavivov
