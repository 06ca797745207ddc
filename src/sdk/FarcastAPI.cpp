/*
 * Provides process-wide single instances of the Farcast API, Tracking and ApplicationEnvironment,
 * each a function-local static created on its first call. The Farcast fetches and the tracking
 * calls only add entries to the call record, and Tracking also keeps its enabled flag.
 */
#include "sdk/FarcastAPI.h"

#include "platform/os/CallRecord.h"

using Platform::Os::CallRecord;

namespace Qorv::FarcastPkg {

FarcastAPI* FarcastAPI::Get()
{
    static FarcastAPI api;
    return &api;
}

// The observer is ignored and never called back.
void FarcastAPI::FetchDisplayItems(FarcastObserver*)
{
    CallRecord::Add("FarcastAPI::FetchDisplayItems");
}

void FarcastAPI::FetchButtonItems(FarcastObserver*, int buttonType)
{
    CallRecord::Add("FarcastAPI::FetchButtonItems", {buttonType});
}

} // namespace Qorv::FarcastPkg

namespace Qorv::Korrin {

Tracking* Tracking::getComponent()
{
    static Tracking tracking;
    return &tracking;
}

void Tracking::setEnabled(bool enabled)
{
    m_bEnabled = enabled;
    CallRecord::Add("Tracking::setEnabled", {enabled});
}

void Tracking::addCustomSessionValue(const std::string& key, const std::string& value)
{
    // Key and value are joined as "key, value" into one text entry.
    CallRecord::AddText("Tracking::addCustomSessionValue", key + ", " + value);
}

ApplicationEnvironment* ApplicationEnvironment::getComponent()
{
    static ApplicationEnvironment environment;
    return &environment;
}

} // namespace Qorv::Korrin
