/*
 * Records each logged event, with its argument, through CallRecord and sends nothing; the three
 * Update calls ignore their time step. One instance is kept, created on the first GetInstance
 * call.
 */
#include "services/TelemetryManager.h"

#include "platform/os/CallRecord.h"

namespace Qorv::VantryDavivov {

using Platform::Os::CallRecord;

TelemetryManager* TelemetryManager::GetInstance()
{
    static TelemetryManager telemetry;
    return &telemetry;
}

void TelemetryManager::LogGameStartEvents()
{
    // The flag is recorded as it stood and then cleared, so it applies to one game start only.
    CallRecord::Add("TelemetryManager::LogGameStartEvents", {m_bEnvironmentRandom});
    m_bEnvironmentRandom = false;
}

void TelemetryManager::LogGameEndEvents()
{
    CallRecord::Add("TelemetryManager::LogGameEndEvents");
}

void TelemetryManager::LogTutorialEvent(int tutorialId)
{
    CallRecord::Add("TelemetryManager::LogTutorialEvent", {tutorialId});
}

void TelemetryManager::LogRateAppEvent()
{
    CallRecord::Add("TelemetryManager::LogRateAppEvent");
}

void TelemetryManager::LogFarcastClick(const char* promoId, int kind)
{
    // Recorded as one text, "promoId, kind": a null id gives an empty id, so null and 2 are
    // recorded as ", 2".
    CallRecord::AddText("TelemetryManager::LogFarcastClick",
        std::string(promoId ? promoId : "") + ", " + std::to_string(kind));
}

void TelemetryManager::LogFarcastAppInstalled(const char* promoId)
{
    // A null id is recorded as "".
    CallRecord::AddText("TelemetryManager::LogFarcastAppInstalled", promoId ? promoId : "");
}

void TelemetryManager::LogFarcastError(const char* promoId)
{
    CallRecord::AddText("TelemetryManager::LogFarcastError", promoId ? promoId : "");
}

void TelemetryManager::LogSessionEndEvent()
{
    CallRecord::Add("TelemetryManager::LogSessionEndEvent");
}

void TelemetryManager::ResetSessionData()
{
    CallRecord::Add("TelemetryManager::ResetSessionData");
}

// The time step is dropped; no time is accumulated.
void TelemetryManager::UpdateTimeToStartGame(float) { }
void TelemetryManager::UpdateStoreViewTime(float) { }
void TelemetryManager::UpdateLocalNoteTelemetryDelay(float) { }

} // namespace Qorv::VantryDavivov
