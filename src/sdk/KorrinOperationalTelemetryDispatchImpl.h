#pragma once
// The operational-telemetry dispatch: bounded queues of the SDK's own network
// metrics. Not built yet: registered in its place among the built-ins, it has
// no life-cycle step.

#include "sdk/KorrinComponent.h"
#include "sdk/KorrinLogSource.h"

class KorrinOperationalTelemetryDispatchImpl final : public KorrinComponent,
                                                     public KorrinLogSource {
public:
    static constexpr char kComponentId[] = "com.qorv.korrin.operationaltelemetrydispatch";

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "OTDispatch"; }
};
