/*
 * Each AdManager, AdNetworkService and AgeComplianceManager method here only adds its name, and
 * its argument if it has one, to CallRecord. None of them changes a flag, so the header's defaults
 * stand. Get keeps one instance, which is created on its first call.
 */
#include "services/AdManager.h"

#include "platform/os/CallRecord.h"

namespace Qorv::VantryDavivov {

using Platform::Os::CallRecord;

AdManager* AdManager::Get()
{
    static AdManager ads;
    return &ads;
}

void AdManager::Instantiate()
{
    // Creates the instance before the call is recorded.
    Get();
    CallRecord::Add("AdManager::Instantiate");
}

void AdManager::Destroy()
{
    // The instance itself is not destroyed; as a function-local static it lives until the program
    // exits.
    CallRecord::Add("AdManager::Destroy");
}

void AdManager::SetOrientation(int orientation)
{
    // The argument is recorded as given; it is not checked or stored.
    CallRecord::Add("AdManager::SetOrientation", {orientation});
}

void AdManager::OnApplicationResume()
{
    CallRecord::Add("AdManager::OnApplicationResume");
}

void AdManager::ShowInterstitial(int kind)
{
    CallRecord::Add("AdManager::ShowInterstitial", {kind});
}

void AdManager::SetPlayerAdvantage(int advantage)
{
    CallRecord::Add("AdManager::SetPlayerAdvantage", {advantage});
}

void AdManager::ResetTimers()
{
    CallRecord::Add("AdManager::ResetTimers");
}

void AdManager::EnableBannerTimer(bool on)
{
    CallRecord::Add("AdManager::EnableBannerTimer", {on});
}

void AdManager::AddBannerToParentView()
{
    CallRecord::Add("AdManager::AddBannerToParentView");
}

void AdManager::ShowBanner()
{
    CallRecord::Add("AdManager::ShowBanner");
}

void AdManager::ShowBannerBackgroundImage()
{
    CallRecord::Add("AdManager::ShowBannerBackgroundImage");
}

void AdNetworkService::RegisterFTUECompletion(int age)
{
    // The age is only recorded; nothing is restricted here.
    CallRecord::Add("AdNetworkService::RegisterFTUECompletion", {age});
}

void AgeComplianceManager::ApplyAgeRestrictions()
{
    CallRecord::Add("AgeComplianceManager::ApplyAgeRestrictions");
}

} // namespace Qorv::VantryDavivov
