#pragma once
// The network component: the SDK's gateway to HTTP on its own network thread, with
// the network status. Not built yet: registered in its place among the built-ins,
// it has no life-cycle step.

#include "sdk/KorrinComponent.h"
#include "sdk/KorrinLogSource.h"

class KorrinNetworkImpl final : public KorrinComponent, public KorrinLogSource {
public:
    static constexpr char kComponentId[] = "com.qorv.korrin.network";

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "Network"; }
};
