/*
 * Formats a telemetry event as text, and finds the registered dispatch component through the base
 * core's component manager.
 */
#include "sdk/KorrinOperationalTelemetryDispatch.h"

#include "sdk/KorrinBaseCore.h"
#include "sdk/KorrinComponentManager.h"
#include "sdk/KorrinOperationalTelemetryDispatchImpl.h"

#include <cstdio>

std::string KorrinOperationalTelemetryEvent::description() const
{
    char time[64];
    // Three decimals, e.g. 12.5 s gives "12.500".
    std::snprintf(time, sizeof time, "%.3f", loggedTime.seconds);
    return "KorrinOperationalTelemetryEvent(" + eventType + ")-(" + time + ") > "
        + eventDictionary.description();
}

std::shared_ptr<KorrinOperationalTelemetryDispatch>
KorrinOperationalTelemetryDispatch::getComponent()
{
    const std::shared_ptr<KorrinBaseCore> core = KorrinBaseCore::getInstance();
    if (core == nullptr)
        return nullptr;
    // Null when there is no core, or when the component is missing or not of the Impl type.
    return std::dynamic_pointer_cast<KorrinOperationalTelemetryDispatchImpl>(
        core->componentManager()->getComponent(
            KorrinOperationalTelemetryDispatchImpl::kComponentId));
}
